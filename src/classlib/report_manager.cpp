/*
 * Turns the row-by-row run of ProcessManager into printed pages. The OpenWindow event creates the
 * page files and the layout, runs the base process, in which takeRecord() calls printRecord(), and
 * then closes the pages. A cancel can be noticed between rows by the base or between bands by
 * print().
 */
#include "classlib/report_manager.h"

#include "runtime/window/display.h"

namespace classlib {

namespace {

// How many bands print between two looks at the progress window.
constexpr int kBandsBetweenPolls = 10;

}  // namespace

ReportManager::ReportManager(db::Table& table, const rt::report::ReportSpec& spec)
    : ProcessManager(table, "Report Progress..."), spec_(spec) {
  setRefreshEvery(10);
}

bool ReportManager::print(const rt::report::Band& band) {
  // The layout exists just for the length of a run, so a call before or after it prints nothing
  // and answers false.
  if (cancelled_ || !layout_) return false;
  layout_->print(band);
  if (++bands_ % kBandsBetweenPolls == 0) {
    rt::display().refresh(window_);
    if (cancelPressed()) cancelled_ = true;
  }
  return !cancelled_;
}

void ReportManager::breakPage() {
  if (layout_) layout_->breakPage();
}

ReportManager::ReportManager(std::string title, db::Table& table,
                             const rt::report::ReportSpec& spec)
    : ProcessManager(table, title.empty() ? "Report Progress..." : std::move(title)), spec_(spec) {
  setRefreshEvery(10);
}

Level ReportManager::takeRecord() {
  if (cancelled_) return Level::Fatal;
  const Level l = printRecord();
  // A cancel noticed inside print() overrides what printRecord() answered, so the base loop stops
  // even if the report ignored the false.
  return cancelled_ ? Level::Fatal : l;
}

Level ReportManager::takeWindowEvent(const rt::Event& e) {
  if (e.kind != rt::EventKind::OpenWindow) return ProcessManager::takeWindowEvent(e);
  pages_ = std::make_unique<rt::report::PageFiles>(folder_.empty() ? "." : folder_);
  layout_ = std::make_unique<rt::report::Layout>(spec_, *pages_);
  if (font_) layout_->overrideFont(*font_);
  if (landscape_) layout_->setLandscape(*landscape_);
  cancelled_ = false;
  bands_ = 0;
  const Level l = ProcessManager::takeWindowEvent(e);
  // Both flags are needed: a cancel seen in print() ends the base loop through Fatal, which leaves
  // stoppedByUser() false.
  if (cancelled_ || stoppedByUser()) {
    cancelled_ = true;
    layout_->stop();
  } else if (rowsRead() > 0) {
    layout_->finish();
  }
  pages_->finish();
  // The layout was built on *pages_ and goes first; pages_ stays so that pages() and pageCount()
  // can answer after the run.
  layout_.reset();
  return l;
}

}  // namespace classlib
