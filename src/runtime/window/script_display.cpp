/*
 * Plays a list of steps as the user of a procedure's windows and keeps a transcript. Builder
 * methods append to steps_, next_ marks the step that is due, and a feed may supply more when the
 * list runs out. A wait, a message box or a stop message first runs the expectations up to the
 * next action, then takes that action as its answer. at_ holds the moment being checked, for the
 * feed and the failure callback. After the first failure, waits and boxes get answers that let the
 * procedure unwind. finish() settles what is left once the procedure has returned.
 */
#include "runtime/window/script_display.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "runtime/picture.h"
#include "runtime/text.h"
#include "runtime/window/script_open_file.h"

namespace rt {

namespace {

// After a failure the procedure is answered "close" until it returns. One that keeps waiting
// past this many answers never unwinds: the run stops rather than hang the test.
constexpr int kMostWaitsAfterFailure = 10000;
// How many of those answers the transcript shows.
constexpr int kLoggedWaitsAfterFailure = 5;

// Quotes inside the text are not escaped; the result is for messages and the transcript, not for
// parsing back.
std::string quoted(std::string_view s) {
  std::string r = "\"";
  r += s;
  r += '"';
  return r;
}

// Screen values and cells are compared without the blanks around them, so that a right-aligned
// number reads as the test writes it.
std::string_view trimmed(std::string_view s) {
  // Only spaces are cut, not tabs or line ends. For "  12 " the first kept character is at 2 and
  // the last at 3, so the result is substr(2, 2), "12". The result is a view into the argument,
  // which must outlive it.
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Writes a row for a failure text: the cells " 5" and "A" give ["5", "A"], trimmed just as the
// comparison of rows trims them.
std::string cellsText(const std::vector<std::string>& cells) {
  std::string r = "[";
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) r += ", ";
    r += quoted(trimmed(cells[i]));
  }
  return r + "]";
}

std::string yesNo(bool b, std::string_view yes, std::string_view no) {
  return std::string(b ? yes : no);
}

Step stepOf(StepKind kind, std::string control = "", std::string text = "") {
  Step s;
  s.kind = kind;
  s.control = std::move(control);
  s.text = std::move(text);
  return s;
}

Event mouseEvent(EventKind kind, ControlId id, int key, int row, int column, Zone zone) {
  Event e = Event::of(kind, id);
  e.key = key;
  e.row = row;
  e.column = column;
  e.zone = zone;
  return e;
}

}  // namespace

// ---- Building the script ---------------------------------------------------------------------

ScriptDisplay& ScriptDisplay::add(Step step) {
  // Appending may move the whole vector, so a reference to a step must not be kept across a call
  // that adds steps.
  steps_.push_back(std::move(step));
  return *this;
}

Step& ScriptDisplay::last() {
  // Needs at least one step. The builders call it right after add() to fill in the fields stepOf()
  // does not take.
  return steps_.back();
}

ScriptDisplay& ScriptDisplay::type(std::string control, std::string text) {
  return add(stepOf(StepKind::Type, std::move(control), std::move(text)));
}

ScriptDisplay& ScriptDisplay::check(std::string control, bool ticked) {
  add(stepOf(StepKind::Check, std::move(control)));
  last().flag = ticked;
  return *this;
}

ScriptDisplay& ScriptDisplay::press(std::string control) {
  return add(stepOf(StepKind::Press, std::move(control)));
}

ScriptDisplay& ScriptDisplay::focus(std::string control) {
  return add(stepOf(StepKind::Focus, std::move(control)));
}

ScriptDisplay& ScriptDisplay::pickRow(std::string list, int row) {
  // The row is kept as given and counts from 1; whether the list has such a row is only checked
  // when the step is played, since the list may be filled later.
  add(stepOf(StepKind::PickRow, std::move(list)));
  last().row = row;
  return *this;
}

ScriptDisplay& ScriptDisplay::selectTab(std::string tab) {
  return add(stepOf(StepKind::SelectTab, std::move(tab)));
}

ScriptDisplay& ScriptDisplay::alertKey(int key) {
  add(stepOf(StepKind::AlertKey));
  last().key = key;
  return *this;
}

ScriptDisplay& ScriptDisplay::mouseDown(std::string control, int row, int column, Mod mod,
                                        Zone zone) {
  add(stepOf(StepKind::MouseDown, std::move(control)));
  last().row = row;
  last().column = column;
  last().mod = mod;
  last().zone = zone;
  return *this;
}

ScriptDisplay& ScriptDisplay::mouseUp(std::string control, int row, int column) {
  add(stepOf(StepKind::MouseUp, std::move(control)));
  last().row = row;
  last().column = column;
  return *this;
}

ScriptDisplay& ScriptDisplay::mouseEnter(std::string control, int row, int column) {
  add(stepOf(StepKind::MouseEnter, std::move(control)));
  last().row = row;
  last().column = column;
  return *this;
}

ScriptDisplay& ScriptDisplay::mouseLeave(std::string control) {
  return add(stepOf(StepKind::MouseLeave, std::move(control)));
}

ScriptDisplay& ScriptDisplay::mouseMove(std::string control, int row, int column) {
  add(stepOf(StepKind::MouseMove, std::move(control)));
  last().row = row;
  last().column = column;
  return *this;
}

ScriptDisplay& ScriptDisplay::headerClick(std::string list, int column, Mod mod) {
  // One header click is two steps, both on row 0: column 2 gives a MouseDown and a MouseUp at row
  // 0, column 2. The name is copied into the first and moved only into the second, which still
  // needs it. Each step answers a wait of its own.
  mouseDown(list, 0, column, mod);
  return mouseUp(std::move(list), 0, column);
}

ScriptDisplay& ScriptDisplay::tick() {
  return add(stepOf(StepKind::Tick));
}

ScriptDisplay& ScriptDisplay::closeWindow() {
  return add(stepOf(StepKind::CloseWindow));
}

ScriptDisplay& ScriptDisplay::answer(Button button) {
  add(stepOf(StepKind::Answer));
  last().button = button;
  return *this;
}

