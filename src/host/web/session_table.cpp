#include "host/web/session_table.h"

#include "host/web/password.h"

namespace host {

SessionTable::Token SessionTable::signIn(const SignedIn& who) {
  Token t{randomHex(32), randomHex(32)};
  std::lock_guard lock(mutex_);
  std::shared_ptr<UserSession>& session = byUser_[who.user];
  // A session whose worker has ended stays for the cookies that have not been told yet; the
  // new sign-in gets a session of its own.
  bool ended = false;
  if (session) {
    std::lock_guard sessionLock(session->mutex);
    ended = session->ended.has_value();
  }
  if (!session || ended) session = std::make_shared<UserSession>(who.user);
  {
    std::lock_guard sessionLock(session->mutex);
    session->name = who.name;
    session->workplaces = who.workplaces;
    session->lastActivity = UserSession::Clock::now();
  }
  byCookie_[t.cookie] = Found{session, t.csrf};
  return t;
}

std::shared_ptr<UserSession> SessionTable::ofUser(const std::string& user) {
  std::lock_guard lock(mutex_);
  const auto it = byUser_.find(user);
  return it == byUser_.end() ? nullptr : it->second;
}

std::optional<SessionTable::Found> SessionTable::find(const std::string& cookie) {
  if (cookie.empty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  // A map lookup by the token compares it early-out; the token is 256 random bits, so what a
  // timing could tell about a prefix gives nothing to go on.
  const auto it = byCookie_.find(cookie);
  if (it == byCookie_.end()) return std::nullopt;
  return it->second;
}

void SessionTable::remove(const std::shared_ptr<UserSession>& session) {
  std::lock_guard lock(mutex_);
  if (const auto it = byUser_.find(session->user); it != byUser_.end() && it->second == session)
    byUser_.erase(it);
  std::erase_if(byCookie_, [&](const auto& kv) { return kv.second.session == session; });
}

std::vector<std::shared_ptr<UserSession>> SessionTable::all() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<UserSession>> out;
  for (const auto& [user, s] : byUser_) out.push_back(s);
  return out;
}

bool SessionTable::takeWorkerSlot(int max) {
  std::lock_guard lock(mutex_);
  if (workerSlots_ >= max) return false;
  ++workerSlots_;
  return true;
}

void SessionTable::releaseWorkerSlot() {
  std::lock_guard lock(mutex_);
  if (workerSlots_ > 0) --workerSlots_;
}

int SessionTable::workersInUse() {
  std::lock_guard lock(mutex_);
  return workerSlots_;
}

}  // namespace host
