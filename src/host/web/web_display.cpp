/*
 * Lets a procedure that blocks on its user talk to HTTP requests on other threads. post() queues
 * an event under a ticket and waits; on the procedure's side waitForUser(), message(), stop() and
 * poll() take it, try it, and settle() reports the outcome back. Each wait first publishes the
 * session as finished text, so snapshots only copy a shared pointer. mutex_ guards the inbox,
 * outcomes, phase and published snapshot, and changed_ signals changes to them; the open windows
 * and the pointers to what is being shown belong to the procedure's side.
 */
#include "host/web/web_display.h"

#include <algorithm>

#include "host/protocol/protocol_apply.h"
#include "host/protocol/state_text.h"
#include "runtime/window/control.h"

namespace host {

WebDisplay::WebDisplay(std::shared_ptr<FileOffers> files)
    : WebDisplay(std::move(files), Options{}) {}

WebDisplay::WebDisplay(std::shared_ptr<FileOffers> files, Options options)
    : files_(files ? std::move(files) : std::make_shared<FileOffers>()), options_(options) {
  // A first text exists before anything is published, because state() and settled() dereference it
  // without a check; it says busy, as no wait has begun.
  lastView_.busy = true;
  published_.text = std::make_shared<const std::string>(sessionText(lastView_, windowsText_));
}

// ---- HTTP side -------------------------------------------------------------------------------

Reply WebDisplay::post(const Incoming& event, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  Reply reply;
  if (phase_ == Phase::Ended || abandoned_) {
    reply.error = phase_ == Phase::Ended ? "the procedure has ended" : "the session was given up";
    reply.state = published_.text;
    return reply;
  }
  const uint64_t ticket = nextTicket_++;
  inbox_.push_back(Ticket{ticket, event});
  // An outcome has three forms: nullopt while nobody has answered, an empty string for an event
  // that was taken, and any other text for the reason of a refusal.
  outcomes_[ticket] = std::nullopt;
  changed_.notify_all();
  // Done when the procedure refused the event, or took it and waits again, or ended.
  const bool settledInTime = changed_.wait_for(lock, timeout, [&] {
    if (phase_ == Phase::Ended) return true;
    const std::optional<std::string>& outcome = outcomes_[ticket];
    // A refusal returns at once. An accepted event keeps the request waiting until the procedure
    // leaves Working, so that the reply shows what the event led to.
    return outcome && (!outcome->empty() || phase_ != Phase::Working);
  });
  const std::optional<std::string> outcome = outcomes_[ticket];
  // On a timeout the event itself stays queued and may still be taken later; only its outcome has
  // no reader any more.
  outcomes_.erase(ticket);
  if (outcome) {
    reply.delivered = outcome->empty();
    reply.error = *outcome;
  } else if (phase_ == Phase::Ended) {
    reply.error = "the procedure ended before it took the event";
  }
  // Both can hold at once: an event taken by a procedure that then works past the timeout gives
  // delivered and timedOut.
  reply.timedOut = !settledInTime;
  reply.state = published_.text;
  return reply;
}

WebDisplay::Snapshot WebDisplay::snapshot() const {
  std::lock_guard lock(mutex_);
  return published_;
}

WebDisplay::Snapshot WebDisplay::settledSnapshot(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, timeout, [&] { return phase_ != Phase::Working; });
  // After a timeout this is the latest state all the same, still marked busy.
  return published_;
}

nlohmann::json WebDisplay::state() const {
  return nlohmann::json::parse(*snapshot().text);
}

nlohmann::json WebDisplay::settled(std::chrono::milliseconds timeout) const {
  return nlohmann::json::parse(*settledSnapshot(timeout).text);
}

bool WebDisplay::ended() const {
  std::lock_guard lock(mutex_);
  return phase_ == Phase::Ended;
}

void WebDisplay::abandon() {
  std::lock_guard lock(mutex_);
  // Wakes a procedure blocked in take(). Posts already waiting are not released by this alone:
  // they go on until an outcome, the end of the procedure or their timeout.
  abandoned_ = true;
  changed_.notify_all();
}

// ---- Procedure side: sharing the state ---------------------------------------------------------

void WebDisplay::publish(Phase phase, const std::string& failure) {
  SessionView view;
  // The phase decides which of the three kinds of wait the view shows; the others stay empty even
  // if their pointers are set.
  view.waiting = phase == Phase::WaitingEvent ? serialOf(waiting_) : 0;
  view.message = phase == Phase::WaitingMessage ? box_ : nullptr;
  view.stop = phase == Phase::WaitingStop ? stopText_ : nullptr;
  view.clipboard = clipboardText_;
  view.files = offered_;
  view.busy = phase == Phase::Working;
  view.ended = phase == Phase::Ended;
  view.failure = failure;
  view.version = ++version_;
  std::string windows = "[";
  for (const SessionView::OpenWindow& o : open_) {
    if (windows.size() > 1) windows += ',';
    windows += windowText(o);
  }
  windows += ']';
  // Forgets the cached texts of windows that are no longer open; serials are not reused, so an
  // entry cannot pass to another window.
  std::erase_if(windowTexts_, [&](const auto& entry) {
    return std::none_of(open_.begin(), open_.end(),
                        [&](const SessionView::OpenWindow& o) { return o.serial == entry.first; });
  });
  auto text = std::make_shared<const std::string>(sessionText(view, windows));
  windowsText_ = std::move(windows);
  lastView_ = std::move(view);
  lastView_.message = nullptr;  // only this call may look at the box and the stop text
  lastView_.stop = nullptr;
  // The text was built before locking, so readers wait only for the swap. Snapshot and phase
  // change under one lock, so whoever wakes on the new phase also finds its state.
  std::lock_guard lock(mutex_);
  published_ = Snapshot{std::move(text), lastView_.version, lastView_.busy, lastView_.ended};
  phase_ = phase;
  changed_.notify_all();
}

