// A report: a one-table process (the driving rows) whose progress window is "Report
// Progress...", printing bands into pages. For each driving row printRecord() runs the
// report's own printing; print() lays a band out and, every few bands, brings the progress
// window up to date and asks whether Cancel was pressed, so that a long printing can be
// stopped. Pages go to page files in the work folder as they are finished; when the run ends
// (completed or stopped) the current page is finished too, so the pages made so far can still
// be delivered. A run without driving rows prints nothing, not even a header.
#pragma once

#include <memory>
#include <string>

#include "classlib/process_manager.h"
#include "runtime/report/layout.h"
#include "runtime/report/page_files.h"

namespace classlib {

class ReportManager : public ProcessManager {
 public:
  ReportManager(db::Table& table, const rt::report::ReportSpec& spec);
  // The same with a window title ("" keeps "Report Progress..."), as declared procedures give.
  ReportManager(std::string title, db::Table& table, const rt::report::ReportSpec& spec);

  const rt::report::ReportSpec& spec() const { return spec_; }
  // The folder the pages are written to; it must exist before the run.
  void setWorkFolder(std::string folder) { folder_ = std::move(folder); }
  // Settings of the run, applied when printing starts.
  void overrideFont(const rt::report::Font& font) { font_ = font; }
  void setLandscape(bool on) { landscape_ = on; }

  // The report's printing for the row in the buffer; answer Fatal to stop.
  virtual Level printRecord() { return Level::Benign; }

  // Prints a band; false once the user has stopped the printing (nothing more prints).
  bool print(const rt::report::Band& band);
  bool print() { return print(spec_.detail); }
  void breakPage();
  bool cancelled() const { return cancelled_; }

  // The pages of the run, after it; nullptr before.
  const rt::report::PageFiles* pages() const { return pages_.get(); }
  int pageCount() const { return pages_ ? static_cast<int>(pages_->images().size()) : 0; }

  Level takeRecord() override;
  Level takeWindowEvent(const rt::Event& e) override;

 private:
  const rt::report::ReportSpec& spec_;
  std::string folder_;
  std::optional<rt::report::Font> font_;
  std::optional<bool> landscape_;
  std::unique_ptr<rt::report::PageFiles> pages_;
  std::unique_ptr<rt::report::Layout> layout_;
  bool cancelled_ = false;
  int bands_ = 0;
};

}  // namespace classlib