ScriptDisplay& ScriptDisplay::goOn() {
  return add(stepOf(StepKind::GoOn));
}

ScriptDisplay& ScriptDisplay::end() {
  return add(stepOf(StepKind::End));
}

ScriptDisplay& ScriptDisplay::window(std::string title) {
  return add(stepOf(StepKind::Window, "", std::move(title)));
}

ScriptDisplay& ScriptDisplay::expectValue(std::string control, std::string value) {
  // The expected text is kept untrimmed; checkOne() trims both sides when it compares.
  return add(stepOf(StepKind::ExpectValue, std::move(control), std::move(value)));
}

ScriptDisplay& ScriptDisplay::expectText(std::string control, std::string text) {
  return add(stepOf(StepKind::ExpectText, std::move(control), std::move(text)));
}

ScriptDisplay& ScriptDisplay::expectEnabled(std::string control, bool enabled) {
  add(stepOf(StepKind::ExpectEnabled, std::move(control)));
  last().flag = enabled;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectHidden(std::string control, bool hidden) {
  add(stepOf(StepKind::ExpectHidden, std::move(control)));
  last().flag = hidden;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectRequired(std::string control, bool required) {
  add(stepOf(StepKind::ExpectRequired, std::move(control)));
  last().flag = required;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectFocus(std::string control) {
  return add(stepOf(StepKind::ExpectFocus, std::move(control)));
}

ScriptDisplay& ScriptDisplay::expectTip(std::string control, std::string tip) {
  return add(stepOf(StepKind::ExpectTip, std::move(control), std::move(tip)));
}

ScriptDisplay& ScriptDisplay::expectRows(std::string list,
                                         std::vector<std::vector<std::string>> rows) {
  add(stepOf(StepKind::ExpectRows, std::move(list)));
  last().rows = std::move(rows);
  return *this;
}

ScriptDisplay& ScriptDisplay::expectRowCount(std::string list, int count) {
  add(stepOf(StepKind::ExpectRowCount, std::move(list)));
  // The count travels in the row field, where checkOne() reads it for this kind of step.
  last().row = count;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectSelected(std::string list, int row) {
  add(stepOf(StepKind::ExpectSelected, std::move(list)));
  last().row = row;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectHeader(std::string list, int column, std::string text) {
  add(stepOf(StepKind::ExpectHeader, std::move(list), std::move(text)));
  last().column = column;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectPicture(std::string control, std::string picture, int column) {
  // Column 0 means the picture of the control itself; a column from 1 up means that column of a
  // list.
  add(stepOf(StepKind::ExpectPicture, std::move(control), std::move(picture)));
  last().column = column;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectMessage(std::string text) {
  return add(stepOf(StepKind::ExpectMessage, "", std::move(text)));
}

ScriptDisplay& ScriptDisplay::caption(std::string caption) {
  // Refines the step added last, so the order of the builder calls matters. The empty test must
  // come first, because last() on an empty script has nothing to refer to. A misplaced call fails
  // the script at once, before any step is played.
  if (steps_.empty() || last().kind != StepKind::ExpectMessage) {
    failNow("script error: caption() must follow expectMessage()");
    return *this;
  }
  last().caption = std::move(caption);
  return *this;
}

ScriptDisplay& ScriptDisplay::icon(Icon icon) {
  if (steps_.empty() || last().kind != StepKind::ExpectMessage) {
    failNow("script error: icon() must follow expectMessage()");
    return *this;
  }
  // Set only when the script asks for it: an ExpectMessage without an icon accepts whatever icon
  // the box shows. Caption and buttons work the same way.
  last().icon = icon;
  return *this;
}

ScriptDisplay& ScriptDisplay::buttons(Button buttons) {
  if (steps_.empty() || last().kind != StepKind::ExpectMessage) {
    failNow("script error: buttons() must follow expectMessage()");
    return *this;
  }
  last().buttons = buttons;
  return *this;
}

ScriptDisplay& ScriptDisplay::expectStop(std::string text) {
  return add(stepOf(StepKind::ExpectStop, "", std::move(text)));
}

ScriptDisplay& ScriptDisplay::expectClipboard(std::string text) {
  return add(stepOf(StepKind::ExpectClipboard, "", std::move(text)));
}

ScriptDisplay& ScriptDisplay::expectOpenFile(std::string path) {
  return add(stepOf(StepKind::ExpectOpenFile, "", std::move(path)));
}

ScriptDisplay& ScriptDisplay::expectRefused(std::string control, std::string hint) {
  add(stepOf(StepKind::ExpectRefused, std::move(control)));
  // An empty hint accepts any reason for the refusal; otherwise refusedValue() wants the same text
  // exactly.
  last().text = std::move(hint);
  return *this;
}

ScriptDisplay& ScriptDisplay::expect(std::function<std::string(Window&)> check) {
  add(stepOf(StepKind::Expect));
  // The callback returns what is wrong, or an empty string when all is well. It is called with the
  // window that waits, and so not after the procedure has returned.
  last().check = std::move(check);
  return *this;
}

// ---- Results ---------------------------------------------------------------------------------

void ScriptDisplay::finish() {
  // passed() and report() both come through here, in any order and more than once; the flag keeps
  // the remaining steps from being settled again.
  if (finished_) return;
  finished_ = true;
  settleRest();
}

void ScriptDisplay::checkAfterReturn(std::vector<Step> steps) {
  // The new steps go behind any still left, so those are settled first and a step never reached
  // among them fails the run before these are looked at. This works after finish() too, because
  // settleRest() does not look at finished_.
  for (Step& s : steps) steps_.push_back(std::move(s));
  settleRest();
}

void ScriptDisplay::settleRest() {
  // Cleared first, so that a failure found from here on is reported with no window, box or stop
  // message. The feed is not asked for more: only steps already in the list are settled.
  at_ = Moment{};
  while (!failed_ && next_ < steps_.size()) {
    const Step& step = steps_[next_];
    // What the procedure leaves outside any window can still be checked once it has returned.
    if (step.kind == StepKind::ExpectClipboard || step.kind == StepKind::ExpectOpenFile ||
        step.kind == StepKind::Observe || step.kind == StepKind::ExpectAt) {
      // These four kinds are answered by checkOne() before it looks for a window, which is why an
      // empty moment is enough for them.
      const std::string wrong = checkOne(step, Moment{});
      if (!wrong.empty()) fail(next_, "after the procedure returned", wrong);
      ++next_;
      continue;
    }
    // Ends the loop through failed_, so only the first step left over is named. Steps are numbered
    // from 1 in messages: next_ 4 reads "step 5".
    failNow("step " + std::to_string(next_ + 1) + " never reached: " + describe(step));
  }
}

bool ScriptDisplay::passed() {
  // Settles the leftovers first: a script whose steps were not all reached has not passed, even if
  // nothing went wrong while it ran.
  finish();
  return !failed_;
}

std::string ScriptDisplay::report() {
  finish();
  std::string r = failed_ ? "FAILED: " + failure_ : "passed";
  r += "\ntranscript:";
  for (const std::string& line : transcript_) r += "\n  " + line;
  return r;
}

void ScriptDisplay::fail(size_t stepIndex, const std::string& where, const std::string& what) {
  // stepIndex counts from 0 and must name a step already in the list, as its description is read
  // here; the message shows it counted from 1.
  failNow("step " + std::to_string(stepIndex + 1) + " (" + describe(steps_[stepIndex]) + ") " +
          where + ": " + what);
}

void ScriptDisplay::failNow(const std::string& what) {
  if (failed_) return;  // the first failure is the one that explains the rest
  // Set before the callback runs, so that a failure raised from inside it returns at once and does
  // not replace the text or call back again.
  failed_ = true;
  failure_ = what;
  log("FAILED " + what);
  if (onFailure_) onFailure_(at_);
}

bool ScriptDisplay::pullMore(bool wait) {
  // Nothing is asked of the feed once it has ended or the run has failed. True means that steps
  // were really added; an empty batch gives false but leaves the feed open, so a later call may
  // ask again.
  if (!feed_ || fedOut_ || failed_) return false;
  std::vector<Step> more;
  switch (feed_(more, wait, at_)) {
    case Fed::Steps:
      // This may move steps_ in memory, so callers must take their reference to a step after the
      // pull, not before.
      for (Step& step : more) steps_.push_back(std::move(step));
      return !more.empty();
    case Fed::Later:
      return false;
    case Fed::NoMore:
      fedOut_ = true;
      return false;
    case Fed::Stop:
      // The script stopped elsewhere: unwind without a failure of this run's own.
      fedOut_ = true;
      // Set directly rather than through failNow(): the run unwinds as after a failure, but no
      // failure text is kept, no line is logged and the callback is not called.
      failed_ = true;
      return false;
  }
  return false;
}

bool ScriptDisplay::haveStep(bool wait) {
  // False can mean that the script ended, that the feed has nothing yet or that it stopped the
  // run. Callers look at failed_ to tell the last case from the others before they report a script
  // that is too short.
  while (next_ >= steps_.size())
    if (!pullMore(wait)) return false;
  return true;
}

std::string ScriptDisplay::where(const Window* window) const {
  return window ? "in [" + window->title() + "]" : "with no window open";
}

Event ScriptDisplay::giveUp(Window& window) {
  ++wastedWaits_;
  // Answers 1 to 5 are logged, 6 to 10000 are given silently, and the 10001st ends the process.
  // The report goes to stderr before that, because nobody could ask for it afterwards.
  if (wastedWaits_ <= kLoggedWaitsAfterFailure)
    log("[" + window.title() + "] closeWindow (after the failure)");
  if (wastedWaits_ > kMostWaitsAfterFailure) {
    // The procedure ignores CloseWindow for ever: a fault in the procedure under test, which
    // would otherwise hang the test run.
    std::cerr << "ScriptDisplay: [" << window.title() << "] does not close after "
              << kMostWaitsAfterFailure << " CloseWindow events\n"
              << report() << '\n';
    std::abort();
  }
  return Event::of(EventKind::CloseWindow);
}

// ---- Expectations ----------------------------------------------------------------------------

bool ScriptDisplay::checkExpectations(const Moment& at) {
  // Recorded before haveStep(), so that the feed and the failure callback are given the moment
  // being checked now and not the one before.
  at_ = at;
  // Stops at the first action, which is left for the caller to take. It also returns true when the
  // steps simply run out, so callers must ask haveStep() before they read steps_[next_]. On a
  // mismatch next_ stays on the failed step.
  while (!failed_ && haveStep(true) && !isAction(steps_[next_].kind)) {
    const std::string wrong = checkOne(steps_[next_], at);
    if (!wrong.empty()) {
      fail(next_, where(at.window), wrong);
      return false;
    }
    ++next_;
  }
  return !failed_;
}

std::string ScriptDisplay::checkOne(const Step& step, const Moment& at) {
  // Returns an empty string when the step is met and the mismatch in words otherwise. The checks
  // go in three stages, each needing more than the last: first those that need no window, then
  // those on a window or a control in it, then those on a list. A kind must be handled in the
  // stage that has what it needs.
  switch (step.kind) {
    case StepKind::ExpectMessage: {
      // With neither a box nor a stop message in the moment, the call came from a window's wait or
      // from the settling after the return.
      if (!at.box)
        return "no message is shown: the procedure " +
               std::string(at.stop ? "shows a stop message" : "waits for input");
      const MessageBox& box = *at.box;
      if (box.text != step.text)
        return "expected message " + quoted(step.text) + ", shown " + quoted(box.text);
      if (step.caption && box.caption != *step.caption)
        return "expected caption " + quoted(*step.caption) + ", shown " + quoted(box.caption);
      if (step.icon && box.icon != *step.icon)
        return "expected icon " + std::string(iconName(*step.icon)) + ", shown " +
               std::string(iconName(box.icon));
      if (step.buttons && box.buttons != *step.buttons)
        return "expected buttons " + buttonsName(*step.buttons) + ", shown " +
               buttonsName(box.buttons);
      // Compared with the button Enter would give, not with the raw field: a box offering Yes and
      // No with no default set meets an expected default of Yes.
      if (step.defaultButton && defaultAnswer(box) != *step.defaultButton)
        return "expected default button " + std::string(buttonName(*step.defaultButton)) +
               ", the default is " + std::string(buttonName(defaultAnswer(box)));
      return "";
    }
    case StepKind::ExpectStop:
      if (!at.stop) return "no stop message is shown";
      if (*at.stop != step.text)
        return "expected stop message " + quoted(step.text) + ", shown " + quoted(*at.stop);
      return "";
    case StepKind::ExpectClipboard: {
      const std::string now = clipboard();
      return now == step.text
                 ? ""
                 : "expected clipboard " + quoted(step.text) + ", it holds " + quoted(now);
    }
    case StepKind::Observe:
      if (step.observe) step.observe(at);
      return "";
    case StepKind::ExpectAt:
      return step.at ? step.at(at) : "";
    case StepKind::ExpectRefused:
      // Reached as an expectation: the value before it was taken.
      return "expected " + (step.control.empty() ? std::string("the value") : step.control) +
             " to refuse the value typed, it took it";
    case StepKind::ExpectOpenFile:
      // Only the path opened last is kept, so an earlier one can no longer be checked once another
      // file has been opened.
      return openFileWrong(step, lastOpened_);
    default:
      break;
  }

  Window* w = at.window;
  if (!w) return "no window is open";
  if (step.kind == StepKind::Window) {
    if (w->title() == step.text) return "";
    return "expected window " + quoted(step.text) + ", the window that waits is " +
           quoted(w->title());
  }
  if (step.kind == StepKind::Expect) return step.check ? step.check(*w) : "";

  // From here on the step names a control, looked up anew at each check, since the procedure may
  // have changed its window between two waits.
  const Control* c = w->find(step.control);
  if (!c) return "no control " + step.control;
  const ControlId id = c->id;
  switch (step.kind) {
    case StepKind::ExpectValue: {
      // Both sides are trimmed, so a field showing "   12" meets an expected "12".
      const std::string_view shown = trimmed(c->screen);
      if (shown == trimmed(step.text)) return "";
      // A drop list may be expected by the entry the user sees as well as by its value.
      const DropEntry* e =
          c->kind == ControlKind::DropList ? c->entryWithValue(c->screen) : nullptr;
      if (e && e->text == step.text) return "";
      return "expected value " + quoted(trimmed(step.text)) + ", shown " + quoted(shown);
    }
    case StepKind::ExpectText:
      if (c->text == step.text) return "";
      return "expected text " + quoted(step.text) + ", shown " + quoted(c->text);
    case StepKind::ExpectTip:
      if (c->tip == step.text) return "";
      return "expected tip " + quoted(step.text) + ", it has " + quoted(c->tip);
    case StepKind::ExpectPicture:
      if (step.column > 0) break;  // a list column's: below
      if (c->picture == step.text) return "";
      return "expected picture " + quoted(step.text) + ", it has " + quoted(c->picture);
    case StepKind::ExpectEnabled: {
      // Enabled is the control's own state and that of what it sits in, shown or not.
      bool enabled = true;
      // Climbs from the control through its parents until get() finds none. One disabled parent is
      // enough to make the control count as disabled, though its own flag is still set.
      for (const Control* p = c; p; p = w->get(p->parent)) enabled = enabled && p->enabled;
      if (enabled == step.flag) return "";
      return step.control + " is " + yesNo(enabled, "enabled", "disabled");
    }
    case StepKind::ExpectHidden: {
      // Asks the window rather than the control alone, the same test act() uses to decide whether
      // the user can reach it.
      const bool hidden = !w->shown(id);
      if (hidden == step.flag) return "";
      return step.control + " is " + yesNo(hidden, "hidden", "shown");
    }
    case StepKind::ExpectRequired:
      if (c->required == step.flag) return "";
      return step.control + " is " + yesNo(c->required, "required", "not required");
    case StepKind::ExpectFocus: {
      if (w->focus() == id) return "";
      const Control* f = w->get(w->focus());
      return f ? "the focus is on " + f->use : "no control has the focus";
    }
    case StepKind::ExpectEntries: {
      if (c->kind != ControlKind::DropList) return step.control + " is not a drop list";
      std::vector<std::string> shown;
      // Each expected row is {text} or {text, value}; the value is compared only when given.
      // Starting from equal sizes is what makes step.rows[i] valid below: with unequal counts the
      // loop only collects the texts for the message.
      bool same = step.rows.size() == c->entries.size();
      for (size_t i = 0; i < c->entries.size(); ++i) {
        shown.push_back(c->entries[i].text);
        if (!same) continue;
        const std::vector<std::string>& want = step.rows[i];
        same = !want.empty() && want[0] == c->entries[i].text &&
               (want.size() < 2 || want[1] == c->entries[i].value);
      }
      if (same) return "";
      std::vector<std::string> wanted;
      for (const std::vector<std::string>& e : step.rows) wanted.push_back(e.empty() ? "" : e[0]);
      return "expected entries " + cellsText(wanted) + ", it has " + cellsText(shown);
    }
    default:
      break;
  }

  if (c->kind != ControlKind::List) return step.control + " is not a list";
  const ListModel& list = c->list;
  // The columns a rows expectation names, by the field they show ("?RQU:NRO_RQU" or
  // "RQU:NRO_RQU"), as indexes into a row's cells.
  std::vector<size_t> named;
  for (const std::string& name : step.columns) {
    // rfind with position 0 is a test for a leading '?', which is dropped. Names are compared in
    // upper case.
    const std::string wanted = upper(name.rfind('?', 0) == 0 ? name.substr(1) : name);
    // The column count serves as "not found", since real indexes stop one below it. If two columns
    // show the same field, the later one is taken.
    size_t found = list.columns.size();
    for (size_t i = 0; i < list.columns.size(); ++i)
      if (upper(list.columns[i].field) == wanted) found = i;
    if (found == list.columns.size()) return step.control + " has no column of " + name;
    named.push_back(found);
  }
  switch (step.kind) {
    case StepKind::ExpectRows: {
      // Rows present on both sides are compared before the counts, so a difference in content is
      // reported by its row number first. With 3 rows expected and 2 shown that both match, the
      // loop finds nothing and the count test below gives the failure.
      for (size_t r = 0; r < step.rows.size() && r < list.rows.size(); ++r) {
        std::vector<std::string> cells;
        if (named.empty()) {
          // Without named columns the cells come as the list shows them, by a row number from 1;
          // with names they are taken from the row's stored cells by column index, and a row too
          // short for one gives an empty cell.
          cells = list.shownCells(static_cast<int>(r) + 1);
        } else {
          const std::vector<std::string>& all = list.rows[r].cells;
          for (size_t i : named) cells.push_back(i < all.size() ? all[i] : "");
        }
        const std::vector<std::string>& want = step.rows[r];
        // An expected row may be shorter than the shown one, and the cells after it are then not
        // compared: {"A"} meets "A", "B". A longer one never matches.
        bool same = want.size() <= cells.size();
        for (size_t i = 0; same && i < want.size(); ++i)
          same = trimmed(cells[i]) == trimmed(want[i]);
        if (!same)
          return "row " + std::to_string(r + 1) + ": expected " + cellsText(want) + ", shown " +
                 cellsText(cells);
      }
      if (step.rows.size() == list.rows.size()) return "";
      return "expected " + std::to_string(step.rows.size()) + " rows, shown " +
             std::to_string(list.rows.size());
    }
    case StepKind::ExpectRowCount:
      if (static_cast<int>(list.rows.size()) == step.row) return "";
      return "expected " + std::to_string(step.row) + " rows, shown " +
             std::to_string(list.rows.size());
    case StepKind::ExpectSelected:
      if (list.selected == step.row) return "";
      return "expected row " + std::to_string(step.row) + " selected, selected is " +
             std::to_string(list.selected);
    case StepKind::ExpectHeader:
      if (!list.hasColumn(step.column)) return "no column " + std::to_string(step.column);
      if (list.headerText(step.column) == step.text) return "";
      return "expected header " + quoted(step.text) + ", shown " +
             quoted(list.headerText(step.column));
    case StepKind::ExpectPicture: {
      const Column* col = list.column(step.column);
      if (!col) return "no column " + std::to_string(step.column);
      if (col->picture == step.text) return "";
      return "expected picture " + quoted(step.text) + " of column " + std::to_string(step.column) +
             ", it has " + quoted(col->picture);
    }
    case StepKind::ExpectHeaderOffset: {
      const Column* col = list.column(step.column);
      if (!col) return "no column " + std::to_string(step.column);
      // The row field carries the expected offset for this kind of step; it is not a row number.
      if (col->headerOffset == step.row) return "";
      return "expected header offset " + std::to_string(step.row) + " of column " +
             std::to_string(step.column) + ", it has " + std::to_string(col->headerOffset);
    }
    case StepKind::ExpectGroups: {
      // Both sides become texts and are compared in order: a group with header Total over columns
      // 2 to 4 and the row {"Total", "2", "4"} both give "Total 2-4". A row without exactly three
      // parts gives "?", which no group's text can equal.
      std::vector<std::string> shown, wanted;
      for (const ColumnGroup& g : list.groups)
        shown.push_back(g.header + " " + std::to_string(g.first) + "-" + std::to_string(g.last));
      for (const std::vector<std::string>& g : step.rows)
        wanted.push_back(g.size() == 3 ? g[0] + " " + g[1] + "-" + g[2] : "?");
      if (shown == wanted) return "";
      return "expected groups " + cellsText(wanted) + ", it has " + cellsText(shown);
    }
    case StepKind::ExpectPopup: {
      std::vector<std::string> shown;
      // Only the texts are compared, in order and with nothing trimmed.
      for (const PopupEntry& e : list.popup) shown.push_back(e.text);
      std::vector<std::string> wanted;
      for (const std::vector<std::string>& e : step.rows) wanted.push_back(e.empty() ? "" : e[0]);
      if (shown == wanted) return "";
      return "expected popup menu " + cellsText(wanted) + ", it offers " + cellsText(shown);
    }
    case StepKind::ExpectIcons: {
      if (!list.hasColumn(step.column)) return "no column " + std::to_string(step.column);
      // Two steps from 1-based to 0-based: column 2 reads r.icons[1], and an icon number 3 found
      // there names list.icons[2]. A number of 0, one past the end or a row without that cell
      // counts as no icon, which a script expects as "". Here `at` is an index and hides the
      // Moment parameter.
      const size_t at = static_cast<size_t>(step.column) - 1;
      std::vector<std::string> shown, wanted;
      for (const ListRow& r : list.rows) {
        const int icon = at < r.icons.size() ? r.icons[at] : 0;
        shown.push_back(icon >= 1 && static_cast<size_t>(icon) <= list.icons.size()
                            ? list.icons[static_cast<size_t>(icon) - 1]
                            : "");
      }
      for (const std::vector<std::string>& e : step.rows) wanted.push_back(e.empty() ? "" : e[0]);
      if (shown == wanted) return "";
      return "expected icons " + cellsText(wanted) + " in column " + std::to_string(step.column) +
             ", shown " + cellsText(shown);
    }
    default:
      break;
  }
  return "not an expectation";
}

// ---- Actions ---------------------------------------------------------------------------------

bool ScriptDisplay::act(const Step& step, Window& w, Event& out) {
  // Performs the user action at next_ but leaves next_ for the caller to advance. True means that
  // `out` holds the event for this wait. False means either a failure, seen in failed_, or a value
  // the field refused, which gives the procedure no event.
  const std::string title = "[" + w.title() + "] ";
  // Records the failure against the step being played and returns false, so that each check can
  // end act() in one statement.
  auto wrong = [&](const std::string& what) {
    fail(next_, where(&w), what);
    return false;
  };

  switch (step.kind) {
    case StepKind::Answer:
    case StepKind::GoOn:
    case StepKind::End:
      return wrong("the procedure waits for input; no message is shown");
    case StepKind::Tick:
      // A tick is only possible where the procedure has set an interval above 0, since the event
      // would otherwise never reach it.
      if (w.timer() <= 0) return wrong("the window has no timer");
      log(title + describe(step));
      out = Event::of(EventKind::Timer);
      return true;
    case StepKind::CloseWindow:
      log(title + describe(step));
      out = Event::of(EventKind::CloseWindow);
      return true;
    case StepKind::AlertKey: {
      // Tested for the control with the focus as well as the key, so the same key can be accepted
      // in one field and fail in another.
      if (!w.reports(step.key, w.focus()))
        return wrong("key " + std::to_string(step.key) + " is not an alert key here");
      log(title + describe(step));
      // One key press gives two events. The first answers this wait; the second is posted, and
      // nextEvent() hands out posted events before it asks the script again, so no later step can
      // come between them.
      out = Event::alertKey(EventKind::BeforeAlertKey, step.key, w.focus());
      w.post(Event::alertKey(EventKind::AlertKey, step.key, w.focus()));
      return true;
    }
    default:
      break;
  }

  Control* c = w.find(step.control);
  if (!c) return wrong("no control " + step.control);
  const ControlId id = c->id;
  // The user can only reach what is shown; typing and pressing also want it enabled.
  if (!w.shown(id)) return wrong(step.control + " is hidden");
  // A range test on the enum: the mouse kinds must stay together in StepKind, from MouseDown to
  // MouseMove, with nothing else among them. Mouse steps may hit a disabled control, but not a
  // hidden one.
  const bool mouse = step.kind >= StepKind::MouseDown && step.kind <= StepKind::MouseMove;
  if (!mouse && !w.usable(id)) return wrong(step.control + " is disabled");

  switch (step.kind) {
    case StepKind::Type: {
      // Check boxes are inputs as well, but are set by their own step, which puts in one of their
      // two values.
      if (!c->isInput() || c->kind == ControlKind::Check)
        return wrong(step.control + " is a " + std::string(controlKindName(c->kind)) +
                     ", not a field to type into");
      if (c->readOnly) return wrong(step.control + " is read-only");
      std::string screen = step.text;
      if (c->kind == ControlKind::DropList) {
        // The script types what the user sees, and the field gets the value behind it: an entry
        // with text "Open" and value "1" puts "1" on the screen. Text that is no entry is kept as
        // typed when the list is editable, and fails the script otherwise.
        const DropEntry* e = c->entryWithText(step.text);
        if (e) {
          screen = e->value;
        } else if (!c->editable) {
          std::string entries;
          for (const DropEntry& d : c->entries)
            entries += (entries.empty() ? "" : ", ") + quoted(d.text);
          return wrong(quoted(step.text) + " is not an entry of " + step.control + " (" + entries +
                       ")");
        }
      }
      // The focus moves first, then the value is put on the screen, and accept() comes last
      // because it is given only the control's id and so has to find the value there. The Accepted
      // event is sent only after it succeeds.
      w.select(id);
      c->screen = screen;
      if (!w.accept(id))
        return refusedValue(title, describe(step), step.control, c->picture,
                            refusalHint(c->screen, c->picture));
      log(title + describe(step));
      out = Event::of(EventKind::Accepted, id);
      return true;
    }
    case StepKind::Check:
      if (c->kind != ControlKind::Check) return wrong(step.control + " is not a check box");
      if (c->readOnly) return wrong(step.control + " is read-only");
      w.select(id);
      // The box's own two values are used, so the variable gets what the procedure defined for
      // ticked and not ticked.
      c->screen = step.flag ? c->trueValue : c->falseValue;
      if (!w.accept(id)) return refusedValue(title, describe(step), step.control, c->picture, "");
      log(title + describe(step));
      out = Event::of(EventKind::Accepted, id);
      return true;
    case StepKind::Press:
      if (c->kind != ControlKind::Button) return wrong(step.control + " is not a button");
      w.select(id);
      log(title + describe(step));
      // A button has no value to accept, so it gets the focus and the event without a call to
      // accept().
      out = Event::of(EventKind::Accepted, id);
      return true;
    case StepKind::Focus:
      if (!c->takesFocus()) return wrong(step.control + " cannot take the focus");
      w.select(id);
      log(title + describe(step));
      out = Event::of(EventKind::Selected, id);
      return true;
    case StepKind::PickRow: {
      if (c->kind != ControlKind::List) return wrong(step.control + " is not a list");
      const int count = static_cast<int>(c->list.rows.size());
      // Rows count from 1, so an empty list has no row to pick and any PickRow on it fails.
      if (step.row < 1 || step.row > count)
        return wrong(step.control + " shows " + std::to_string(count) + " rows, no row " +
                     std::to_string(step.row));
      // The highlight moves before the event is returned, so a procedure that reads the list on
      // NewSelection already finds the new row.
      c->list.selected = step.row;
      w.select(id);
      log(title + describe(step));
      out = Event::of(EventKind::NewSelection, id);
      out.row = step.row;
      return true;
    }
    case StepKind::SelectTab:
      if (!w.selectTab(id)) return wrong(step.control + " is not a tab of a sheet");
      log(title + describe(step));
      // The step names the tab, but the event carries its parent, the sheet, as TabChanged is
      // defined.
      out = Event::of(EventKind::TabChanged, c->parent);
      return true;
    case StepKind::MouseDown: {
      Zone zone = step.zone;
      if (c->kind == ControlKind::List) {
        const int rows = static_cast<int>(c->list.rows.size());
        // Row 0 is the header band and so is allowed here, unlike in PickRow. Column 0 means no
        // particular column and skips the column test.
        if (step.row < 0 || step.row > rows)
          return wrong(step.control + " shows " + std::to_string(rows) + " rows, no row " +
                       std::to_string(step.row));
        if (step.column != 0 && !c->list.hasColumn(step.column))
          return wrong(step.control + " has no column " + std::to_string(step.column));
        // A zone given by the script wins, for instance to press on a resize border; otherwise the
        // row decides between header and data. For a control that is not a list the zone stays as
        // given.
        if (zone == Zone::None) zone = step.row == 0 ? Zone::Header : Zone::Data;
        // Stored before any event goes out, so that the procedure can ask the list where the click
        // fell.
        c->list.pressedRow = step.row;
        c->list.pressedColumn = step.column;
        c->list.pressedZone = zone;
      }
      // The modifier is part of the key code: a plain click is 1, with Shift 257, with Ctrl 513. A
      // window that reports 513 alone therefore treats a plain click as not alerted.
      const int key = mouseLeftWith(step.mod);
      log(title + describe(step));
      w.select(id);
      // An alerted click is reported as a key first; a plain one on a list row moves the
      // highlight. The press itself is reported in any case.
      std::vector<Event> events;
      // For a Ctrl click on row 3 with 513 alerted, the wait gets BeforeAlertKey, then AlertKey
      // and MousePress are posted, and the highlight stays. For a plain click there that is not
      // alerted, row 3 is selected, the wait gets NewSelection and MousePress is posted.
      if (w.reports(key, id)) {
        events.push_back(
            mouseEvent(EventKind::BeforeAlertKey, id, key, step.row, step.column, zone));
        events.push_back(mouseEvent(EventKind::AlertKey, id, key, step.row, step.column, zone));
      } else if (c->kind == ControlKind::List && step.row > 0) {
        c->list.selected = step.row;
        events.push_back(mouseEvent(EventKind::NewSelection, id, 0, step.row, 0, zone));
      }
      events.push_back(mouseEvent(EventKind::MousePress, id, key, step.row, step.column, zone));
      // There is at least the MousePress, so front() is valid. The others are posted in order and
      // answer the next waits before another step is played.
      out = events.front();
      for (size_t i = 1; i < events.size(); ++i) w.post(events[i]);
      return true;
    }
    case StepKind::MouseUp:
    case StepKind::MouseEnter:
    case StepKind::MouseLeave:
    case StepKind::MouseMove: {
      const EventKind kind = step.kind == StepKind::MouseUp      ? EventKind::MouseRelease
                             : step.kind == StepKind::MouseEnter ? EventKind::MouseEnter
                             : step.kind == StepKind::MouseLeave ? EventKind::MouseLeave
                                                                 : EventKind::MouseMove;
      // The zone follows from the row alone for these steps, whose row and column are passed on as
      // the script gives them. The key is 0, since only a press carries a key code.
      const Zone zone = c->kind != ControlKind::List ? Zone::None
                        : step.row == 0              ? Zone::Header
                                                     : Zone::Data;
      log(title + describe(step));
      out = mouseEvent(kind, id, 0, step.row, step.column, zone);
      return true;
    }
    default:
      break;
  }
  return wrong("not an action");
}

// A value the field did not take: the step after it may expect that; otherwise, under strict
// refusals, the script fails. Takes the control by value: asking the feed for the next step
// may move the steps.
bool ScriptDisplay::refusedValue(const std::string& title, const std::string& what,
                                 std::string control, const std::string& picture,
                                 const std::string& hint) {
  log(title + what + " refused");
  // Saved for the strict failure below, which must name the typing step itself.
  const size_t typed = next_;
  // next_ still points at the typing step, so the one of interest is next_ + 1. The feed is only
  // asked when that step is not in the list yet, and the reference to it is taken after the pull,
  // which may have moved the steps.
  if (next_ + 1 < steps_.size() || pullMore(true)) {
    const Step& after = steps_[next_ + 1];
    if (after.kind == StepKind::ExpectRefused) {
      if (!after.control.empty() && after.control != control) {
        fail(next_ + 1, where(at_.window), "the refused value was typed into " + control);
        return false;
      }
      if (!after.text.empty() && after.text != hint) {
        fail(next_ + 1, where(at_.window),
             "expected the refusal to say " + quoted(after.text) + ", it says " + quoted(hint));
        return false;
      }
      // With the type at index 4 and the expectation at 5, next_ becomes 5 here and 6 in the
      // caller, so both are used up. Without this step the expectation would reach checkOne(),
      // which reads it as a value that was taken.
      ++next_;  // the caller steps over the type
      return false;
    }
  }
  // Not strict: the refusal is left in the transcript and the script goes on with the next step.
  if (!strictRefusals_) return false;
  fail(typed, where(at_.window),
       control + " does not take the value (" + picture + ")" + (hint.empty() ? "" : ": " + hint));
  return false;
}

Event ScriptDisplay::waitForUser(Window& w) {
  // After a failure no step is played any more; the procedure is only asked to close.
  if (failed_) return giveUp(w);
  for (;;) {
    // Each round checks the expectations that stand before an action and then plays that one
    // action. A refused value gives no event, so the loop goes on to the next steps within the
    // same wait.
    if (!checkExpectations(Moment{&w})) return giveUp(w);
    if (!haveStep(true)) {
      // The feed may have stopped the run while it was asked; that is not a script that was too
      // short, and must not be reported as one.
      if (failed_) return giveUp(w);
      failNow("the procedure waits in [" + w.title() + "] but the script has no more steps");
      return giveUp(w);
    }
    Event event;
    const bool produced = act(steps_[next_], w, event);
    // Tested before next_ moves on and before the result is used, because act() returns false for
    // a failure and for a refused value alike.
    if (failed_) return giveUp(w);
    ++next_;
    if (produced) return event;
  }
}

std::optional<Event> ScriptDisplay::poll(Window& w) {
  if (failed_) return giveUp(w);
  at_ = Moment{&w};
  // A look ahead with an index of its own: next_ does not move and no expectation is run until a
  // press is known to come next. Otherwise a poll in the middle of long work would use up
  // expectations meant for the next wait.
  size_t action = next_;
  for (;;) {
    while (action < steps_.size() && !isAction(steps_[action].kind)) ++action;
    // The feed is asked without waiting, since long work must not be held up. After a batch with
    // no action in it the search goes on through the new steps.
    if (action < steps_.size() || !pullMore(false)) break;
  }
  // Only a press can interrupt long work. Any other action stays in the script for the next real
  // wait, and the poll reports nothing pending.
  if (action >= steps_.size() || steps_[action].kind != StepKind::Press) return std::nullopt;
  const Control* c = w.find(steps_[action].control);
  // A press that names no button of this window is left alone too, without a failure: it may be
  // meant for a window that opens later.
  if (!c || c->kind != ControlKind::Button) return std::nullopt;
  if (!checkExpectations(Moment{&w})) return giveUp(w);
  Event event;
  // checkExpectations() stops at the first action, so steps_[next_] is now the press found above.
  const bool produced = act(steps_[next_], w, event);
  if (failed_) return giveUp(w);
  ++next_;
  if (!produced) return std::nullopt;
  return event;
}

// ---- Messages, stop, clipboard, files, windows ------------------------------------------------

Button ScriptDisplay::message(const MessageBox& box) {
  std::string seen = "message " + quoted(box.text);
  if (!box.caption.empty()) seen += " caption " + quoted(box.caption);
  // A box does not say which window it belongs to, so the one opened last of those still open is
  // taken; with none open the expectations run without a window.
  Window* w = open_.empty() ? nullptr : open_.back();
  auto giveUpBox = [&] {
    // After a failure the box is answered with Cancel, else No, else its default, so that the
    // procedure gives up rather than carries on with its work.
    const Button b = cancelAnswer(box);
    log(seen + " -> " + std::string(buttonName(b)) + " (after the failure)");
    return b;
  };
  // at_ points at the caller's box, which may be gone after the return. A destructor clears the
  // pointer on every way out, so neither the feed nor the failure callback is handed a stale one
  // later.
  struct Forget {  // the box is gone once answered
    Moment& m;
    ~Forget() { m.box = nullptr; }
  } forget{at_};
  if (failed_ || !checkExpectations(Moment{w, &box})) return giveUpBox();
  if (!haveStep(true)) {
    if (failed_) return giveUpBox();
    failNow("the procedure shows " + seen + " but the script has no more steps");
    return giveUpBox();
  }
  const Step& step = steps_[next_];
  // The expectations have been run, so this step is an action. One other than Answer means that
  // the script did not foresee this box.
  if (step.kind != StepKind::Answer) {
    fail(next_, where(w), "the procedure shows " + seen + " instead");
    return giveUpBox();
  }
  // has() is false for None, so an answer of None fails here as well as a button the box does not
  // offer.
  if (!has(box.buttons, step.button)) {
    fail(next_, where(w), "the message offers " + buttonsName(box.buttons));
    return giveUpBox();
  }
  ++next_;
  log(seen + " -> " + std::string(buttonName(step.button)));
  return step.button;
}

StopAnswer ScriptDisplay::stop(std::string_view text) {
  // A copy, because the moment holds a pointer to a string and the text arrives as a view. It is
  // declared before `forget` and so outlives it: the pointer is cleared before the string goes.
  const std::string shown(text);
  const std::string seen = "stop " + quoted(shown);
  Window* w = open_.empty() ? nullptr : open_.back();
  auto giveUpStop = [&] {
    log(seen + " -> go on (after the failure)");
    // Going on, rather than ending, lets the procedure run on to its own waits, which are answered
    // with CloseWindow.
    return StopAnswer::GoOn;
  };
  struct Forget {  // the stop message is gone once answered
    Moment& m;
    ~Forget() { m.stop = nullptr; }
  } forget{at_};
  if (failed_ || !checkExpectations(Moment{w, nullptr, &shown})) return giveUpStop();
  if (!haveStep(true)) {
    if (failed_) return giveUpStop();
    failNow("the procedure shows " + seen + " but the script has no more steps");
    return giveUpStop();
  }
  const Step& step = steps_[next_];
  // The same flow as for a message box, but only GoOn and End answer a stop message; an Answer
  // step here is a failure.
  if (step.kind != StepKind::GoOn && step.kind != StepKind::End) {
    fail(next_, where(w), "the procedure shows " + seen + " instead");
    return giveUpStop();
  }
  ++next_;
  const bool end = step.kind == StepKind::End;
  log(seen + (end ? " -> end" : " -> go on"));
  return end ? StopAnswer::End : StopAnswer::GoOn;
}

void ScriptDisplay::setClipboard(std::string text) {
  // Logged before the move, which leaves `text` without a dependable value. The base class keeps
  // the text, and ExpectClipboard reads it back through clipboard().
  log("clipboard " + quoted(text));
  Display::setClipboard(std::move(text));
}

bool ScriptDisplay::openFile(std::string_view path) {
  // Nothing is opened: the path is kept for ExpectOpenFile, replacing the one before, and the
  // procedure is told that it worked.
  lastOpened_ = std::string(path);
  log("open file " + quoted(path));
  return true;
}

void ScriptDisplay::windowOpened(Window& window) {
  // open_ borrows the pointers, so a window must be reported closed before it is destroyed. Its
  // back is the innermost window, which message() and stop() take as theirs.
  open_.push_back(&window);
  log("[" + window.title() + "] opened");
}

void ScriptDisplay::windowClosed(Window& window) {
  // Takes the window out wherever it stands, not only from the back, so windows may close in
  // another order than they were opened; one that is not in the list changes nothing.
  open_.erase(std::remove(open_.begin(), open_.end(), &window), open_.end());
  // The last moment may still point at this window. Clearing it keeps a later failure or feed call
  // from being given a window that is gone.
  if (at_.window == &window) at_ = Moment{};
  log("[" + window.title() + "] closed");
}

}  // namespace rt
