// WebDisplay with small procedures on threads of their own, as the browser will drive them:
// an event in, the new state out; message boxes and stop messages that wait for an answer;
// progress that moves while the procedure works; the clipboard and files offered by token;
// nested windows; a session given up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include "demo_form.h"
#include "host/protocol/protocol.h"
#include "host/web/web_display.h"
#include "host/web/web_display_thread.h"
#include "runtime/text.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"
#include "runtime/window/window.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using rt::Binding;
using rt::Control;
using rt::ControlId;
using rt::EventKind;

constexpr auto kPatience = 5s;  // only reached when something is broken

// A document that does not parse marks the test as failed, with the JSON and the parser's reason
// in the output, and an empty event is returned so that the test goes on instead of stopping at an
// absent value.
host::Incoming eventOf(const json& j) {
  std::string error;
  auto e = host::parseEvent(j, error);
  EXPECT_TRUE(e) << j << ": " << error;
  return e.value_or(host::Incoming{});
}

// The state a reply carries, read back.
json stateOf(const host::Reply& reply) {
  // The state is dereferenced without a check, so this is for replies that carry one. The tests
  // count on that for refused and timed-out replies too, not just for delivered ones.
  return json::parse(*reply.state);
}

// Gives back a reference into `window`, so the window must outlive its use: a test that keeps the
// result first stores the window in a local, while a temporary is good only until the end of the
// same expression.
const json& controlNamed(const json& window, std::string_view use) {
  for (const json& c : window["controls"])
    if (c["use"] == use) return c;
  // Static because the function returns a reference, which has to stay valid after the call when
  // no control matches.
  static const json none;
  ADD_FAILURE() << "no control " << use;
  return none;
}

// Polls the published state until it satisfies `wanted`.
template <class Wanted>
json waitForState(const host::WebDisplay& d, Wanted wanted) {
  // A state that already satisfies `wanted` is returned without a sleep. When the time runs out
  // the last state is returned as it is and no failure is recorded, so the caller has to check the
  // result itself.
  const auto until = std::chrono::steady_clock::now() + kPatience;
  json s = d.state();
  while (!wanted(s) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(1ms);
    s = d.state();
  }
  return s;
}

using demoform::FrmDemo;
using demoform::Record;

TEST(WebDisplay, AnEventInGivesTheNewStateOutAndAMessageBoxWaitsForItsAnswer) {
  Record r;
  // The form runs on the thread's own stack of calls and writes to `r` through the reference. `r`
  // is declared first so that it outlives the thread, and is read here only once the procedure has
  // ended.
  host::ProcedureThread thread([&] { FrmDemo(r); });
  host::WebDisplay& d = thread.display();

  json s = d.settled(kPatience);
  ASSERT_EQ(s["windows"].size(), 1u);
  EXPECT_EQ(s["windows"][0]["title"], "Registro de Requisición");
  // "waiting" holds the serial of the window that waits for an event. It is 0 while a message box
  // is up, as checked further down.
  EXPECT_EQ(s["waiting"], 1);
  EXPECT_EQ(s["busy"], false);
  EXPECT_EQ(controlNamed(s["windows"][0], "?RQU:USUARIO")["value"], "E000");

  host::Reply reply = d.post(
      eventOf({{"event", "accept"}, {"control", "?RQUI:Q_SOLICITADA"}, {"value", "7"}}), kPatience);
  EXPECT_TRUE(reply.delivered) << reply.error;
  EXPECT_FALSE(reply.timedOut);
  const json window = stateOf(reply)["windows"][0];
  // The typed "7" comes back as the control shows it, padded to ten characters with two decimals,
  // while the record gets the plain number 7.
  EXPECT_EQ(controlNamed(window, "?RQUI:Q_SOLICITADA")["value"], "      7.00");
  // Focus is given as a control id, not as a name, so the expected control is looked up first.
  // Accepting the quantity has moved the focus on to the button.
  EXPECT_EQ(window["focus"], controlNamed(window, "?OK")["id"]);
  EXPECT_GT(stateOf(reply)["version"], s["version"]);

  reply = d.post(eventOf({{"event", "press"}, {"control", "?OK"}}), kPatience);
  EXPECT_TRUE(reply.delivered) << reply.error;
  const json box = stateOf(reply)["message"];
  ASSERT_TRUE(box.is_object()) << *reply.state;
  // Two plain strings in braces make a JSON array; only a list made up of name and value pairs
  // would become an object.
  EXPECT_EQ(box["lines"], json({"Grabar ?", "Se guardan los cambios"}));
  EXPECT_EQ(box["buttons"], json({"Yes", "No"}));
  EXPECT_EQ(box["default"], "Yes");
  EXPECT_EQ(box["icon"], "Question");
  EXPECT_EQ(stateOf(reply)["waiting"], 0);

  // While the box is up, only an answer it offers goes through.
  reply = d.post(eventOf({{"event", "press"}, {"control", "?OK"}}), kPatience);
  EXPECT_FALSE(reply.delivered);
  EXPECT_EQ(reply.error, "a message box waits for an answer (Yes|No)");
  reply = d.post(eventOf({{"event", "answer"}, {"button", "Cancel"}}), kPatience);
  EXPECT_EQ(reply.error, "the message offers Yes|No");

  // "No" takes the procedure back to the form: the box is gone and window 1 waits again, so the
  // next press of ?OK has to bring up a new box before "Yes" can be answered.
  reply = d.post(eventOf({{"event", "answer"}, {"button", "No"}}), kPatience);
  EXPECT_TRUE(reply.delivered);
  EXPECT_TRUE(stateOf(reply)["message"].is_null());
  EXPECT_EQ(stateOf(reply)["waiting"], 1);

  d.post(eventOf({{"event", "press"}, {"control", "?OK"}}), kPatience);
  reply = d.post(eventOf({{"event", "answer"}, {"button", "Yes"}}), kPatience);
  EXPECT_TRUE(reply.delivered);
  EXPECT_EQ(stateOf(reply)["ended"], true);
  EXPECT_TRUE(stateOf(reply)["windows"].empty());
  EXPECT_TRUE(thread.ended());
  EXPECT_TRUE(r.saved);
  EXPECT_DOUBLE_EQ(r.cantidad, 7);

  // Once the procedure has ended, an event is refused with a reason of its own instead of waiting
  // out the patience.
  reply = d.post(eventOf({{"event", "close"}}), kPatience);
  EXPECT_FALSE(reply.delivered);
  EXPECT_EQ(reply.error, "the procedure has ended");
}

