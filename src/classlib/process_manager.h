// A process over one table with a progress window. The procedure gives the rows to read,
// either a key order (optionally a range: the leading components held at the values the
// buffer has when the process starts) or an SQL statement whose rows come back through the
// buffer, and takeRecord() deals with each row in turn.
//
// The window ("Progress..." unless the procedure names it) shows the procedure's text
// (?Progress:UserString), a bar (?Progress:Thermometer) and its caption (?Progress:PctText),
// and a "Cancel" button (?Progress:Cancel). The whole run happens when the window opens:
// every `refreshEvery` rows the bar is brought up to date through Display::refresh(); after
// each row the display is polled, without waiting, for a press of Cancel (or a close), which
// stops the run before the next row. The bar shows the percentage of rows done when the count
// is known (a key read is counted first, an SQL statement only when asked to), and moves
// round otherwise.
//
// The window closes with completed when every row was read, with cancelled when the user
// stopped it, a read failed or takeRecord() answered Fatal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classlib/window_manager.h"
#include "db/table.h"

namespace classlib {

class ProcessManager : public WindowManager {
 public:
  explicit ProcessManager(db::Table& table, std::string title = "Progress...");

  db::Table& table() { return table_; }

  // Reads in the order of `key`; the first `rangeComponents` components stay at the values
  // the buffer holds when the run starts.
  void setKey(const db::Key& key, int rangeComponents = 0);
  // Reads the rows of a statement; `countFirst` counts them beforehand
  // (SELECT COUNT(*) FROM (statement)), which costs a second pass over the rows.
  void setStatement(std::string statement, bool countFirst = false);
  void setRefreshEvery(int rows) { refreshEvery_ = rows > 0 ? rows : 1; }
  // The procedure's text above the bar.
  void setUserText(std::string text);

  // One row is in the buffer. Benign and Notify go on with the next; Fatal stops the run.
  virtual Level takeRecord() { return Level::Benign; }
  // A statement or a read that failed; the run stops in any case, and Fatal also ends the
  // procedure. The base reports it through the error object and answers Fatal. A procedure
  // with its own failure rule (a stop message) overrides it.
  virtual Level takeReadError(const db::Status& status);

  Level takeWindowEvent(const rt::Event& e) override;
  ErrorObject& errorObject() override;

  int64_t rowsRead() const { return rowsRead_; }
  // The rows the run will read; -1 when not counted.
  int64_t total() const { return total_; }
  bool stoppedByUser() const { return stoppedByUser_; }
  int percent() const { return percent_; }

 protected:
  void showProgress(bool done);
  // A press of Cancel (or a close) waiting for the window; never waits.
  bool cancelPressed();

 private:
  // Starts the read; false when it failed (already reported).
  bool start();
  bool inRange() const;
  // The whole run; answers how it ended.
  Level process();

  db::Table& table_;
  const db::Key* key_ = nullptr;
  int rangeComponents_ = 0;
  std::optional<std::string> statement_;
  bool countFirst_ = false;
  int refreshEvery_ = 25;

  std::vector<std::string> rangeValues_;  // the range components' values at the start
  int64_t rowsRead_ = 0;
  int64_t total_ = -1;
  bool stoppedByUser_ = false;
  Level lastReadError_ = Level::Benign;  // takeReadError's answer when start() failed
  int32_t percent_ = 0;
  rt::ControlId userText_ = rt::kNoControl;
  rt::ControlId caption_ = rt::kNoControl;
};

}  // namespace classlib
