/*
 * Decides where report files may be written: one folder per user under a common root, named after
 * KEO::USUARIO. Opening, writing and removing files all pass through inOutputFolder, which works
 * the folder out afresh each time, so a change of user or settings takes effect at the next call.
 * An empty path, nullopt, false or -1 tells the caller of a refusal or failure.
 */
#include "keoserv/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "classlib/settings.h"
#include "gxdata/globals.h"
#include "runtime/text.h"

namespace keoserv {

namespace fs = std::filesystem;

namespace {

// Borrowed, not owned: the object must outlive its use here, or be replaced through useSettings
// first.
std::atomic<classlib::Settings*> shared{nullptr};

// A user name as a folder name: letters, digits, "_" "-" "." kept, anything else as "_XX".
std::string folderNameOf(std::string_view user) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : user) {
    // A leading "." is encoded, so no user name can turn into "." or "..": ".." gives "_2e.", and
    // "ana b" gives "ana_20b".
    if (std::isalnum(c) || c == '_' || c == '-' || (c == '.' && !out.empty())) {
      out += static_cast<char>(c);
    } else {
      out += '_';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out.empty() ? "_" : out;
}

// lstat looks at the entry itself, so a link to a folder does not count as one.
bool realFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolder(const std::string& path) {
  if (realFolder(path)) return true;
  // The second look covers another process creating the folder between the check and mkdir.
  return ::mkdir(path.c_str(), 0700) == 0 || realFolder(path);
}

}  // namespace

void useSettings(classlib::Settings* settings) {
  shared = settings;
}

// Until useSettings has supplied an object, each call opens PAVRQ.INI for itself.
std::string setting(std::string_view section, std::string_view key, std::string_view defaultValue) {
  if (classlib::Settings* s = shared.load()) return s->get(section, key, defaultValue);
  classlib::Settings own("PAVRQ.INI");
  return own.get(section, key, defaultValue);
}

std::string userOutputFolder() {
  std::string root;
  if (const char* env = std::getenv("PAVRQ_OUTPUT_DIR"); env && *env) root = env;
  if (root.empty()) root = setting("Reportes", "Carpeta", "salida");
  std::error_code ec;
  fs::path rootPath = fs::absolute(root, ec);
  if (ec) return "";
  // The error is not tested here: if the root could not be made, makeFolder fails below and the
  // answer is empty.
  fs::create_directories(rootPath, ec);
  const std::string folder =
      (rootPath / folderNameOf(std::string(rt::clip(KEO::USUARIO.view())))).string();
  return makeFolder(folder) ? folder : "";
}

// Accepts a single path component only. The limit of 80 counts bytes, so accented letters in UTF-8
// use up two each.
bool plainFileName(std::string_view name) {
  if (name.empty() || name.size() > 80 || name == "." || name == "..") return false;
  if (name.front() == '-' || name.front() == '.') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return name.find("..") == std::string_view::npos;
}

std::optional<std::string> outputPath(std::string_view typedName) {
  const std::string name(rt::clip(typedName));
  if (!plainFileName(name)) return std::nullopt;
  const std::string folder = userOutputFolder();
  if (folder.empty()) return std::nullopt;
  return folder + "/" + name;
}

// Accepts "<folder>/name" and "<folder>/run/name", nothing deeper. The parent is compared as text,
// so the path must be spelled the way userOutputFolder gives it.
bool inOutputFolder(std::string_view path) {
  const std::string p(path);
  if (p.find('\0') != std::string::npos) return false;
  const std::string folder = userOutputFolder();
  if (folder.empty()) return false;
  const fs::path fp(p);
  if (fp.parent_path().string() != folder) {
    // A run folder of the user's folder holds the pages.
    const fs::path parent = fp.parent_path();
    if (parent.parent_path().string() != folder || !realFolder(parent.string())) return false;
    if (!plainFileName(parent.filename().string())) return false;
  }
  if (!plainFileName(fp.filename().string())) return false;
  struct stat st {};
  // A path that does not exist yet passes, so that new files can be created; an existing one must
  // be a regular file.
  return ::lstat(p.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

int openOutputFile(std::string_view path) {
  if (!inOutputFolder(path)) return -1;
  const std::string p(path);
  // O_NOFOLLOW makes the open fail if a link has taken the name since the check above.
  return ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool writeOutputFile(std::string_view path, std::string_view bytes) {
  const int fd = openOutputFile(path);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  // Some file systems report a failed write only at close, so its result counts too.
  return ::close(fd) == 0;
}

void removeOutputFile(std::string_view path) {
  if (!inOutputFolder(path)) {
    // A link of that name in the folder is taken away all the same, never followed.
    const fs::path fp{std::string(path)};
    struct stat st {};
    if (fp.parent_path().string() == userOutputFolder() &&
        ::lstat(std::string(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
      ::unlink(std::string(path).c_str());
    return;
  }
  ::unlink(std::string(path).c_str());
}

std::string makeRunFolder(std::string_view reportName) {
  const std::string folder = userOutputFolder();
  if (folder.empty()) return "";
  std::random_device rd;
  for (int attempt = 0; attempt < 10; ++attempt) {
    const std::string name =
        "paginas-" + folderNameOf(reportName) + "-" + std::to_string(rd() % 1000000000u);
    const std::string path = folder + "/" + name;
    // mkdir fails on a name already taken, so success means the folder is new and belongs to this
    // run; otherwise another number is tried.
    if (::mkdir(path.c_str(), 0700) == 0) return path;
  }
  return "";
}

}  // namespace keoserv
