/*
 * Plays a script over one or more sessions, each a thread that works through the items the calling
 * thread queues for it. play() gives an item to the current session, waits a bounded time for it
 * to park, then collects transcript lines and outcomes; only the calling thread writes to the
 * output. A session parks between procedures, in take(), or inside one, when the display asks
 * feed() for steps. Inbox, flags, outbox and outcome are shared under one mutex, with one
 * condition variable for both directions.
 */
#include "host/play/play.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

#include "gxdata/globals.h"
#include "host/play/play_script.h"
#include "host/protocol/protocol.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"

namespace host {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the runner waits for a session to wait again after a line: when the next line turns
// to another session (or waits), a session still working after this is left working (it may be
// waiting for a lock the other one holds) and its transcript follows when it next waits.
constexpr milliseconds kTurnWait{1000};
// The bound when the script stays with the session. Running out of it is no failure in itself: the
// runner goes on, and a later collect picks up what the session wrote.
constexpr milliseconds kLineWait{60000};

void emit(std::ostream& out, const json& line) {
  out << wireText(line) << '\n';
}

struct Outcome {
  int code = kPlayPassed;
  int line = 0;
  std::string failure;
  bool passed() const { return code == kPlayPassed; }
};

// One session of a script: a thread that plays the lines handed to it, in order.
class Session {
 public:
  Session(std::string name, const PlayHost& host, const PlayOptions& options,
          std::optional<PlaySession> signIn, int line)
      : name_(std::move(name)),
        host_(host),
        options_(options),
        signIn_(std::move(signIn)),
        signInLine_(line) {
    thread_ = std::thread([this] { main(); });
  }
  // The stop must come first, as a parked thread would otherwise never wake and the join would
  // hang.
  ~Session() {
    stop();
    join();
  }

  const std::string& name() const { return name_; }

  // ---- The runner's side --------------------------------------------------------------------

  void give(const PlayItem& item) {
    std::lock_guard lock(mutex_);
    // Only the address is queued, so the item must stay in place until the session has ended.
    // play() hands out elements of a vector it does not change.
    inbox_.push_back(&item);
    changed_.notify_all();
  }
  // Waits until the session waits for its next line (or has ended), at most `bound`.
  bool settle(milliseconds bound) {
    std::unique_lock lock(mutex_);
    // parked_ alone is not enough: after give() it stays true until the session's thread wakes,
    // and the inbox that still holds the item tells this stale state from a new wait.
    return changed_.wait_for(lock, bound, [&] { return (parked_ && inbox_.empty()) || ended_; });
  }
  // Until a window with this title waits for input; false after `bound`, with what waits.
  bool waitForWindow(const std::string& title, milliseconds bound, std::string& waiting) {
    std::unique_lock lock(mutex_);
    // An ended or failed session also wakes the runner, so it does not sit out the whole bound.
    // The title is compared again below to tell these cases from a match.
    const bool seen = changed_.wait_for(lock, bound, [&] {
      return (parked_ && inbox_.empty() && waitingTitle_ == title) || ended_ || !outcome_.passed();
    });
    waiting = waitingTitle_;
    return seen && waitingTitle_ == title;
  }
  std::vector<json> drain() {
    std::lock_guard lock(mutex_);
    std::vector<json> out;
    // The swap leaves the outbox empty, so a line is handed out once.
    out.swap(outbox_);
    return out;
  }
  Outcome outcome() {
    std::lock_guard lock(mutex_);
    return outcome_;
  }
  json answer() {
    std::lock_guard lock(mutex_);
    return answer_;
  }
  json dump() {
    std::lock_guard lock(mutex_);
    // The state at the failure if one was taken, else the last one seen while parked; null when
    // neither was kept.
    return dump_.is_null() ? lastState_ : dump_;
  }
  // Items already queued are still played, because take() and feed() look at the inbox before
  // closed_.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  // Ends the session even with items queued, as take() and feed() look at stopped_ first. A
  // procedure at work is not interrupted; it is told at its next feed().
  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  // ---- The session's own thread --------------------------------------------------------------