const std::string& WebDisplay::windowText(const SessionView::OpenWindow& open) {
  WindowText& t = windowTexts_[open.serial];
  const uint64_t fingerprint = windowFingerprint(*open.window);
  // An unchanged fingerprint is not enough: a text that could not be completed last time is
  // written again at each publish.
  if (t.complete && t.fingerprint == fingerprint) return t.text;
  const ImageTokens tokens = [this](const std::string& path) { return imageToken(path); };
  t.text.clear();
  t.complete = appendWindowText(t.text, *open.window, open.serial, &tokens);
  t.fingerprint = fingerprint;
  ++windowsWritten_;
  return t.text;
}

std::optional<std::string> WebDisplay::imageToken(const std::string& path) {
  auto it = imageTokens_.find(path);
  if (it == imageTokens_.end()) {
    const std::optional<OfferedFile> offered = files_->offer(path);
    // A failed offer is not remembered, so the next writing of the window tries again; a token
    // once given is kept for its path.
    if (!offered) return std::nullopt;
    it = imageTokens_.emplace(path, offered->token).first;
  }
  return it->second;
}

std::optional<WebDisplay::Ticket> WebDisplay::take() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return abandoned_ || !inbox_.empty(); });
  // Checked before the inbox, so events still queued are left untaken once the session is given
  // up.
  if (abandoned_) return std::nullopt;
  Ticket t = std::move(inbox_.front());
  inbox_.pop_front();
  return t;
}

void WebDisplay::settle(uint64_t ticket, const std::string& error, Phase phase) {
  std::lock_guard lock(mutex_);
  const auto it = outcomes_.find(ticket);
  if (it != outcomes_.end()) it->second = error;  // a post that timed out no longer listens
  // Only the step from a wait back to work publishes here. When poll() settles, the phase is
  // already Working and just the outcome changes.
  if (phase_ != phase && phase == Phase::Working) {
    // The procedure goes back to work: the state keeps what it showed, marked busy, until the
    // next wait or refresh publishes anew.
    lastView_.busy = true;
    lastView_.waiting = 0;
    // A new version, so that readers who ask for something newer than the waiting state learn that
    // the procedure is busy.
    lastView_.version = ++version_;
    published_ = Snapshot{std::make_shared<const std::string>(sessionText(lastView_, windowsText_)),
                          lastView_.version, true, lastView_.ended};
  }
  phase_ = phase;
  changed_.notify_all();
}

int WebDisplay::serialOf(const rt::Window* window) const {
  for (const SessionView::OpenWindow& o : open_)
    if (o.window == window) return o.serial;
  return 0;
}

std::string WebDisplay::checkSerial(const Incoming& event, const rt::Window& window) const {
  // An event that names no window is accepted for whichever one is asking; a late click for window
  // 3 while window 4 waits is refused.
  if (!event.window) return "";
  const int waiting = serialOf(&window);
  if (*event.window == waiting) return "";
  return "the event is for window " + std::to_string(*event.window) + ", but window " +
         std::to_string(waiting) + " [" + window.title() + "] waits";
}

// ---- Procedure side: waits -------------------------------------------------------------------

rt::Event WebDisplay::waitForUser(rt::Window& w) {
  waiting_ = &w;
  publish(Phase::WaitingEvent);
  for (;;) {
    std::optional<Ticket> t = take();
    if (!t) {
      waiting_ = nullptr;
      // Once abandoned, each further wait gets the same answer at once, so a procedure that closes
      // on it can find its way out.
      return rt::Event::of(rt::EventKind::CloseWindow);
    }
    std::string error = checkSerial(t->event, w);
    Applied applied;
    if (error.empty()) {
      applied = applyToWindow(w, t->event);
      error = applied.error;
    }
    if (!error.empty() || applied.events.empty()) {
      // Comes before settle(), because settle() wakes the post, whose reply carries whatever is
      // published at that moment.
      publish(Phase::WaitingEvent);  // a refused value still shows as typed, the focus stays
      settle(t->number, error.empty() ? "the event changed nothing" : error, Phase::WaitingEvent);
      continue;
    }
    // One incoming event can yield several: the first is returned and the others are queued on the
    // window in their order, so of three, two are posted.
    for (size_t i = 1; i < applied.events.size(); ++i) w.post(applied.events[i]);
    waiting_ = nullptr;
    settle(t->number, "", Phase::Working);
    return applied.events.front();
  }
}

