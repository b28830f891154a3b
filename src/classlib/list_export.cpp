/*
 * Writes the rows of a browse list to a CSV file and hands the result to the user. The writer
 * walks the view, turns each row into a buffered line and reports progress through a callback that
 * can stop it. The window supplies that callback and runs the whole export inside its opening
 * event; the caller then reads the result and either opens the file or clears up. A failed or
 * stopped export leaves no file behind.
 */
#include "classlib/list_export.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "classlib/browse_list.h"
#include "classlib/error_object.h"
#include "classlib/row_count.h"
#include "classlib/window_manager.h"
#include "runtime/text.h"
#include "runtime/window/display.h"

namespace classlib {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kFlushAt = 1 << 16;

// At least one digit is required, so "-" alone is not a number, while "-12.50" and "+1,5" are. The
// grouping of separators is not checked.
bool isNumber(std::string_view s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  bool digit = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '.' && c != ',')
      return false;
  }
  return digit;
}

std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The apostrophe goes inside the quotes so that it belongs to the field: =A1;B1 is written as
// "'=A1;B1". Doubling a quote relies on the field being quoted, which holds because a quote is
// among the characters that set the flag.
void appendCsvField(std::string& out, std::string_view cell) {
  const bool hostile = !cell.empty() &&
                       std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos &&
                       !isNumber(cell);
  const bool quote = cell.find_first_of(";\"\r\n") != std::string_view::npos;
  if (quote) out += '"';
  if (hostile) out += '\'';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  if (quote) out += '"';
}

// Collects lines in memory and writes them in blocks of about 64 KB. A failed write is remembered,
// not reported at once, so close must be called to flush the last lines and learn whether
// everything was written. The destructor only releases the handle: lines still in the buffer are
// dropped.
class CsvFile {
 public:
  explicit CsvFile(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    buffer_.reserve(kFlushAt + 4096);
  }
  ~CsvFile() {
    if (file_) std::fclose(file_);
  }
  bool ok() const { return file_ && !failed_; }
  void raw(std::string_view text) { buffer_.append(text); }
  void line(const std::vector<std::string_view>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i) buffer_ += ';';
      appendField(fields[i]);
    }
    buffer_ += "\r\n";
    if (buffer_.size() >= kFlushAt) flush();
  }
  bool close() {
    flush();
    // fclose is tested before the earlier failure so that the handle is closed either way;
    // clearing the pointer keeps the destructor from closing it again.
    const bool good = file_ && std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    return good;
  }

 private:
  void appendField(std::string_view cell) { appendCsvField(buffer_, cell); }
  void flush() {
    if (!file_ || buffer_.empty()) return;
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
    buffer_.clear();
  }

  std::FILE* file_;
  std::string buffer_;
  bool failed_ = false;
};

// The header of each column shown, under its innermost group's header when it has one.
std::vector<std::string> headers(const rt::ListModel& m, std::vector<size_t>& shown) {
  std::vector<std::string> out;
  for (size_t i = 0; i < m.columns.size(); ++i) {
    if (m.columns[i].width <= 0) continue;
    shown.push_back(i);
    // Groups count columns from 1, the vector from 0.
    const int n = static_cast<int>(i) + 1;
    std::string group;
    // The smallest span wins, the first one on a tie. With groups "Cliente" over columns 1 to 4
    // and "Domicilio" over 2 to 3, a column 2 headed "Calle" becomes "Domicilio Calle".
    int span = 1 << 30;
    for (const rt::ColumnGroup& g : m.groups)
      if (g.first <= n && n <= g.last && g.last - g.first < span) {
        span = g.last - g.first;
        group = std::string(trimmed(g.header));
      }
    const std::string own(trimmed(m.columns[i].header));
    out.push_back(group.empty() ? own : own.empty() ? group : group + " " + own);
  }
  return out;
}

}  // namespace

std::string csvField(std::string_view cell) {
  std::string out;
  appendCsvField(out, cell);
  return out;
}

ExportResult writeListCsv(BrowseList& list, const std::string& path,
                          const std::function<bool(int64_t rows)>& progress, int batch) {
  ExportResult result;
  CsvFile file(path);
  if (!file.ok()) {
    result.status = db::Status(db::Code::SqlError, "no se pudo crear el archivo " + path);
    return result;
  }
  std::vector<size_t> shown;
  const std::vector<std::string> header = headers(list.model(), shown);
  file.raw(kByteOrderMark);
  // Reused for each row below; its size fits because headers adds one text for each index it puts
  // in shown.
  std::vector<std::string_view> fields(header.begin(), header.end());
  file.line(fields);
  int64_t sinceProgress = 0;
  result.status = list.view().forEachRow(batch, [&](const ViewRow& row) {
    // The fields are views into the row, valid only during this call, which is enough because line
    // copies them into the buffer. A row with fewer cells than columns gets empty fields.
    for (size_t i = 0; i < shown.size(); ++i)
      fields[i] = shown[i] < row.shown.size() ? trimmed(row.shown[shown[i]]) : std::string_view();
    file.line(fields);
    ++result.rows;
    // Counts full batches only: with a batch of 2000, an export of 4500 rows reports at 2000 and
    // 4000.
    if (++sinceProgress >= batch && progress) {
      sinceProgress = 0;
      if (!progress(result.rows)) {
        result.stopped = true;
        return false;
      }
    }
    return true;
  });
  list.restoreHighlight();
  // Closed before the status is judged, since the last block is written here and may fail. An
  // earlier error from reading the rows is kept over a write error.
  const bool written = file.close();
  if (result.status.ok() && !written)
    result.status = db::Status(db::Code::SqlError, "no se pudo escribir el archivo " + path);
  if (!result.status.ok() || result.stopped) std::filesystem::remove(path);
  return result;
}