  void main() {
    bool signedIn = true;
    if (signIn_) {
      const std::string why = host_.openSession(*signIn_);
      if (!why.empty()) {
        // After a refused sign-in the loop is skipped and the thread ends, with the failure put to
        // the session's line.
        signedIn = false;
        setOutcome(kPlayBadScript, signInLine_, "line " + std::to_string(signInLine_) + ": " + why);
      }
    }
    const PlayItem* item = nullptr;
    while (signedIn && take(item)) {
      switch (item->kind) {
        case PlayItem::Kind::Run:
          if (item->args)
            callCheck(*item);
          else
            runProcedure(*item);
          break;
        case PlayItem::Kind::Steps:
          afterReturn(*item);
          break;
        case PlayItem::Kind::Sql:
          readRow(*item);
          break;
        default:
          break;
      }
    }
    // Reached after a refused sign-in as well as after the loop, so settle() and waitForWindow()
    // do not wait for a thread that is done.
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  }

  void enter() {
    if (host_.enter) host_.enter(name_);
  }

  // The next line for the session, when no procedure runs; false once the script is done.
  bool take(const PlayItem*& item) {
    std::unique_lock lock(mutex_);
    for (;;) {
      // Once the session has failed, items still queued are left unplayed.
      if (stopped_ || !outcome_.passed()) return false;
      if (!inbox_.empty()) {
        item = inbox_.front();
        inbox_.pop_front();
        return true;
      }
      if (closed_) return false;
      park(lock, rt::Moment{});
    }
  }

  // Called with mutex_ held; the wait releases it so that the runner can look and queue. On
  // waking, parked_ is cleared under the same lock in which the caller then looks at the inbox, so
  // the runner cannot take the old wait for a new one.
  void park(std::unique_lock<std::mutex>& lock, const rt::Moment& at) {
    parked_ = true;
    // With a box or a stop at this moment the title is left empty, so waitForWindow() does not
    // match until the window itself waits.
    waitingTitle_ = at.window && !at.box && !at.stop ? at.window->title() : "";
    if (options_.dump && at.window) lastState_ = momentState(at);
    changed_.notify_all();
    changed_.wait(lock, [&] { return stopped_ || closed_ || !inbox_.empty(); });
    parked_ = false;
    waitingTitle_.clear();
  }

