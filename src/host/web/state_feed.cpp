/*
 * Passes a worker's state on to the WebSockets and waiting polls of one session. The public
 * methods post their work to a strand, where Impl keeps its sockets, waiters and latest state
 * without a lock; only the two atomic counters are used from outside it. watch() asks the worker,
 * onAnswer() stores and publishes a changed state, and a timer leads back to watch() until nobody
 * listens. A new subscriber or poll starts that cycle again, and end() stops it for good.
 */
#include "host/web/state_feed.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include "host/protocol/state_text.h"

namespace host {

namespace net = boost::asio;
// Cuts the text before its last '}' and continues the object from there: {"a":1} becomes
// {"a":1,"started":true,"csrf":...}, while {} gets no comma before "started".
std::string stateForBrowser(std::string_view state, const std::string& csrf) {
  while (!state.empty() && state.back() != '}') state.remove_suffix(1);
  // Text without any '}' has been trimmed to nothing and counts as an empty object.
  if (state.empty()) state = "{}";
  state.remove_suffix(1);
  std::string out;
  out.reserve(state.size() + csrf.size() + 32);
  out += state;
  // A later member of the same name wins when the page reads it: these are the front's own.
  if (state.find_first_not_of(" \t\r\n{") != std::string_view::npos) out += ',';
  out += "\"started\":true,\"csrf\":";
  appendJsonString(out, csrf);
  out += '}';
  return out;
}

namespace {

struct Socket {
  std::weak_ptr<PushSink> sink;
  std::string csrf;
};

struct Waiter {
  uint64_t since = 0;
  StateFeed::Answer answer;
  std::shared_ptr<net::steady_timer> timer;
};

}  // namespace

struct StateFeed::Impl : std::enable_shared_from_this<StateFeed::Impl> {
  Impl(net::io_context& io, std::shared_ptr<WorkerLink> l, std::function<void()> lost)
      : strand(net::make_strand(io)), pace(strand), link(std::move(l)), lost(std::move(lost)) {}

  void subscribe(std::shared_ptr<PushSink> sink, std::string csrf) {
    if (ended) return sink->close();
    if (have) sink->push(stateForBrowser(state, csrf));
    sockets.push_back({sink, std::move(csrf)});
    count = static_cast<int>(sockets.size());
    watch();
  }

  void waitAfter(uint64_t since, std::chrono::milliseconds wait, Answer answer) {
    if (ended) return answer(nullptr);
    if (have && version > since) return answer(&state);
    auto timer = std::make_shared<net::steady_timer>(strand);
    timer->expires_after(wait);
    waiters.push_back({since, std::move(answer), timer});
    // The handler keeps this iterator, which stays valid while other waiters come and go because
    // waiters is a list.
    auto it = std::prev(waiters.end());
    timer->async_wait([self = shared_from_this(), it](boost::system::error_code ec) {
      if (ec) return;  // answered already
      Waiter w = std::move(*it);
      self->waiters.erase(it);
      // After the full wait the poll gets the latest state even if it is not newer than `since`,
      // or nullptr if the worker has not given one yet.
      w.answer(self->have ? &self->state : nullptr);
    });
    watch();
  }

  // Also drops the sockets that have closed, so `count` falls only here and in end().
  bool wanted() {
    std::erase_if(sockets, [](const Socket& s) {
      const std::shared_ptr<PushSink> sink = s.sink.lock();
      return !sink || !sink->open();
    });
    count = static_cast<int>(sockets.size());
    return !ended && (!sockets.empty() || !waiters.empty());
  }

  void watch() {
    // `watching` keeps it to one request at a time, however many subscribers and polls call this.
    if (watching || !wanted()) return;
    watching = true;
    WorkerCall call;
    // With version 7 in hand it asks /state?since=7; before the first state there is no version to
    // name.
    call.target = have ? "/state?since=" + std::to_string(version) : "/state";
    call.timeout = std::chrono::seconds(10);
    link->watch(std::move(call), [self = shared_from_this()](WorkerAnswer a) {
      // The answer is handled on the strand, since onAnswer() changes state that is used there
      // without a lock.
      net::post(self->strand, [self, a = std::move(a)] { self->onAnswer(a); });
    });
  }

