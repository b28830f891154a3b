// The accept loop: what reaches the components and the manager, in which order, and how the
// loop ends; the toolbar and the translator riding on it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/toolbar.h"
#include "classlib/translator.h"
#include "classlib/window_manager.h"
#include "runtime/window/script_display.h"

namespace {

using classlib::Level;
using classlib::WindowManager;
namespace response = classlib::response;

// Plays scripted key presses against the accept loop and checks the calls it makes and the answer
// it returns. The manager and the components write to one log owned by the test, so their relative
// order can be compared as a single list. An accepted control is offered to the components in the
// order they were added, and reaches the manager unless one of them answers Notify. Scripts name
// the window by this title, so the managers and the scripts have to share it.
const char* const kTitle = "Ventana de Prueba";

// Records every operation the loop calls, in order.
class Recorder : public WindowManager {
 public:
  // The members declared below are initialised before this body runs, so codigo can be bound here
  // and the ids stored in b1 and b2 are not reset afterwards. Adding the controls this early also
  // lets a test hand b1 to a component before run().
  explicit Recorder(std::vector<std::string>& log) : WindowManager(kTitle), log_(log) {
    window_.add(rt::Control::entry("?LOC:CODIGO", "@s10", rt::Binding::of(codigo)));
    b1 = window_.add(rt::Control::button("?Button1", "Uno"));
    b2 = window_.add(rt::Control::button("?Button2", "Dos"));
    setOkControl(window_.add(rt::Control::button("?OK", "Aceptar")));
    setCancelControl(window_.add(rt::Control::button("?Cancel", "Cancelar")));
  }
  // The base init() is not called; the answer comes from the test, which can make the start fail
  // with Fatal.
  Level init() override {
    log_.push_back("init");
    return initAnswer;
  }
  Level takeWindowEvent(const rt::Event& e) override {
    log_.push_back("window " + std::string(rt::eventKindName(e.kind)));
    return WindowManager::takeWindowEvent(e);
  }
  Level takeAccepted(rt::ControlId c) override {
    log_.push_back("accepted " + window_.at(c).use);
    // Button 2 never reaches the base class, so its answer alone decides whether the loop goes on.
    // The other controls must be passed on, because the base acts on OK and Cancel.
    if (c == b2) return fatalOnButton2 ? Level::Fatal : Level::Benign;
    return WindowManager::takeAccepted(c);
  }
  Level takeCompleted() override {
    log_.push_back("completed");
    return WindowManager::takeCompleted();
  }
  // The entry is logged before the base runs, yet the expected log has the component kills ahead
  // of it: the loop has finished with the components by the time it calls this.
  Level kill() override {
    log_.push_back("kill");
    return WindowManager::kill();
  }

  rt::Text<10> codigo;
  rt::ControlId b1 = rt::kNoControl, b2 = rt::kNoControl;
  Level initAnswer = Level::Benign;
  bool fatalOnButton2 = false;

