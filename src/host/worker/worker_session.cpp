#include "host/worker/worker_session.h"

#include <limits>
#include <thread>
#include <vector>

#include "host/protocol/json_numbers.h"
#include "host/protocol/protocol.h"

namespace host {

namespace {

using nlohmann::json;

json errorBody(const std::string& text) {
  return {{"error", text}};
}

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
    : identity_(std::move(identity)), options_(options) {
  collectOpenable(frameMenu(), mayOpen, openable_);
  menu_ = menuJson([this](const MenuEntry& e) { return openable_.count(e.text) > 0; });
}

WorkerSession::~WorkerSession() {
  endAll();
}

void WorkerSession::endAll() {
  std::map<int, std::shared_ptr<Running>> ending;
  {
    std::lock_guard lock(mutex_);
    ending.swap(running_);
  }
  // Each procedure is given up first, so that they all unwind at once, then waited for.
  for (auto& [id, r] : ending) r->thread->display().abandon();
  ending.clear();
}

json WorkerSession::threadsLocked(uint64_t& versionSum) {
  json threads = json::array();
  versionSum = 0;
  for (auto it = running_.begin(); it != running_.end();) {
    Running& r = *it->second;
    json s = r.thread->display().state();
    const uint64_t v = s.value("version", uint64_t{0});
    if (r.endShown) {
      retired_ += v + 1;
      it = running_.erase(it);
      continue;
    }
    if (s.value("ended", false)) r.endShown = true;
    versionSum += v;
    s["id"] = r.id;
    s["entry"] = r.entry;
    s["title"] = r.title;
    threads.push_back(std::move(s));
    ++it;
  }
  return threads;
}

json WorkerSession::state() {
  json s = identity_;
  s["frame"] = kFrameTitle;
  s["menu"] = menu_;
  std::lock_guard lock(mutex_);
  uint64_t sum = 0;
  s["threads"] = threadsLocked(sum);
  s["version"] = retired_ + sum;
  return s;
}

uint64_t WorkerSession::version() {
  std::lock_guard lock(mutex_);
  uint64_t sum = retired_;
  for (const auto& [id, r] : running_)
    sum += r->thread->display().state().value("version", uint64_t{0});
  return sum;
}

json WorkerSession::stateAfter(uint64_t since, std::chrono::milliseconds wait) {
  using namespace std::chrono_literals;
  const auto until = std::chrono::steady_clock::now() + wait;
  while (version() <= since && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  return state();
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
    r->thread = std::make_unique<ProcedureThread>(run->run, files_, options_.display);
    running_.emplace(r->id, r);
  }
  r->thread->display().settled(options_.answerWithin);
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

  std::shared_ptr<Running> r;
  {
    std::lock_guard lock(mutex_);
    if (const auto it = running_.find(id); it != running_.end()) r = it->second;
  }
  if (!r) return {404, errorBody("La ventana " + std::to_string(id) + " ya no está abierta")};
  const Reply reply = r->thread->display().post(*event, options_.answerWithin);
  json s = state();
  s["reply"] = {{"thread", id},
                {"delivered", reply.delivered},
                {"error", reply.error},
                {"timedOut", reply.timedOut}};
  return {200, std::move(s)};
}

std::optional<FileOffers::Entry> WorkerSession::file(std::string_view token) const {
  return files_->find(token);
}

bool WorkerSession::busy() {
  std::lock_guard lock(mutex_);
  for (const auto& [id, r] : running_) {
    const json s = r->thread->display().state();
    if (s.value("busy", false) && !s.value("ended", false)) return true;
  }
  return false;
}

}  // namespace host