  // Called by the display when it wants more steps. Without `wait` an empty inbox answers Later at
  // once; with it the session parks until an item, a close or a stop arrives.
  rt::ScriptDisplay::Fed feed(std::vector<rt::Step>& more, bool wait, const rt::Moment& at) {
    using Fed = rt::ScriptDisplay::Fed;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stopped_) return Fed::Stop;
      if (!inbox_.empty()) {
        const PlayItem* item = inbox_.front();
        // The item stays in the inbox: the procedure has to return first, then take() picks it up.
        // Until then it also keeps settle() from reporting the session as waiting.
        if (item->kind != PlayItem::Kind::Steps) return Fed::NoMore;  // the next run's
        inbox_.pop_front();
        more = stepsOf(*item);
        // The host's code is called without mutex_, so the runner can still reach the session
        // meanwhile.
        lock.unlock();
        enter();
        return Fed::Steps;
      }
      if (!wait) return Fed::Later;
      if (closed_) return Fed::NoMore;
      park(lock, at);
    }
  }

  // The steps of a line, numbered to it; a show line prints the moment it is reached at.
  std::vector<rt::Step> stepsOf(const PlayItem& item) {
    // A copy, because show steps get their callback here and the script's items are const.
    std::vector<rt::Step> steps = item.steps;
    for (rt::Step& s : steps) {
      stepLines_.push_back(item.line);
      if (s.kind == rt::StepKind::Observe) {
        const int line = item.line;
        // Runs only when the display reaches the step, and locks mutex_ itself, so it must not be
        // called with the mutex held. feed() has released it before the steps go back.
        s.observe = [this, line](const rt::Moment& at) {
          std::lock_guard lock(mutex_);
          outbox_.push_back(tagged({{"line", line}, {"show", momentState(at)}}));
        };
      }
    }
    return steps;
  }

  json tagged(json j) const {
    if (name_ != kMainSession) j["session"] = name_;
    return j;
  }

  void seen(const std::string& line) {
    std::lock_guard lock(mutex_);
    outbox_.push_back(tagged({{"seen", line}}));
  }

  void setOutcome(int code, int line, std::string failure) {
    std::lock_guard lock(mutex_);
    // The first failure stands; later ones are dropped.
    if (!outcome_.passed()) return;
    outcome_ = Outcome{code, line, std::move(failure)};
    changed_.notify_all();
  }

  void newDisplay(const PlayItem& run) {
    std::lock_guard lock(mutex_);
    display_ = std::make_unique<rt::ScriptDisplay>();
    display_->onLog([this](const std::string& line) { seen(line); });
    // Step numbers index this display's steps only, so lines left from the one before would give
    // wrong places.
    stepLines_.clear();
    run_ = &run;
  }

  void runProcedure(const PlayItem& item) {
    newDisplay(item);
    rt::ScriptDisplay& display = *display_;
    display.setStrictRefusals(true);
    display.setFeed([this](std::vector<rt::Step>& more, bool wait, const rt::Moment& at) {
      return feed(more, wait, at);
    });
    display.onFailure([this](const rt::Moment& at) {
      if (!options_.dump) return;
      std::lock_guard lock(mutex_);
      // Turned into JSON at once, as dump() is asked for only after the thread has ended.
      dump_ = momentState(at);
    });
    bool ran = false;
    std::string aborted;
    enter();
    // Process-wide and read as the window opens, as the menu entries hand it over.
    if (!item.mode.empty()) GLO::VARIABLEALFA = item.mode;
    {
      rt::ScopedDisplay use(display);
      try {
        // A negative request code is passed as 0, no request.
        ran = host_.run(item.target, std::max(0, requestCode(item.request)));
      } catch (const std::exception& e) {
        // A procedure that throws was found, so it counts as run and is reported as aborted, not
        // as a missing entry.
        ran = true;
        aborted = e.what();
      }
    }
    // The inner scope has already taken the display out of use, also after an exception.
    display.finish();
    const std::string at = "line " + std::to_string(item.line);
    if (!ran) {
      const std::string what = item.call ? "there is no export " : "there is no menu entry ";
      setOutcome(kPlayBadScript, item.line, at + ": " + what + "\"" + item.target + "\"");
    } else if (!aborted.empty()) {
      setOutcome(kPlayFailed, item.line, at + ": the procedure was aborted: " + aborted);
    } else {
      checkDisplay();
    }
  }

  // ScriptDisplay numbers the steps of its own run ("step 3 (press ?OK) in [...]: ...", "step 3
  // never reached: ..."); a script's reader wants the line instead. A failure that names no
  // step (the script ran out while the procedure still waits) belongs to the open or call.
  void checkDisplay() {
    // A display that did not pass but gives no failure text sets no outcome.
    if (display_->passed() || display_->failure().empty()) return;
    const std::string& failure = display_->failure();
    const std::string prefix = "step ";
    if (failure.rfind(prefix, 0) == 0) {
      size_t end = prefix.size();
      while (end < failure.size() && std::isdigit(static_cast<unsigned char>(failure[end]))) ++end;
      if (end > prefix.size()) {
        const size_t step = std::stoul(failure.substr(prefix.size(), end - prefix.size()));
        if (step >= 1 && step <= stepLines_.size()) {
          const int line = stepLines_[step - 1];
          return setOutcome(kPlayFailed, line,
                            "line " + std::to_string(line) + failure.substr(end));
        }
      }
    }
    setOutcome(kPlayFailed, run_->line,
               "line " + std::to_string(run_->line) + " (" + (run_->call ? "call " : "open ") +
                   run_->target + "): " + failure);
  }

  // Lines after the procedure returned: the clipboard and the file opened can still be checked.
  void afterReturn(const PlayItem& item) {
    // There is no display before the first run or after a check. The new one takes this item as
    // its run, so a failure without a step number is put to this line.
    if (!display_) newDisplay(item);
    // After a run, stepsOf() adds to that run's stepLines_ and does not start over.
    display_->checkAfterReturn(stepsOf(item));
    checkDisplay();
  }

  void callCheck(const PlayItem& item) {
    // Steps that follow a check must not be held against the display of an earlier procedure.
    display_.reset();
    enter();
    json answer;
    // This text stands when the host has no check function; a host that has one can replace it
    // with its own reason.
    std::string error = "there is no check \"" + item.target + "\"";
    if (host_.check && host_.check(item.target, *item.args, answer, error)) {
      std::lock_guard lock(mutex_);
      answer_ = answer;
      outbox_.push_back(tagged({{"line", item.line}, {"returns", answer}}));
      return;
    }
    setOutcome(kPlayBadScript, item.line, "line " + std::to_string(item.line) + ": " + error);
  }

  void readRow(const PlayItem& item) {
    enter();
    const std::string why =
        host_.readRow ? host_.readRow(item.text, item.table) : "this host reads no rows";
    if (!why.empty())
      setOutcome(kPlayFailed, item.line, "line " + std::to_string(item.line) + ": " + why);
  }

  const std::string name_;
  const PlayHost& host_;
  const PlayOptions& options_;
  const std::optional<PlaySession> signIn_;
  const int signInLine_;

  // The session's thread only.
  std::unique_ptr<rt::ScriptDisplay> display_;
  const PlayItem* run_ = nullptr;
  std::vector<int> stepLines_;  // the line each step of the run comes from

  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<const PlayItem*> inbox_;
  std::vector<json> outbox_;
  // The session's thread sets parked_ and ended_, the runner closed_ and stopped_. Only parked_ is
  // ever cleared again.
  bool parked_ = false, closed_ = false, stopped_ = false, ended_ = false;
  std::string waitingTitle_;  // the window that waits for input while parked ("" none)
  Outcome outcome_;
  // Null until a check has answered, and null equals no expected value in sameAnswer().
  json answer_;
  json dump_, lastState_;

  std::thread thread_;  // last: starts when everything else is there
};

