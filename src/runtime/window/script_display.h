// ScriptDisplay: a Display that plays a script. A test writes, in order, what the user does and
// what the user expects to see; the procedure runs against it on the same thread:
//
//   rt::ScriptDisplay s;
//   s.window("Registro de Requisición")
//       .expectValue("?RQU:ESTADO", "1")
//       .type("?RQU:USUARIO", "E001")
//       .press("?OK")
//       .expectMessage("Revise Consecutivos para Prefijo RQU").icon(rt::Icon::Hand)
//       .answer(rt::Button::Ok);
//   { rt::ScopedDisplay use(s); FrmRQU(); }
//   EXPECT_TRUE(s.passed()) << s.report();
//
// Expectations are checked against the state at the moment the procedure next waits (a
// window's next event) or asks (a message box, a stop message): every expectation written
// before the next action is checked then, against the window that waits (the innermost one).
// The first failure is recorded with its step number, the step, the window and what was
// expected and found; from then on every wait answers close or cancel, so the procedure
// unwinds by its normal paths. Steps left when the procedure returns are a failure too.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/window/display.h"
#include "runtime/window/script_step.h"

namespace rt {

class ScriptDisplay : public Display {
 public:
  ScriptDisplay() = default;
  explicit ScriptDisplay(std::vector<Step> steps) : steps_(std::move(steps)) {}

  // Where more steps come from when the script runs out (a runner that hands them over one
  // line at a time): Steps with the steps added, Later when none are there yet and `wait` is
  // false, NoMore when the run has no more steps, Stop when the whole script is abandoned (every
  // wait then closes or cancels, with nothing more in the transcript).
  enum class Fed { Steps, Later, NoMore, Stop };
  using Feed = std::function<Fed(std::vector<Step>& more, bool wait, const Moment& at)>;
  void setFeed(Feed feed) { feed_ = std::move(feed); }
  // A typed value that does not parse fails the script unless the next step expects the
  // refusal (expectRefused); without this the refusal is only logged.
  void setStrictRefusals(bool strict) { strictRefusals_ = strict; }
  // Told of the first failure, with the moment it happened at.
  void onFailure(std::function<void(const Moment&)> watcher) { onFailure_ = std::move(watcher); }
  // Told of each transcript line as it is written.
  void onLog(std::function<void(const std::string&)> watcher) { onLog_ = std::move(watcher); }

  // The data form: appends a step as it stands.
  ScriptDisplay& add(Step step);
  const std::vector<Step>& steps() const { return steps_; }

  // Actions.
  ScriptDisplay& type(std::string control, std::string text);
  ScriptDisplay& check(std::string control, bool ticked = true);
  ScriptDisplay& press(std::string control);
  ScriptDisplay& focus(std::string control);
  ScriptDisplay& pickRow(std::string list, int row);
  ScriptDisplay& selectTab(std::string tab);
  ScriptDisplay& alertKey(int key);
  ScriptDisplay& mouseDown(std::string control, int row, int column, Mod mod = Mod::None,
                           Zone zone = Zone::None);
  ScriptDisplay& mouseUp(std::string control, int row, int column);
  ScriptDisplay& mouseEnter(std::string control, int row, int column);
  ScriptDisplay& mouseLeave(std::string control);
  ScriptDisplay& mouseMove(std::string control, int row, int column);
  // Press and release on a header cell (row 0).
  ScriptDisplay& headerClick(std::string list, int column, Mod mod = Mod::None);
  ScriptDisplay& tick();
  ScriptDisplay& closeWindow();
  ScriptDisplay& answer(Button button);
  ScriptDisplay& goOn();
  ScriptDisplay& end();

