// WebDisplay: the Display of one procedure thread driven from the browser.
//
// The procedure runs on its own thread and blocks in waitForUser, message or stop until an
// event comes. An HTTP thread hands the event over with post(), which waits until the
// procedure waits again (or ends, or the timeout passes) and answers the new session state.
// Every state is built on the procedure's thread, at the moment it waits or refreshes, because
// the windows belong to that thread; other threads only ever see the published JSON.
//
//   procedure thread                     HTTP thread
//   nextEvent -> waitForUser: publish    post(accept ?X "E001") -> queued, waits
//     takes the event, applies it  ->    (the procedure works)
//   nextEvent -> waitForUser: publish -> post answers the new state
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/protocol/protocol.h"
#include "host/web/web_display_files.h"
#include "runtime/window/display.h"

namespace host {

class WebDisplay : public rt::Display {
 public:
  struct Options {
    // refresh() publishes at most this often, so that long work does not spend its time
    // building states nobody has asked for yet.
    std::chrono::milliseconds refreshEvery{50};
  };

  explicit WebDisplay(std::shared_ptr<FileOffers> files = nullptr);
  WebDisplay(std::shared_ptr<FileOffers> files, Options options);

  // ---- For the HTTP side; any thread -----------------------------------------------------

  // The last state published, as JSON text, with what the worker reads of it without reading
  // the text. Copying one copies a pointer; the text is written once and never changes.
  struct Snapshot {
    std::shared_ptr<const std::string> text;
    uint64_t version = 0;
    bool busy = true;
    bool ended = false;
  };

  // Hands an event to the procedure and answers once the procedure waits again. An event the
  // procedure refuses (see applyToWindow) is answered at once with the reason. On a timeout the
  // event stays queued and is delivered when the procedure next waits; the state then shows
  // the procedure busy.
  Reply post(const Incoming& event, std::chrono::milliseconds timeout);
  // The last state published (a poll: progress bars move in it during long work).
  Snapshot snapshot() const;
  // Waits until the procedure waits for the user or has ended, at most `timeout`.
  Snapshot settledSnapshot(std::chrono::milliseconds timeout) const;
  // The same read back as JSON, for those who look into it.
  nlohmann::json state() const;
  nlohmann::json settled(std::chrono::milliseconds timeout) const;
  // How many times a window's state has been written: a window that did not change since the
  // last publish is not written again.
  uint64_t windowsWritten() const { return windowsWritten_.load(); }
  bool ended() const;
  // The user went away: from now on every wait closes the window, every message box is
  // cancelled and every stop message goes on, so the procedure unwinds by its normal paths.
  void abandon();
  // Where the files the procedure opens are registered, for the server to serve them.
  const std::shared_ptr<FileOffers>& files() const { return files_; }

  // ---- For the procedure's thread --------------------------------------------------------

  // The procedure returned (`failure` says why when it was aborted).
  void procedureEnded(const std::string& failure = "");

  rt::Button message(const rt::MessageBox& box) override;
  rt::StopAnswer stop(std::string_view text) override;
  void setClipboard(std::string text) override;
  // Offers the file to the browser under a token; false when there is no such file.
  bool openFile(std::string_view path) override;
  void windowOpened(rt::Window& window) override;
  void windowClosed(rt::Window& window) override;
  void refresh(rt::Window& window) override;
  // A press of one of this window's buttons waiting in the queue (a process's Cancel); any
  // other event stays queued for the next wait.
  std::optional<rt::Event> poll(rt::Window& window) override;

 protected:
  rt::Event waitForUser(rt::Window& window) override;

 private:
  enum class Phase { Working, WaitingEvent, WaitingMessage, WaitingStop, Ended };
  struct Ticket {
    uint64_t number = 0;
    Incoming event;
  };

  // The text of a window of the thread by serial: the one written last when the window has not
  // changed since (its fingerprint did not move), else written anew.
  struct WindowText {
    uint64_t fingerprint = 0;
    std::string text;
    bool complete = false;  // false: an image had no token yet; written again next time
  };

  // Procedure side: builds the state of what the procedure shows now and shares it.
  void publish(Phase phase, const std::string& failure = "");
  // Procedure side: the text of one open window, written only when it changed.
  const std::string& windowText(const SessionView::OpenWindow& open);
  // Procedure side: the next event, blocking; nullopt once the session is abandoned.
  std::optional<Ticket> take();
  // Procedure side: the outcome of a ticket ("" = delivered); the procedure is now in `phase`.
  void settle(uint64_t ticket, const std::string& error, Phase phase);
  // "" when the event is for `window` or names no window.
  std::string checkSerial(const Incoming& event, const rt::Window& window) const;
  int serialOf(const rt::Window* window) const;
  // Image controls show their file by a token; the path stays here. nullopt: no such file.
  std::optional<std::string> imageToken(const std::string& path);

  std::shared_ptr<FileOffers> files_;
  Options options_;

  // Owned by the procedure's thread.
  std::vector<SessionView::OpenWindow> open_;  // innermost last
  int nextSerial_ = 1;
  rt::Window* waiting_ = nullptr;
  const rt::MessageBox* box_ = nullptr;
  const std::string* stopText_ = nullptr;
  std::string clipboardText_;
  std::vector<OfferedFile> offered_;
  std::map<std::string, std::string> imageTokens_;  // image control file -> its token
  uint64_t version_ = 0;
  std::chrono::steady_clock::time_point lastRefresh_{};
  std::map<int, WindowText> windowTexts_;  // of the open windows, by serial
  std::string windowsText_ = "[]";         // the windows of the last state published
  SessionView lastView_;                   // its other parts (no pointers), to mark it busy
  std::atomic<uint64_t> windowsWritten_{0};

  // Shared, under mutex_.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Phase phase_ = Phase::Working;
  Snapshot published_;
  std::deque<Ticket> inbox_;
  uint64_t nextTicket_ = 1;
  // Posts waiting for their outcome: none yet, "" delivered, else why not.
  std::map<uint64_t, std::optional<std::string>> outcomes_;
  bool abandoned_ = false;
};

}  // namespace host
