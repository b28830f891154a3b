/*
 * Runs a full pass over one table inside the OpenWindow event. start() opens the read, process()
 * fetches rows into the table's buffer and hands them to takeRecord(), and showProgress() and
 * cancelPressed() run between rows. Counters, total and percentage are reset at the top of
 * process(), so they describe the latest run. The rows must be chosen with setKey() or
 * setStatement() before the window opens; with neither, start() passes a BadRequest to
 * takeReadError().
 */
#include "classlib/process_manager.h"

#include "classlib/error_object.h"
#include "classlib/row_count.h"
#include "runtime/text.h"
#include "runtime/window/display.h"

namespace classlib {

namespace {

// How far a bar of unknown length moves at each refresh.
constexpr int kMovingStep = 10;

}  // namespace

ProcessManager::ProcessManager(db::Table& table, std::string title)
    : WindowManager(std::move(title)), table_(table) {
  userText_ = window_.add(rt::Control::displayText("?Progress:UserString", ""));
  window_.add(rt::Control::progress("?Progress:Thermometer", rt::Binding::of(percent_)));
  caption_ = window_.add(rt::Control::displayText("?Progress:PctText", ""));
  setCancelControl(window_.add(rt::Control::button("?Progress:Cancel", "Cancel")));
}

void ProcessManager::setKey(const db::Key& key, int rangeComponents) {
  key_ = &key;
  rangeComponents_ = rangeComponents;
  // Key and statement exclude each other: start() looks at statement_ first, so a leftover
  // statement would hide the new key.
  statement_.reset();
}

void ProcessManager::setStatement(std::string statement, bool countFirst) {
  statement_ = std::move(statement);
  countFirst_ = countFirst;
  key_ = nullptr;
}

void ProcessManager::setUserText(std::string text) {
  window_.at(userText_).text = std::move(text);
  window_.display(userText_);
}

Level ProcessManager::takeReadError(const db::Status& status) {
  errorObject().throwMessage(status, "No se pudo leer la tabla " + table_.decl().name());
  return Level::Fatal;
}

Level ProcessManager::takeWindowEvent(const rt::Event& e) {
  if (e.kind != rt::EventKind::OpenWindow) return WindowManager::takeWindowEvent(e);
  // Benign closes the window as completed. Notify closes it as cancelled but lets the procedure go
  // on, and Fatal closes it as cancelled and is passed up. A window already closed during the run
  // keeps the response it has.
  const Level l = process();
  if (!window_.closed()) close(l == Level::Benign ? response::kCompleted : response::kCancelled);
  return l == Level::Fatal ? Level::Fatal : Level::Benign;
}

bool ProcessManager::start() {
  db::Status st;
  if (statement_) {
    // Counted first: the count and the rows must not share one open statement.
    if (countFirst_) total_ = countRows("SELECT COUNT(*) FROM (" + *statement_ + ") PROCESSROWS");
    st = table_.sql(*statement_);
  } else if (key_) {
    // The held values are taken now because next() overwrites the buffer they come from; inRange()
    // compares the later rows with them.
    rangeValues_.clear();
    for (int i = 0; i < rangeComponents_ && i < static_cast<int>(key_->parts.size()); ++i)
      rangeValues_.push_back(table_.fieldText(key_->parts[i].column));
    const int held = static_cast<int>(rangeValues_.size());
    total_ = countRows(countStatementFor(table_, *key_, held));
    st = table_.set(*key_, held);
  } else {
    st = db::Status(db::Code::BadRequest, "the process has no key and no statement to read");
  }
  if (st.ok()) return true;
  lastReadError_ = takeReadError(st);
  return false;
}

bool ProcessManager::inRange() const {
  for (size_t i = 0; i < rangeValues_.size(); ++i) {
    const int col = key_->parts[i].column;
    if (table_.fieldType(col) == db::Type::Text) {
      if (!rt::equalText(table_.fieldText(col), rangeValues_[i])) return false;
    } else if (table_.fieldText(col) != rangeValues_[i]) {
      return false;
    }
  }
  return true;
}

Level ProcessManager::process() {
  rowsRead_ = 0;
  total_ = -1;
  stoppedByUser_ = false;
  percent_ = 0;
  if (!start()) return lastReadError_ == Level::Fatal ? Level::Fatal : Level::Notify;
  showProgress(false);
  for (;;) {
    const db::Status st = table_.next();
    if (st.code() == db::Code::EndOfData) break;
    // A failed read ends the run; the procedure's answer says whether it ends the procedure.
    if (!st.ok()) return takeReadError(st) == Level::Fatal ? Level::Fatal : Level::Notify;
    // Rows come in key order, so the first one past the held values ends the run as completed, and
    // it is not counted.
    if (!inRange()) break;
    ++rowsRead_;
    if (takeRecord() == Level::Fatal) return Level::Fatal;
    if (rowsRead_ % refreshEvery_ == 0) showProgress(false);
    // Polled after takeRecord(), so the current row is finished first; a Cancel seen after the
    // last row still ends the run as stopped.
    if (cancelPressed()) {
      stoppedByUser_ = true;
      return Level::Notify;
    }
  }
  showProgress(true);
  return Level::Benign;
}

// Without a count the bar steps through 10, 20 and so on to 100, then 0, because the remainder is
// taken by 110.
void ProcessManager::showProgress(bool done) {
  std::string caption;
  if (done) {
    percent_ = 100;
    caption = "100%";
  } else if (total_ > 0) {
    // Multiplying before the integer division matters: 25 of 200 rows gives 2500 / 200 = 12, while
    // dividing first would give 0.
    percent_ = static_cast<int32_t>(rowsRead_ * 100 / total_);
    caption = std::to_string(percent_) + "%";
  } else {
    // Unknown length: the bar moves round and the caption counts the rows.
    percent_ = (percent_ + kMovingStep) % (100 + kMovingStep);
    caption = std::to_string(rowsRead_);
  }
  window_.at(caption_).text = caption;
  window_.display();
  rt::display().refresh(window_);
}

bool ProcessManager::cancelPressed() {
  const std::optional<rt::Event> e = rt::display().poll(window_);
  if (!e) return false;
  return e->kind == rt::EventKind::CloseWindow ||
         (e->kind == rt::EventKind::Accepted && e->control == cancelControl());
}

ErrorObject& ProcessManager::errorObject() {
  return errors ? *errors : ErrorObject::of(table_);
}

}  // namespace classlib