  // Expectations.
  ScriptDisplay& window(std::string title);
  ScriptDisplay& expectValue(std::string control, std::string value);
  ScriptDisplay& expectText(std::string control, std::string text);
  ScriptDisplay& expectEnabled(std::string control, bool enabled = true);
  ScriptDisplay& expectHidden(std::string control, bool hidden = true);
  ScriptDisplay& expectRequired(std::string control, bool required = true);
  ScriptDisplay& expectFocus(std::string control);
  ScriptDisplay& expectTip(std::string control, std::string tip);
  ScriptDisplay& expectRows(std::string list, std::vector<std::vector<std::string>> rows);
  ScriptDisplay& expectRowCount(std::string list, int count);
  ScriptDisplay& expectSelected(std::string list, int row);
  ScriptDisplay& expectHeader(std::string list, int column, std::string text);
  // The picture a field shows its value through, or (column above 0) a list column's.
  ScriptDisplay& expectPicture(std::string control, std::string picture, int column = 0);
  ScriptDisplay& expectMessage(std::string text);
  // These three refine the expectMessage just written.
  ScriptDisplay& caption(std::string caption);
  ScriptDisplay& icon(Icon icon);
  ScriptDisplay& buttons(Button buttons);
  ScriptDisplay& expectStop(std::string text);
  ScriptDisplay& expectClipboard(std::string text);
  ScriptDisplay& expectOpenFile(std::string path);
  // Right after a type: the value was refused.
  // With `hint`, the refusal must explain itself so (rt::refusalHint: "Use el punto para los
  // decimales: 12.5").
  ScriptDisplay& expectRefused(std::string control, std::string hint = "");
  // Anything else: answers "" when the window is as expected, else what is wrong.
  ScriptDisplay& expect(std::function<std::string(Window&)> check);

  // Ends the run (idempotent; passed() and report() call it): steps not reached fail, except
  // the clipboard and open-file expectations, which are checked against the final state.
  void finish();
  // Steps given after the procedure returned: the clipboard and open-file expectations are
  // checked, any other step fails as never reached.
  void checkAfterReturn(std::vector<Step> steps);
  bool passed();
  // The first failure (if any) and the transcript, one line each.
  std::string report();
  const std::vector<std::string>& transcript() const { return transcript_; }
  const std::string& failure() const { return failure_; }

  // Display.
  Button message(const MessageBox& box) override;
  StopAnswer stop(std::string_view text) override;
  void setClipboard(std::string text) override;
  bool openFile(std::string_view path) override;
  void windowOpened(Window& window) override;
  void windowClosed(Window& window) override;
  // A pending press: when the script's next action is a press of one of this window's buttons
  // (a process's "?Progress:Cancel"), the expectations before it are checked and the press is
  // played; any other next step leaves the window working. After a failure: CloseWindow.
  std::optional<Event> poll(Window& window) override;

 protected:
  Event waitForUser(Window& window) override;

 private:
  Step& last();
  // Whether a step is there to play next, asking the feed for more when the script has run
  // out (waiting for it when `wait`).
  bool haveStep(bool wait);
  bool pullMore(bool wait);  // one more batch from the feed; false when none came
  bool refusedValue(const std::string& title, const std::string& what, std::string control,
                    const std::string& picture, const std::string& hint);
  void settleRest();
  // Checks the expectations from the current step up to the next action; false on a failure.
  bool checkExpectations(const Moment& at);
  // "" when the expectation holds, else what is wrong.
  std::string checkOne(const Step& step, const Moment& at);
  // Plays an action on a waiting window: true with the event it produces, false when it
  // produces none (a refused value); a failure is recorded in failure_.
  bool act(const Step& step, Window& window, Event& out);
  void fail(size_t stepIndex, const std::string& where, const std::string& what);
  void failNow(const std::string& what);  // a failure that is no step's
  Event giveUp(Window& window);
  std::string where(const Window* window) const;
  void log(std::string line) {
    if (onLog_) onLog_(line);
    transcript_.push_back(std::move(line));
  }

  std::vector<Step> steps_;
  size_t next_ = 0;  // the step to play next
  bool failed_ = false;
  bool finished_ = false;
  int wastedWaits_ = 0;  // waits answered after a failure
  std::string failure_;
  std::vector<std::string> transcript_;
  std::vector<Window*> open_;  // innermost last
  std::string lastOpened_;     // file last opened with openFile
  Feed feed_;
  bool fedOut_ = false;  // the feed said NoMore or Stop
  bool strictRefusals_ = false;
  std::function<void(const Moment&)> onFailure_;
  std::function<void(const std::string&)> onLog_;
  Moment at_;  // the moment the script was last consulted at
};

}  // namespace rt