int finish(std::ostream& out, const char* result, int line, const std::string& failure, int code) {
  json j = {{"result", result}};
  if (line > 0) j["line"] = line;
  if (!failure.empty()) j["failure"] = failure;
  emit(out, j);
  return code;
}

int finish(std::ostream& out, const Outcome& o) {
  return finish(out, o.code == kPlayBadScript ? "bad script" : "failed", o.line, o.failure, o.code);
}

// Numbers match within 1e-9, so 1 equals 1.0. Texts match without their trailing blanks, so "AB  "
// equals "AB" but " AB" does not. A number never equals a text.
bool sameAnswer(const json& want, const json& got) {
  if (want.is_number() && got.is_number())
    return std::fabs(want.get<double>() - got.get<double>()) < 1e-9;
  if (want.is_string() && got.is_string()) {
    std::string a = want.get<std::string>(), b = got.get<std::string>();
    while (!a.empty() && a.back() == ' ') a.pop_back();
    while (!b.empty() && b.back() == ' ') b.pop_back();
    return a == b;
  }
  return false;
}

// 10000 ms reads "10 s", 1500 ms reads "1500 ms".
std::string duration(milliseconds ms) {
  return ms.count() % 1000 == 0 ? std::to_string(ms.count() / 1000) + " s"
                                : std::to_string(ms.count()) + " ms";
}

bool turnsAway(const PlayItem& next) {
  return next.kind == PlayItem::Kind::Session || next.kind == PlayItem::Kind::WaitMs ||
         next.kind == PlayItem::Kind::WaitWindow;
}

}  // namespace