TEST(WebDisplay, ARefusedEventIsAnsweredAtOnceAndTheWindowKeepsWaiting) {
  Record r;
  host::ProcedureThread thread([&] { FrmDemo(r); });
  host::WebDisplay& d = thread.display();
  d.settled(kPatience);

  host::Reply reply =
      d.post(eventOf({{"event", "accept"}, {"control", "?RQUI:Q_SOLICITADA"}, {"value", "abc"}}),
             kPatience);
  EXPECT_FALSE(reply.delivered);
  EXPECT_NE(reply.error.find("does not take \"abc\""), std::string::npos) << reply.error;
  const json window = stateOf(reply)["windows"][0];
  const json& field = controlNamed(window, "?RQUI:Q_SOLICITADA");
  EXPECT_EQ(field["value"], "abc");  // as typed, with the focus still on it
  EXPECT_EQ(window["focus"], field["id"]);
  EXPECT_EQ(stateOf(reply)["waiting"], 1);

  // ?OK does exist in window 1, so it is the window number alone that gets this event refused.
  reply = d.post(eventOf({{"event", "press"}, {"control", "?OK"}, {"window", 3}}), kPatience);
  EXPECT_EQ(reply.error, "the event is for window 3, but window 1 [Registro de Requisición] waits");

  reply = d.post(eventOf({{"event", "close"}, {"window", 1}}), kPatience);
  EXPECT_TRUE(reply.delivered);
  EXPECT_EQ(stateOf(reply)["ended"], true);
  EXPECT_FALSE(r.saved);
}