 private:
  std::vector<std::string>& log_;
};

// A component that handles the presses of one button and records what it is offered.
class ButtonTaker : public classlib::Component {
 public:
  // With kNoControl as takes, the component is offered each press that gets this far and claims
  // none.
  ButtonTaker(std::string name, std::vector<std::string>& log, rt::ControlId takes)
      : name_(std::move(name)), log_(log), takes_(takes) {}
  void open() override { log_.push_back(name_ + " open"); }
  Level takeEvent(const rt::Event& e) override {
    // Other kinds of event pass without a log entry, which keeps the expected list down to
    // presses.
    if (e.kind != rt::EventKind::Accepted) return Level::Benign;
    log_.push_back(name_ + " offered");
    return e.control == takes_ ? Level::Notify : Level::Benign;
  }
  void kill() override { log_.push_back(name_ + " kill"); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  rt::ControlId takes_;
};

TEST(WindowManagerTest, EventsGoToComponentsInOrderAndANotifyEndsThem) {
  std::vector<std::string> log;
  Recorder m(log);
  ButtonTaker first("first", log, m.b1), second("second", log, rt::kNoControl);
  m.addComponent(first);
  m.addComponent(second);
  rt::ScriptDisplay s;
  s.window(kTitle).press("?Button1").press("?Button2").press("?OK");
  uint8_t answer = 0;
  {
    rt::ScopedDisplay use(s);
    answer = m.run();
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(answer, response::kCompleted);
  // Button 1 is offered to first alone, whose Notify stops it there. Button 2 and OK pass both
  // components and reach the manager, and OK then completes the run.
  const std::vector<std::string> expected = {
      "init",          "first open",     "second open",       "window OpenWindow", "first offered",
      "first offered", "second offered", "accepted ?Button2", "first offered",     "second offered",
      "accepted ?OK",  "completed",      "first kill",        "second kill",       "kill"};
  EXPECT_EQ(log, expected);
}

TEST(WindowManagerTest, HowTheLoopEnds) {
  struct Case {
    const char* name;
    std::function<void(rt::ScriptDisplay&)> script;
    Level initAnswer;
    bool fatalOnButton2;
    uint8_t response;
    bool windowShown;
  };
  // A Fatal answer counts as a cancel wherever it comes from. After a Fatal init() the window is
  // never opened, so that script has nothing to press.
  const Case cases[] = {
      {"cancel button", [](rt::ScriptDisplay& s) { s.press("?Cancel"); }, Level::Benign, false,
       response::kCancelled, true},
      {"close box", [](rt::ScriptDisplay& s) { s.closeWindow(); }, Level::Benign, false,
       response::kCancelled, true},
      {"ok button", [](rt::ScriptDisplay& s) { s.press("?OK"); }, Level::Benign, false,
       response::kCompleted, true},
      {"fatal handler", [](rt::ScriptDisplay& s) { s.press("?Button2"); }, Level::Benign, true,
       response::kCancelled, true},
      {"fatal init", [](rt::ScriptDisplay&) {}, Level::Fatal, false, response::kCancelled, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Recorder m(log);
    m.initAnswer = c.initAnswer;
    m.fatalOnButton2 = c.fatalOnButton2;
    rt::ScriptDisplay s;
    c.script(s);
    uint8_t answer = 0;
    {
      rt::ScopedDisplay use(s);
      answer = m.run();
    }
    EXPECT_TRUE(s.passed()) << c.name << ": " << s.report();
    EXPECT_EQ(answer, c.response) << c.name;
    // isOpen() stays true after the run for a window that was shown; closed() is what tells that
    // it has ended.
    EXPECT_EQ(m.window().isOpen(), c.windowShown) << c.name;
    EXPECT_TRUE(m.window().closed() || !c.windowShown) << c.name;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "kill") << c.name << ": kill runs however the loop ended";
  }
}

TEST(WindowManagerTest, ChildCallsGoToCallChildUnlessRefused) {
  struct Caller : WindowManager {
    Caller() : WindowManager(kTitle) {}
    uint8_t callChild(int number, uint8_t request) override {
      calls.push_back({number, request});
      return response::kCompleted;
    }
    bool refusesChildCalls() const override { return refuse; }
    std::vector<std::pair<int, uint8_t>> calls;
    bool refuse = false;
  } m;
  // This form of run() goes straight to callChild() and returns its answer, so no display is
  // installed here.
  EXPECT_EQ(m.run(3, classlib::request::kSelect), response::kCompleted);
  m.refuse = true;
  EXPECT_EQ(m.run(4, classlib::request::kInsert), response::kCancelled);
  // The refused call was answered kCancelled without reaching callChild(), so just the first one
  // is recorded.
  ASSERT_EQ(m.calls.size(), 1u);
  EXPECT_EQ(m.calls[0], std::make_pair(3, classlib::request::kSelect));
  // A manager that does not override callChild() answers kCancelled too.
  EXPECT_EQ(WindowManager(kTitle).run(1, classlib::request::kSelect), response::kCancelled);
}

// A target that can insert but not delete, and counts what it was asked to do.
struct ListTarget : classlib::ToolbarTarget {
  // The toolbar test expects this answer to decide which buttons are enabled: Insert is, Delete is
  // not.
  bool canDo(classlib::ToolButton b) const override {
    return b == classlib::ToolButton::Insert || b == classlib::ToolButton::Next;
  }
  Level takeToolButton(classlib::ToolButton b) override {
    done.push_back(b);
    return Level::Benign;
  }
  std::vector<classlib::ToolButton> done;
};

TEST(WindowManagerTest, ToolbarButtonsForwardToTheTargetAndShowWhatItCanDo) {
  std::vector<std::string> log;
  Recorder m(log);
  classlib::Toolbar toolbar;
  ListTarget target;
  classlib::ToolbarButtons& buttons = toolbar.show(m, &target);
  // Help gets a control although the target cannot do it: a button the target lacks is still
  // there.
  EXPECT_NE(buttons.control(classlib::ToolButton::Help), rt::kNoControl);
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expectEnabled("?Toolbar:Insert")
      .expectEnabled("?Toolbar:Delete", false)
      .press("?Toolbar:Insert")
      .press("?Toolbar:Down")
      .press("?Cancel");
  {
    rt::ScopedDisplay use(s);
    m.run();
  }
  EXPECT_TRUE(s.passed()) << s.report();
  // The Down button reaches the target as Next, and the presses arrive in the order they were
  // made.
  EXPECT_EQ(target.done, (std::vector<classlib::ToolButton>{classlib::ToolButton::Insert,
                                                            classlib::ToolButton::Next}));
  // Recorder logs an accepted control by its use name, so a toolbar press that slipped past the
  // toolbar would appear here as "accepted ?Toolbar:Insert".
  for (const std::string& line : log)
    EXPECT_EQ(line.find("?Toolbar"), std::string::npos) << "the manager saw " << line;
}

TEST(WindowManagerTest, ALinkedTranslatorTranslatesTheWindowBeforeItShows) {
  std::vector<std::string> log;
  Recorder m(log);
  classlib::Translator translator;
  translator.add(kTitle, "Test Window");
  translator.add("Cancelar", "Cancel");
  m.translator = &translator;
  rt::ScriptDisplay s;
  // The script expects the window under its translated title, so the translation must be done
  // before the window shows. "Aceptar" has no entry and stays as it is.
  s.window("Test Window")
      .expectText("?Cancel", "Cancel")
      .expectText("?OK", "Aceptar")
      .press("?Cancel");
  {
    rt::ScopedDisplay use(s);
    m.run();
  }
  EXPECT_TRUE(s.passed()) << s.report();
}

}  // namespace