// Lets a working procedure notice a button press without blocking. Only the front of the inbox is
// looked at, so a press queued behind a typed value stays there until a wait has taken the value.
std::optional<rt::Event> WebDisplay::poll(rt::Window& w) {
  Ticket t;
  {
    std::lock_guard lock(mutex_);
    if (abandoned_) return rt::Event::of(rt::EventKind::CloseWindow);
    if (inbox_.empty()) return std::nullopt;
    const Incoming& next = inbox_.front().event;
    // Returning before the pop leaves the event queued for the next wait.
    if (next.kind != IncomingKind::Press) return std::nullopt;
    const rt::Control* c = next.control.byId() ? w.get(next.control.id) : w.find(next.control.use);
    if (!c || c->kind != rt::ControlKind::Button) return std::nullopt;
    t = std::move(inbox_.front());
    inbox_.pop_front();
  }
  std::string error = checkSerial(t.event, w);
  Applied applied;
  if (error.empty()) {
    applied = applyToWindow(w, t.event);
    error = applied.error;
  }
  if (!error.empty()) {
    settle(t.number, error, Phase::Working);
    return std::nullopt;
  }
  settle(t.number, "", Phase::Working);
  return applied.events.front();
}

rt::Button WebDisplay::message(const rt::MessageBox& box) {
  {
    std::lock_guard lock(mutex_);
    // Checked before publishing, so an abandoned session does not show a box that nobody will
    // answer.
    if (abandoned_) return rt::cancelAnswer(box);
  }
  // Points to the caller's box, which is sure to exist only during this call, so it is cleared on
  // each way out.
  box_ = &box;
  publish(Phase::WaitingMessage);
  for (;;) {
    std::optional<Ticket> t = take();
    if (!t) {
      box_ = nullptr;
      return rt::cancelAnswer(box);
    }
    std::string error;
    if (t->event.kind != IncomingKind::Answer)
      error = "a message box waits for an answer (" + rt::buttonsName(box.buttons) + ")";
    else if (!rt::has(box.buttons, t->event.button))
      error = "the message offers " + rt::buttonsName(box.buttons);
    if (!error.empty()) {
      // Nothing is published for a refused answer, since the box and the windows are as they were.
      settle(t->number, error, Phase::WaitingMessage);
      continue;
    }
    box_ = nullptr;
    settle(t->number, "", Phase::Working);
    return t->event.button;
  }
}

rt::StopAnswer WebDisplay::stop(std::string_view text) {
  {
    std::lock_guard lock(mutex_);
    if (abandoned_) return rt::StopAnswer::GoOn;
  }
  // The view holds a pointer to a string, so the text is copied into one that lives as long as the
  // wait.
  const std::string shown(text);
  stopText_ = &shown;
  publish(Phase::WaitingStop);
  for (;;) {
    std::optional<Ticket> t = take();
    if (!t) {
      stopText_ = nullptr;
      return rt::StopAnswer::GoOn;
    }
    if (t->event.kind != IncomingKind::Stop) {
      settle(t->number, "a stop message waits for \"goOn\" or \"end\"", Phase::WaitingStop);
      continue;
    }
    stopText_ = nullptr;
    settle(t->number, "", Phase::Working);
    return t->event.stop;
  }
}

// ---- Procedure side: what it shows besides waiting ----------------------------------------------

void WebDisplay::setClipboard(std::string text) {
  // Copied first, because the next line moves `text` away.
  clipboardText_ = text;
  Display::setClipboard(std::move(text));
  publish(Phase::Working);
}

bool WebDisplay::openFile(std::string_view path) {
  std::optional<OfferedFile> offered = files_->offer(path);
  if (!offered) return false;
  // The offer stays in the list, so later states name the file as well.
  offered_.push_back(std::move(*offered));
  publish(Phase::Working);
  return true;
}

void WebDisplay::windowOpened(rt::Window& window) {
  // Nothing is published yet: the window appears with the next wait or refresh.
  open_.push_back({nextSerial_++, &window});
}

void WebDisplay::windowClosed(rt::Window& window) {
  // Must run while the window still exists: open_ holds plain pointers, and publish() reads the
  // windows through them.
  std::erase_if(open_, [&](const SessionView::OpenWindow& o) { return o.window == &window; });
  if (waiting_ == &window) waiting_ = nullptr;
}

void WebDisplay::refresh(rt::Window&) {
  const auto now = std::chrono::steady_clock::now();
  // A refresh that comes too early is dropped, not postponed; its changes show with the next
  // publish.
  if (now - lastRefresh_ < options_.refreshEvery) return;
  lastRefresh_ = now;
  publish(Phase::Working);
}

void WebDisplay::procedureEnded(const std::string& failure) {
  waiting_ = nullptr;
  box_ = nullptr;
  stopText_ = nullptr;
  publish(Phase::Ended, failure);
  std::lock_guard lock(mutex_);
  // Events nobody took are dropped. No new ones can follow, since post() turns requests away once
  // the phase is Ended.
  inbox_.clear();
}

}  // namespace host