TEST(WebDisplay, ProgressMovesWhileTheProcedureWorksAndItsCancelIsPolled) {
  // Starts closed and holds the procedure at the end of each step, so the test can see position 25
  // and then 50 without racing against the work. Each release lets exactly one step go on.
  std::binary_semaphore gate(0);
  std::atomic<bool> cancelled = false;
  auto process = [&] {
    double avance = 0;
    rt::Window w("Procesando");
    const ControlId bar = w.add(Control::progress("?Progress", Binding::of(avance)));
    const ControlId cancel = w.add(Control::button("?Progress:Cancel", "Cancelar"));
    rt::display().nextEvent(w);  // OpenWindow: the work starts
    for (int step = 1; step <= 2; ++step) {
      // Steps 1 and 2 give the positions 25 and 50 that the test waits for. The bound variable
      // changes first, then the control is displayed again, then the window is refreshed.
      avance = step * 25;
      w.display(bar);
      rt::display().refresh(w);
      gate.acquire();
    }
    // The polling has a limit so that a lost cancel ends the procedure and fails the check on
    // `cancelled`, instead of keeping the thread alive forever.
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
      const std::optional<rt::Event> e = rt::display().poll(w);
      if (e && e->kind == EventKind::Accepted && e->control == cancel) {
        cancelled = true;
        break;
      }
      std::this_thread::sleep_for(1ms);
    }
    w.close();
  };
  host::ProcedureThread thread(process, nullptr, host::WebDisplay::Options{0ms});
  host::WebDisplay& d = thread.display();
  auto at = [](double position) {
    return [position](const json& s) {
      // The first polls may come before the window is open, so the list is checked for being empty
      // before its first entry is read.
      return s["busy"] == true && !s["windows"].empty() &&
             controlNamed(s["windows"][0], "?Progress")["position"] == position;
    };
  };

  // The condition is applied again to what comes back, since waitForState also returns when its
  // time is up.
  EXPECT_TRUE(at(25)(waitForState(d, at(25)))) << d.state();
  // The procedure is busy: the post times out and its event waits in the queue.
  host::Reply reply = d.post(eventOf({{"event", "press"}, {"control", "?Progress:Cancel"}}), 20ms);
  EXPECT_TRUE(reply.timedOut);
  EXPECT_FALSE(reply.delivered);
  EXPECT_EQ(stateOf(reply)["busy"], true);
  gate.release();
  EXPECT_TRUE(at(50)(waitForState(d, at(50)))) << d.state();
  // This ends the loop of steps. The polling that follows finds the cancel press queued during the
  // first step, so no second post is needed.
  gate.release();

  const json s = waitForState(d, [](const json& s) { return s["ended"] == true; });
  EXPECT_EQ(s["ended"], true);
  EXPECT_TRUE(cancelled);
}

TEST(WebDisplay, OffersTheClipboardAndFilesByTokenAndWaitsOnAStopMessage) {
  // The process id in the name keeps test processes running at the same time from writing to and
  // removing each other's file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("pavrq_offer_" + std::to_string(getpid()) + ".txt");
  // The temporary stream closes at the end of this statement, so the text is on file before the
  // procedure offers it.
  std::ofstream(file) << "proceso\n";
  // These start at the opposite of what is expected, as does `answer`, so the checks pass only if
  // the calls really set them.
  bool opened = false, missingOpened = true;
  rt::StopAnswer answer = rt::StopAnswer::GoOn;
  host::ProcedureThread thread([&] {
    rt::display().setClipboard("SELECT * FROM RQU WHERE RQU.ESTADO = '1'");
    opened = rt::display().openFile(file.string());
    missingOpened = rt::display().openFile((file.string() + ".none"));
    // Blocks the procedure until it is answered, so the settled state below already holds the
    // clipboard and the file offered before it.
    answer = rt::stop("Error grave");
  });
  host::WebDisplay& d = thread.display();

  const json s = d.settled(kPatience);
  EXPECT_EQ(s["stop"], json({{"text", "Error grave"}}));
  EXPECT_EQ(s["clipboard"], "SELECT * FROM RQU WHERE RQU.ESTADO = '1'");
  // Two files were asked for, but the one that does not exist is not offered.
  ASSERT_EQ(s["files"].size(), 1u);
  const std::string token = s["files"][0]["token"];
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(s["files"][0]["name"], file.filename().string());
  EXPECT_EQ(s["files"][0]["mime"], "text/plain; charset=utf-8");
  // The folder never shows; the server finds the file by its token.
  EXPECT_EQ(host::wireText(s).find(file.parent_path().string() + "/"), std::string::npos);
  ASSERT_TRUE(d.files()->find(token));
  EXPECT_EQ(d.files()->find(token)->path, file.string());
  // This has the length of a real token but was never handed out, so it must find nothing.
  EXPECT_FALSE(d.files()->find("0123456789abcdef0123456789abcdef"));

  host::Reply reply = d.post(eventOf({{"event", "answer"}, {"button", "Ok"}}), kPatience);
  EXPECT_EQ(reply.error, "a stop message waits for \"goOn\" or \"end\"");
  reply = d.post(eventOf({{"event", "stop"}, {"answer", "end"}}), kPatience);
  EXPECT_TRUE(reply.delivered);
  EXPECT_EQ(stateOf(reply)["ended"], true);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(missingOpened);
  EXPECT_EQ(answer, rt::StopAnswer::End);
  std::filesystem::remove(file);
}

