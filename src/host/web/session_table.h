// The front process's sessions. A browser holds a cookie token; each token belongs to one
// signed-in user and has its own CSRF token. All tokens of one user share that user's session:
// one worker process at one workplace, so a second tab (or a second sign-in) of the same user
// works in the same session.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/web/sign_in.h"
#include "host/web/state_feed.h"
#include "host/worker/worker_process.h"

namespace host {

struct UserSession {
  using Clock = std::chrono::steady_clock;

  const std::string user;
  std::string name;
  std::vector<Workplace> workplaces;

  std::mutex starting;  // held while the worker starts: one start per user at a time

  // Under `mutex`.
  std::mutex mutex;
  std::shared_ptr<WorkerProcess> worker;  // null before the start
  std::shared_ptr<StateFeed> feed;        // the session's news for its pages, with the worker
  Workplace at;                           // where the worker works
  bool holdsSlot = false;                 // the worker counts against the cap
  // How the worker ended, once it has: the next request of the user is told, then the session
  // goes.
  std::optional<WorkerProcess::End> ended;
  Clock::time_point lastActivity = Clock::now();

  explicit UserSession(std::string userName) : user(std::move(userName)) {}
  void touch() {
    std::lock_guard lock(mutex);
    lastActivity = Clock::now();
  }
};

class SessionTable {
 public:
  struct Token {
    std::string cookie, csrf;
  };
  struct Found {
    std::shared_ptr<UserSession> session;
    std::string csrf;
  };

  // A new cookie for a user who signed in; it joins the user's session when there is one whose
  // worker has not ended.
  Token signIn(const SignedIn& who);
  // The user's current session, or null.
  std::shared_ptr<UserSession> ofUser(const std::string& user);
  // The session of a cookie; nullopt for a token not handed out or gone.
  std::optional<Found> find(const std::string& cookie);
  // Forgets the session and every cookie of its user. The worker is the caller's to end.
  void remove(const std::shared_ptr<UserSession>& session);
  std::vector<std::shared_ptr<UserSession>> all();

  // Worker slots: a start takes one before it begins, and gives it back when it fails or the
  // worker ends. False when all `max` are taken.
  bool takeWorkerSlot(int max);
  void releaseWorkerSlot();
  int workersInUse();

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<UserSession>> byUser_;
  std::map<std::string, Found> byCookie_;
  int workerSlots_ = 0;
};

}  // namespace host
