// The news of one session for its browsers. While a browser listens (a WebSocket, or a poll
// that waits with ?since=) the feed keeps one long poll open to the worker on a connection of
// its own, and each newer session state it gets goes to every WebSocket of the session and
// answers every poll waiting for it. Nobody listening, nothing is asked of the worker. Polls
// wait on a timer, not on a thread; their number is bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/web/front_listener.h"
#include "host/worker/worker_link.h"

namespace boost::asio {
class io_context;
}

namespace host {

// The session state as one browser gets it: the worker's text (a JSON object) with "started"
// and that browser's CSRF token written in at its end (a page loaded again gets the token back
// this way; only the same origin can read it). Nothing of the state is read or written again.
std::string stateForBrowser(std::string_view state, const std::string& csrf);

class StateFeed : public std::enable_shared_from_this<StateFeed> {
 public:
  static constexpr size_t kWaiting = 256;  // polls waiting at once
  // The least time between two states pushed: a procedure that reports progress without pause
  // is shown at this pace.
  static constexpr std::chrono::milliseconds kPace{50};

  // `lost` is called (on the event loop) when the worker cannot be reached any more.
  StateFeed(boost::asio::io_context& io, std::shared_ptr<WorkerLink> link,
            std::function<void()> lost);

  // A WebSocket of a browser with its CSRF token: it gets the state now and each newer one.
  void subscribe(std::shared_ptr<PushSink> sink, std::string csrf);
  // A poll: `answer` gets the first state newer than `since` (the worker's text), else the
  // latest after `wait`, or nullptr when the session ends first. False (nothing kept) when too
  // many polls wait.
  using Answer = std::function<void(const std::string* state)>;
  bool waitAfter(uint64_t since, std::chrono::milliseconds wait, Answer answer);
  // Whether a WebSocket of the session is open.
  bool listened() const;
  // The session ended: every WebSocket is closed, every waiting poll answered with nullptr.
  void end();

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace host