TEST(WebDisplay, NestedWindowsStackInnermostLastAndOnlyTheInnermostTakesEvents) {
  Record r;
  host::ProcedureThread thread([&] {
    rt::Window w("Requisiciones");
    const ControlId insert = w.add(Control::button("?Insert", "Agregar"));
    while (!w.closed()) {
      const rt::Event e = rt::display().nextEvent(w);
      // FrmDemo runs inside this loop on the same thread, so the list gets no events until the
      // form returns. Closing the form brings control back here, and the list waits again.
      if (e.kind == EventKind::Accepted && e.control == insert) FrmDemo(r);
      if (e.kind == EventKind::CloseWindow) w.close();
    }
  });
  host::WebDisplay& d = thread.display();
  d.settled(kPatience);

  host::Reply reply = d.post(eventOf({{"event", "press"}, {"control", "?Insert"}}), kPatience);
  ASSERT_EQ(stateOf(reply)["windows"].size(), 2u);
  EXPECT_EQ(stateOf(reply)["windows"][1]["title"], "Registro de Requisición");
  // Windows are numbered in the order they open, and "waiting" and the "window" of an event use
  // the same numbers.
  EXPECT_EQ(stateOf(reply)["windows"][1]["serial"], 2);
  EXPECT_EQ(stateOf(reply)["waiting"], 2);

  reply = d.post(eventOf({{"event", "press"}, {"control", "?Insert"}, {"window", 1}}), kPatience);
  EXPECT_FALSE(reply.delivered);
  EXPECT_EQ(reply.error, "the event is for window 1, but window 2 [Registro de Requisición] waits");

  // Typing into the form writes the form's state again, not that of the list behind it, which
  // goes out as it was.
  const json before = stateOf(reply)["windows"];
  const uint64_t written = d.windowsWritten();
  reply = d.post(eventOf({{"event", "accept"}, {"control", "?RQU:USUARIO"}, {"value", "E042"}}),
                 kPatience);
  ASSERT_TRUE(reply.delivered) << reply.error;
  EXPECT_EQ(d.windowsWritten(), written + 1);
  const json after = stateOf(reply)["windows"];
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(controlNamed(after[1], "?RQU:USUARIO")["value"], "E042");

  reply = d.post(eventOf({{"event", "close"}, {"window", 2}}), kPatience);
  ASSERT_EQ(stateOf(reply)["windows"].size(), 1u);
  EXPECT_EQ(stateOf(reply)["waiting"], 1);
  // With no window named, the event goes to whichever one is waiting, now the list.
  reply = d.post(eventOf({{"event", "close"}}), kPatience);
  EXPECT_EQ(stateOf(reply)["ended"], true);
}

TEST(WebDisplay, SeveralProceduresRunAtOnceEachWithItsOwnState) {
  Record first, second;
  host::ProcedureThread one([&] { FrmDemo(first); });
  host::ProcedureThread two([&] { FrmDemo(second); });
  one.display().settled(kPatience);
  two.display().settled(kPatience);
  one.display().post(eventOf({{"event", "accept"}, {"control", "?RQU:USUARIO"}, {"value", "E001"}}),
                     kPatience);
  two.display().post(eventOf({{"event", "accept"}, {"control", "?RQU:USUARIO"}, {"value", "E002"}}),
                     kPatience);
  // Both threads run the same form with the same control names, so a state shared between them
  // would show the same user in both.
  EXPECT_EQ(controlNamed(one.display().state()["windows"][0], "?RQU:USUARIO")["value"], "E001");
  EXPECT_EQ(controlNamed(two.display().state()["windows"][0], "?RQU:USUARIO")["value"], "E002");
}

TEST(WebDisplay, AGivenUpSessionUnwindsByCancelAndClose) {
  rt::Button answered = rt::Button::None;
  bool closedSeen = false;
  {
    host::ProcedureThread thread([&] {
      rt::Window w("Requisiciones");
      rt::display().nextEvent(w);  // OpenWindow
      answered = rt::message("Grabar ?", "", rt::Icon::Question, rt::Button::Yes | rt::Button::No);
      closedSeen = rt::display().nextEvent(w).kind == EventKind::CloseWindow;
    });
    // Waiting for the box makes sure the procedure is inside rt::message when it is given up. The
    // box offers no Cancel, so "No" is the answer it gets, and the next call for an event then
    // returns CloseWindow.
    EXPECT_TRUE(thread.display().settled(kPatience)["message"].is_object());
  }  // leaving the scope gives the procedure up and waits for it
  EXPECT_EQ(answered, rt::Button::No);
  EXPECT_TRUE(closedSeen);
}

TEST(WebDisplay, AnAbortedProcedureEndsWithTheReason) {
  host::ProcedureThread thread([] {
    rt::Window w("Requisiciones");
    rt::display().nextEvent(w);
    // An exception that leaves a plain std::thread would terminate the whole program; here it has
    // to come out as the "failure" text of the final state, with the window gone as the stack
    // unwinds.
    throw std::runtime_error("la tabla RQU no abre");
  });
  const json s = waitForState(thread.display(), [](const json& s) { return s["ended"] == true; });
  EXPECT_EQ(s["failure"], "la tabla RQU no abre");
  EXPECT_TRUE(s["windows"].empty());
}

}  // namespace