  void onAnswer(const WorkerAnswer& a) {
    watching = false;
    if (ended) return;
    if (!a.reached) {
      // A worker that died is ended by the front's sweep, which ends the feed too; until then,
      // and for a worker only slow to answer, it is asked again in a while.
      if (lost) lost();
      pace.expires_after(std::chrono::seconds(1));
      pace.async_wait([self = shared_from_this()](boost::system::error_code ec) {
        if (!ec) self->watch();
      });
      return;
    }
    // A version that differs is taken even if it is lower; publish() still answers only the polls
    // whose `since` is below it.
    if (a.status == 200 && a.stateVersion && (!have || *a.stateVersion != version)) {
      have = true;
      version = *a.stateVersion;
      state = a.body;
      publish();
    }
    // Again once the pace allows (at once it would only repeat a busy worker's every step).
    pace.expires_after(kPace);
    pace.async_wait([self = shared_from_this()](boost::system::error_code ec) {
      if (!ec) self->watch();
    });
  }

  void publish() {
    for (const Socket& s : sockets)
      if (const std::shared_ptr<PushSink> sink = s.sink.lock())
        sink->push(stateForBrowser(state, s.csrf));
    for (auto it = waiters.begin(); it != waiters.end();) {
      if (version <= it->since) {
        ++it;
        continue;
      }
      Waiter w = std::move(*it);
      it = waiters.erase(it);
      w.timer->cancel();
      w.answer(&state);
    }
  }

  void end() {
    if (ended) return;
    ended = true;
    pace.cancel();
    for (const Socket& s : sockets)
      if (const std::shared_ptr<PushSink> sink = s.sink.lock()) sink->close();
    sockets.clear();
    count = 0;
    // Taken out of the member first, so the loop runs over a list that no other handler can reach.
    std::list<Waiter> waiting;
    waiting.swap(waiters);
    for (Waiter& w : waiting) {
      w.timer->cancel();
      w.answer(nullptr);
    }
  }

  net::strand<net::io_context::executor_type> strand;
  net::steady_timer pace;
  const std::shared_ptr<WorkerLink> link;
  const std::function<void()> lost;
  std::vector<Socket> sockets;
  std::list<Waiter> waiters;
  std::atomic<int> count{0};
  std::atomic<size_t> waiting{0};
  std::string state;  // the worker's text
  uint64_t version = 0;
  bool have = false, watching = false, ended = false;
};

StateFeed::StateFeed(net::io_context& io, std::shared_ptr<WorkerLink> link,
                     std::function<void()> lost)
    : impl_(std::make_shared<Impl>(io, std::move(link), std::move(lost))) {}

void StateFeed::subscribe(std::shared_ptr<PushSink> sink, std::string csrf) {
  net::post(impl_->strand,
            [impl = impl_, sink = std::move(sink), csrf = std::move(csrf)]() mutable {
              impl->subscribe(std::move(sink), std::move(csrf));
            });
}

bool StateFeed::waitAfter(uint64_t since, std::chrono::milliseconds wait, Answer answer) {
  // Counted here, so that a flood is refused before anything is queued for it.
  if (impl_->waiting.fetch_add(1) >= kWaiting) {
    // fetch_add returns the count before the addition: the 256th poll sees 255 and stays, the
    // 257th sees 256 and undoes its own addition.
    impl_->waiting.fetch_sub(1);
    return false;
  }
  net::post(impl_->strand, [impl = impl_, since, wait, answer = std::move(answer)]() mutable {
    impl->waitAfter(since, wait, [impl, answer = std::move(answer)](const std::string* s) {
      // The place is given back before the answer runs, so a new poll made from the answer can use
      // it.
      impl->waiting.fetch_sub(1);
      answer(s);
    });
  });
  return true;
}

bool StateFeed::listened() const {
  // May lag behind: a socket that has closed still counts until wanted() next runs on the strand.
  return impl_->count.load() > 0;
}

void StateFeed::end() {
  net::post(impl_->strand, [impl = impl_] { impl->end(); });
}

}  // namespace host
