/*
 * Keeps a parsed INI text in memory in step with a file on disk. Lookups are answered from memory
 * alone, while a change goes through the file first: read, modify, write to a temporary file,
 * rename, and only then is the copy in memory replaced. The mutex guards that copy and the load
 * status; the private file helpers take no lock themselves.
 */
#include "classlib/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace classlib {

namespace {

// Together with the process id this gives each write in the process its own temporary name, also
// across several objects.
std::atomic<unsigned> tempCounter{0};

db::Status fileError(const std::string& what, const std::string& path) {
  return db::Status(db::Code::SqlError, what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) {
  load();
}

db::Status Settings::load() {
  IniText text;
  db::Status st = readFile(text);
  // Taken only after the file is read, so lookups don't wait for the disk; after a failed read the
  // earlier entries stay.
  std::lock_guard<std::mutex> lock(mutex_);
  if (st.ok()) text_ = std::move(text);
  loadStatus_ = st;
  return st;
}

db::Status Settings::loadStatus() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loadStatus_;
}

std::string Settings::get(std::string_view section, std::string_view key,
                          std::string_view defaultValue) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto v = text_.get(section, key);
  return v ? *v : std::string(defaultValue);
}

int64_t Settings::getNumber(std::string_view section, std::string_view key,
                            int64_t defaultValue) const {
  // get() takes the mutex, which is not recursive, so it must not be held here.
  const std::string v = get(section, key);
  int64_t n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text has to be the number: "12" gives 12, but "12px", " 12" or a value beyond 64
  // bits gives the default.
  return ec == std::errc() && end == v.data() + v.size() && !v.empty() ? n : defaultValue;
}

db::Status Settings::put(std::string_view section, std::string_view key, std::string_view value) {
  // Held until the file is replaced, so that two threads' puts through this object cannot
  // overwrite each other's entry.
  std::lock_guard<std::mutex> lock(mutex_);
  // Start from the file as it is now, so that what another process wrote is kept.
  IniText text;
  if (db::Status st = readFile(text); !st.ok()) return st;
  if (!text.put(section, key, value))
    return db::Status(db::Code::BadRequest, "cannot write the setting [" + std::string(section) +
                                                "] " + std::string(key));
  if (db::Status st = writeFile(text); !st.ok()) return st;
  text_ = std::move(text);
  return db::Status::OK();
}

db::Status Settings::putNumber(std::string_view section, std::string_view key, int64_t value) {
  return put(section, key, std::to_string(value));
}

db::Status Settings::readFile(IniText& out) const {
  if (struct stat st; ::stat(path_.c_str(), &st) != 0 && errno == ENOENT) {
    out = IniText();
    return db::Status::OK();
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in)
    return db::Status(db::Code::NotFound, "cannot read " + path_ + ": " + std::strerror(errno));
  std::ostringstream content;
  content << in.rdbuf();
  out = IniText(content.str());
  return db::Status::OK();
}

db::Status Settings::writeFile(const IniText& text) const {
  const std::string temp =
      path_ + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(tempCounter++);
  // The new file keeps the permissions of the one it replaces.
  mode_t mode = 0644;
  if (struct stat st; ::stat(path_.c_str(), &st) == 0) mode = st.st_mode & 07777;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return fileError("cannot create", temp);
  const std::string content = text.text();
  size_t done = 0;
  while (done < content.size()) {
    // A write may take only part: after 4,096 of 10,000 bytes the next starts at 4,096 with 5,904
    // left.
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Built before the cleanup, whose calls can change errno.
      const db::Status st = fileError("cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return st;
    }
    done += static_cast<size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    const db::Status st = fileError("cannot write", temp);
    ::unlink(temp.c_str());
    return st;
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    const db::Status st = fileError("cannot replace", path_);
    ::unlink(temp.c_str());
    return st;
  }
  return db::Status::OK();
}

}  // namespace classlib
