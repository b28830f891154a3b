/*
 * Keeps the procedures one user has running and writes their combined state as JSON text. The
 * identity and menu are rendered once at construction, and each answer appends the threads' own
 * texts and a version to them. Opening an entry starts a thread, posting hands an event to one,
 * and both then answer with the state. The mutex guards the map of threads and the counters, and
 * is not held while a procedure is waited for, so other requests can go on. The version is a sum
 * built to grow, which lets a poll wait for a higher one.
 */
#include "host/worker/worker_session.h"

#include <limits>
#include <thread>
#include <vector>

#include "host/protocol/json_numbers.h"
#include "host/protocol/protocol.h"
#include "host/protocol/state_text.h"

namespace host {

namespace {

using nlohmann::json;

std::string errorBody(const std::string& text) {
  return wireText(json{{"error", text}});
}

// Walks submenus to any depth and keys the result by the entry's text, the same key open() looks
// up; entries that share a text therefore share the permission.
void collectOpenable(const std::vector<MenuEntry>& entries,
                     const std::function<bool(const MenuEntry&)>& mayOpen,
                     std::set<std::string, std::less<>>& out) {
  for (const MenuEntry& e : entries) {
    if (e.action == MenuAction::Submenu) collectOpenable(e.entries, mayOpen, out);
    if (e.action == MenuAction::Open && mayOpen(e)) out.insert(e.text);
  }
}

}  // namespace

WorkerSession::WorkerSession(json identity, const std::function<bool(const MenuEntry&)>& mayOpen,
                             Options options)
    : options_(options) {
  // Must come before menuJson(), whose callback reads this set. Nothing changes it later, so
  // open() reads it without the lock.
  collectOpenable(frameMenu(), mayOpen, openable_);
  json head = std::move(identity);
  head["frame"] = kFrameTitle;
  head["menu"] = menuJson([this](const MenuEntry& e) { return openable_.count(e.text) > 0; });
  head_ = wireText(head);
  head_.pop_back();  // the closing brace: the threads and the version follow
}

WorkerSession::~WorkerSession() {
  endAll();
}

void WorkerSession::endAll() {
  std::map<int, std::shared_ptr<Running>> ending;
  {
    std::lock_guard lock(mutex_);
    // Emptying the map under the lock makes a second call, such as the destructor's after
    // runWorker's, find nothing to do.
    ending.swap(running_);
  }
  // Each procedure is given up first, so that they all unwind at once, then waited for.
  for (auto& [id, r] : ending) r->thread->display().abandon();
  // Drops this map's hold on each Running. A post() in progress would keep its own beyond this,
  // which is why runWorker joins the server first.
  ending.clear();
}

void WorkerSession::appendThreadsLocked(std::string& out, uint64_t& versionSum) {
  out += '[';
  bool first = true;
  versionSum = 0;
  for (auto it = running_.begin(); it != running_.end();) {
    Running& r = *it->second;
    const WebDisplay::Snapshot s = r.thread->display().snapshot();
    if (r.endShown) {
      // Keeps the total rising when a thread leaves the list. With retired_ at 1 and the thread at
      // version 5 the state showed 6; now retired_ becomes 1 + 5 + 1 = 7 and the sum loses the 5,
      // so it shows 7.
      retired_ += s.version + 1;
      it = running_.erase(it);
      continue;
    }
    if (s.ended) r.endShown = true;
    versionSum += s.version;
    if (!first) out += ',';
    first = false;
    // This brace is closed by the last character of the display's own text.
    out += "{\"entry\":";
    appendJsonString(out, r.entry);
    out += ",\"id\":";
    out += std::to_string(r.id);
    out += ",\"title\":";
    appendJsonString(out, r.title);
    out += ',';
    out.append(*s.text, 1);  // the thread's own members, after its opening brace
    ++it;
  }
  out += ']';
}

std::string WorkerSession::stateWith(std::string_view extra, uint64_t* shown) {
  std::string out;
  out.reserve(head_.size() + 16384);
  out += head_;
  out += ",\"threads\":";
  std::lock_guard lock(mutex_);
  uint64_t sum = 0;
  appendThreadsLocked(out, sum);
  out += ",\"version\":";
  // Read after the threads are appended, since dropping one raises retired_.
  out += std::to_string(retired_ + sum);
  if (shown) *shown = retired_ + sum;
  out += extra;
  out += '}';
  return out;
}

std::string WorkerSession::state(uint64_t* shown) {
  return stateWith({}, shown);
}

// The same sum as in the state, but it drops nothing and marks no end as shown, so a waiting poll
// does not use up a thread's one appearance as ended.
uint64_t WorkerSession::version() {
  std::lock_guard lock(mutex_);
  uint64_t sum = retired_;
  for (const auto& [id, r] : running_) sum += r->thread->display().snapshot().version;
  return sum;
}

std::string WorkerSession::stateAfter(uint64_t since, std::chrono::milliseconds wait,
                                      uint64_t* shown) {
  using namespace std::chrono_literals;
  const auto until = std::chrono::steady_clock::now() + wait;
  // The lock is taken only for each look, every 20 ms. A `since` above the current version just
  // waits out the full time and gets the state as it is.
  while (version() <= since && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  return state(shown);
}

WorkerSession::Answer WorkerSession::open(std::string_view entryText) {
  const MenuEntry* entry = findMenuEntry(entryText);
  if (!entry || entry->action != MenuAction::Open)
    return {404, errorBody("No hay una opción \"" + std::string(entryText) + "\" en el menú")};
  std::optional<EntryRun> run;
  if (openable_.count(entry->text)) run = entryRun(*entry);
  if (!run) return {403, errorBody("La opción \"" + entry->text + "\" no está disponible")};

  auto r = std::make_shared<Running>();
  r->entry = entry->text;
  r->title = run->title;
  {
    std::lock_guard lock(mutex_);
    r->id = nextId_++;
    ++retired_;  // the list changed
    // Created and listed under one lock, so no state can meet a Running without its thread.
    r->thread = std::make_unique<ProcedureThread>(run->run, files_, options_.display);
    running_.emplace(r->id, r);
  }
  // Waits outside the lock for the procedure to settle. The snapshot is discarded because state()
  // takes new ones.
  r->thread->display().settledSnapshot(options_.answerWithin);
  return {200, state()};
}

WorkerSession::Answer WorkerSession::post(const json& request) {
  const std::optional<int64_t> thread =
      request.is_object() && request.contains("thread")
          ? wholeNumber(request["thread"], 1, std::numeric_limits<int>::max())
          : std::nullopt;
  if (!thread || !request.contains("event") || !request["event"].is_object())
    return {400, errorBody("Se espera {\"thread\": número, \"event\": {...}}")};
  const int id = static_cast<int>(*thread);
  std::string error;
  const std::optional<Incoming> event = parseEvent(request["event"], error);
  if (!event) return {400, errorBody(error)};

  // A shared hold: another request may drop the thread from the map while this one waits for the
  // reply.
  std::shared_ptr<Running> r;
  {
    std::lock_guard lock(mutex_);
    if (const auto it = running_.find(id); it != running_.end()) r = it->second;
  }
  if (!r) return {404, errorBody("La ventana " + std::to_string(id) + " ya no está abierta")};
  const Reply reply = r->thread->display().post(*event, options_.answerWithin);
  const json outcome = {{"thread", id},
                        {"delivered", reply.delivered},
                        {"error", reply.error},
                        {"timedOut", reply.timedOut}};
  return {200, stateWith(",\"reply\":" + wireText(outcome))};
}

std::optional<FileOffers::Entry> WorkerSession::file(std::string_view token) const {
  return files_->find(token);
}

bool WorkerSession::busy() {
  std::lock_guard lock(mutex_);
  for (const auto& [id, r] : running_) {
    const WebDisplay::Snapshot s = r->thread->display().snapshot();
    // A thread that has ended does not count, whatever its busy flag says, so it cannot hold off
    // the worker's idle end.
    if (s.busy && !s.ended) return true;
  }
  return false;
}

}  // namespace host