namespace {

// The progress window of an export: the whole run happens when it opens.
class ExportWindow : public WindowManager {
 public:
  ExportWindow(BrowseList& list, std::string path)
      : WindowManager("Exportar"), list_(list), path_(std::move(path)) {
    window_.add(rt::Control::displayText("?Progress:UserString", "Exportando la lista..."));
    window_.add(rt::Control::progress("?Progress:Thermometer", rt::Binding::of(percent_)));
    caption_ = window_.add(rt::Control::displayText("?Progress:PctText", ""));
    setCancelControl(window_.add(rt::Control::button("?Progress:Cancel", "Cancel")));
  }

  // The export blocks this handler until it ends, so the event loop cannot repaint or take
  // "Cancel" meanwhile; keepGoing does both. Rows are counted first to give the percentage its
  // total.
  Level takeWindowEvent(const rt::Event& e) override {
    if (e.kind != rt::EventKind::OpenWindow) return WindowManager::takeWindowEvent(e);
    total_ = countRows(list_.view().countStatement());
    result_ = writeListCsv(list_, path_, [this](int64_t rows) { return keepGoing(rows); });
    close(result_.status.ok() && !result_.stopped ? response::kCompleted : response::kCancelled);
    return Level::Benign;
  }

  const ExportResult& result() const { return result_; }

 private:
  bool keepGoing(int64_t rows) {
    // 4000 of 12500 rows gives 32. The cap covers rows added after the count. Without a usable
    // total the bar moves one point per 2000 rows and starts over after 200000, and the caption
    // shows the row number instead.
    percent_ = total_ > 0 ? static_cast<int32_t>(std::min<int64_t>(rows * 100 / total_, 100))
                          : static_cast<int32_t>((rows / 2000) % 100);
    window_.at(caption_).text = total_ > 0 ? std::to_string(percent_) + "%" : std::to_string(rows);
    window_.display();
    rt::display().refresh(window_);
    // Takes at most one event per report and acts only on closing the window or pressing the
    // cancel button.
    const std::optional<rt::Event> e = rt::display().poll(window_);
    return !(e && (e->kind == rt::EventKind::CloseWindow ||
                   (e->kind == rt::EventKind::Accepted && e->control == cancelControl())));
  }

  BrowseList& list_;
  std::string path_;
  int32_t percent_ = 0;
  int64_t total_ = -1;
  rt::ControlId caption_ = rt::kNoControl;
  ExportResult result_;
};

// A file name from the window's title: letters, digits, blanks, "-" and "_" kept.
std::string fileNameOf(std::string_view title) {
  std::string name;
  for (unsigned char c : title) {
    // Bytes from 0x80 up are kept so that accented UTF-8 letters stay whole: "Año A/B" becomes
    // "Año A_B.csv".
    if (std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c >= 0x80)
      name += static_cast<char>(c);
    else
      name += '_';
  }
  name = std::string(trimmed(name));
  return (name.empty() ? "Lista" : name) + ".csv";
}

// A folder of its own for each export, so that names never clash and nobody guesses one.
std::string newExportFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pavrq-export-XXXXXX").string();
  // mkdtemp creates the folder and writes its final name over the X's, so it needs the string's
  // own writable buffer.
  if (!mkdtemp(pattern.data())) return "";
  return pattern;
}

}  // namespace

void exportList(WindowManager& owner, BrowseList& list) {
  const std::string folder = newExportFolder();
  if (folder.empty()) {
    owner.errorObject().throwMessage(db::Status(db::Code::SqlError, "sin carpeta temporal"),
                                     "No se pudo exportar la lista");
    return;
  }
  const std::string path =
      (std::filesystem::path(folder) / fileNameOf(owner.window().title())).string();
  ExportWindow progress(list, path);
  // Both are handed over before run, because the export takes place inside it.
  progress.errors = owner.errors;
  progress.translator = owner.translator;
  progress.run();
  const ExportResult& r = progress.result();
  if (!r.status.ok()) {
    owner.errorObject().throwMessage(r.status, "No se pudo exportar la lista");
  } else if (!r.stopped && !rt::display().openFile(path)) {
    rt::message("No se pudo entregar el archivo exportado", "Exportar", rt::Icon::Exclamation);
  }
  // Deletes the folder only once it is empty, which it is because writeListCsv has already removed
  // the file. After a successful export the file stays for the display to deliver.
  if (r.stopped || !r.status.ok()) std::filesystem::remove(folder);
}

}  // namespace classlib