int play(std::istream& in, const PlayHost& host, std::ostream& out, const PlayOptions& options) {
  std::string error;
  const std::optional<PlayScript> script = readPlayScript(in, error);
  if (!script) {
    // The reader's error begins with the line it names ("line 4: ...", "line 4 column 9: ...").
    int line = 0;
    if (error.rfind("line ", 0) == 0) line = std::atoi(error.c_str() + 5);
    return finish(out, "bad script", line, error, kPlayBadScript);
  }

  std::map<std::string, std::unique_ptr<Session>> sessions;
  // The map owns the sessions; this keeps the order they were opened in, which collect() follows.
  std::vector<Session*> order;
  auto open = [&](const std::string& name, std::optional<PlaySession> signIn, int line) {
    auto s = std::make_unique<Session>(name, host, options, std::move(signIn), line);
    order.push_back(s.get());
    return (sessions[name] = std::move(s)).get();
  };
  Session* current = open(kMainSession, std::nullopt, 0);
  auto tag = [&](json j) {
    if (current->name() != kMainSession) j["session"] = current->name();
    return j;
  };
  Outcome result;
  Session* failing = nullptr;
  // Transcript lines are written before outcomes are looked at, so what led to a failure precedes
  // its result. If several sessions have failed, the one opened first is reported.
  auto collect = [&] {
    for (Session* s : order)
      for (const json& line : s->drain()) emit(out, line);
    for (Session* s : order) {
      if (Outcome o = s->outcome(); !o.passed() && result.passed()) {
        result = o;
        failing = s;
      }
    }
  };

  const std::vector<PlayItem>& items = script->items;
  for (size_t i = 0; i < items.size() && result.passed(); ++i) {
    const PlayItem& item = items[i];
    // Looks one item ahead: before a session or wait line the bound is 1 s, otherwise, and for the
    // last item, 60 s.
    const milliseconds bound =
        i + 1 < items.size() && turnsAway(items[i + 1]) ? kTurnWait : kLineWait;
    const std::string at = "line " + std::to_string(item.line);
    switch (item.kind) {
      case PlayItem::Kind::Session:
        // A known name only switches to that session; the user and workplace on the line are not
        // looked at again.
        if (const auto it = sessions.find(item.session); it != sessions.end()) {
          current = it->second.get();
        } else if (!host.openSession) {
          result = {kPlayBadScript, item.line,
                    at + ": this host runs no sessions but the main one"};
        } else {
          current =
              open(item.session,
                   PlaySession{item.session, item.user, item.company, item.site, item.warehouse},
                   item.line);
          // Gives the sign-in time to end, so that collect() below can report a refusal before
          // further lines are played.
          current->settle(kLineWait);
        }
        break;
      case PlayItem::Kind::Run:
        // Written before the item is given, so it precedes what the run logs.
        emit(out, tag({{"line", item.line}, {item.call ? "call" : "open", item.target}}));
        current->give(item);
        current->settle(bound);
        break;
      case PlayItem::Kind::Steps:
        current->give(item);
        current->settle(bound);
        break;
      case PlayItem::Kind::Sql:
        emit(out, tag({{"line", item.line}, {"sql", item.text}, {"table", item.table}}));
        current->give(item);
        current->settle(bound);
        break;
      case PlayItem::Kind::Returns: {
        // The check runs on the session's thread, so its answer is read only after this wait.
        // Collecting first lets a failed check be reported as itself, before any answer is
        // compared.
        current->settle(kLineWait);
        collect();
        if (!result.passed()) break;
        const json answer = current->answer();
        if (!sameAnswer(item.value, answer))
          result = {kPlayFailed, item.line,
                    at + ": expected the check to answer " + item.value.dump() + ", it answered " +
                        answer.dump()};
        failing = current;
        break;
      }
      case PlayItem::Kind::WaitMs:
        std::this_thread::sleep_for(milliseconds(item.ms));
        break;
      case PlayItem::Kind::WaitWindow: {
        std::string waiting;
        if (!current->waitForWindow(item.text, options.windowWait, waiting)) {
          // A failure of a session explains the missing window better, so it is collected first
          // and takes precedence.
          collect();
          if (result.passed()) {
            result = {kPlayFailed, item.line,
                      at + ": no window \"" + item.text + "\" waited for input within " +
                          duration(options.windowWait) +
                          (waiting.empty() ? "" : " (\"" + waiting + "\" waits)")};
            failing = current;
          }
        }
        break;
      }
    }
    collect();
  }

  if (result.passed()) {
    // The script is done: each session's procedure that still waits fails for want of steps.
    for (Session* s : order) {
      // Sessions are closed one at a time, so their last lines come out in opening order. The
      // first failure leaves the rest to be stopped below.
      s->close();
      s->join();
      collect();
      if (!result.passed()) break;
    }
  }
  if (!result.passed()) {
    // All are told to stop before any is joined, since one may be waiting for a lock that another
    // holds.
    for (Session* s : order) s->stop();
    for (Session* s : order) s->join();
    // Ending the threads can add lines, so the failing session is drained once more; those of the
    // others are left out.
    if (failing)
      for (const json& line : failing->drain()) emit(out, line);
    if (options.dump && failing) emit(out, {{"dump", failing->dump()}});
    return finish(out, result);
  }
  return finish(out, "passed", 0, "", kPlayPassed);
}

int play(std::istream& in, const RunProcedure& run, std::ostream& out) {
  PlayHost host;
  // The reference to `run` holds because play() joins its sessions before it returns. The request
  // is dropped, and the functions left empty make check, row and session lines fail with their own
  // messages.
  host.run = [&run](const std::string& target, int) { return run(target); };
  return play(in, host, out);
}

}  // namespace host
