// WorkerSession: what one signed-in user has open in their worker process: the menu frame and
// the procedures started from it, each on a ProcedureThread of its own (several at once; the
// session state lists them as the window list). Every call answers the session state:
//
//   {"user", "name", "company", "site", "warehouse", "companyName", "frame": "Compras",
//    "menu": [...], "threads": [{"id", "entry", "title", ...the thread's sessionState}],
//    "version"}
//
// The identity fields are those the worker set in the GLO: and KEO: variables, read from them
// once they are set, so they show what the procedures see. A thread that ended is listed once
// more, ended (with its failure when it was aborted), and then dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/common/menu.h"
#include "host/web/web_display.h"
#include "host/web/web_display_files.h"
#include "host/web/web_display_thread.h"

namespace host {

class WorkerSession {
 public:
  struct Options {
    // How long opening an entry or posting an event waits for the procedure to wait again
    // before it answers with the procedure busy (the browser then polls).
    std::chrono::milliseconds answerWithin{2000};
    WebDisplay::Options display;
  };

  // An answer for the HTTP side: a status and its body, JSON text.
  struct Answer {
    int status = 200;
    std::string body;
  };

  // `identity` holds the identity fields of the state (sessionVariablesJson); `mayOpen` says
  // which Open entries of the menu the user may run (it is asked once, here).
  WorkerSession(nlohmann::json identity, const std::function<bool(const MenuEntry&)>& mayOpen,
                Options options);
  // Gives up every procedure still running and waits for them to return.
  ~WorkerSession();
  WorkerSession(const WorkerSession&) = delete;
  WorkerSession& operator=(const WorkerSession&) = delete;

  // The session state as JSON text: each thread's state goes in as its display wrote it. Its
  // version goes into `shown` when given.
  std::string state(uint64_t* shown = nullptr);
  // The state once its version is above `since`, or after `wait` (a poll that waits for news).
  std::string stateAfter(uint64_t since, std::chrono::milliseconds wait, uint64_t* shown = nullptr);
  // Starts the entry's procedure on a thread of its own; 404 for an entry that does not exist
  // or opens nothing, 403 for one that is disabled.
  Answer open(std::string_view entryText);
  // {"thread": id, "event": {...}}: the event to that thread. 400 for a malformed request or
  // event, 404 for a thread that is not there. The state carries "reply": {"thread",
  // "delivered", "error", "timedOut"}.
  Answer post(const nlohmann::json& request);
  // The file behind a token one of the procedures offered.
  std::optional<FileOffers::Entry> file(std::string_view token) const;
  // Whether a procedure is working (not waiting for the user).
  bool busy();
  // Gives up every procedure and waits for them (before KILL).
  void endAll();

 private:
  struct Running {
    int id = 0;
    std::string entry, title;
    std::unique_ptr<ProcedureThread> thread;
    bool endShown = false;  // listed once as ended: dropped from the next state
  };

  // The state with `extra` (members, each after a comma) written in at its end.
  std::string stateWith(std::string_view extra, uint64_t* shown = nullptr);
  // Appends the threads' states under the lock; drops those whose end was shown.
  void appendThreadsLocked(std::string& out, uint64_t& versionSum);
  uint64_t version();

  const Options options_;
  // The identity fields, the frame and the menu: the state's first members, written once
  // ("{...", without the closing brace).
  std::string head_;
  std::set<std::string, std::less<>> openable_;  // texts of the entries the user may open
  std::shared_ptr<FileOffers> files_ = std::make_shared<FileOffers>();

  std::mutex mutex_;
  std::map<int, std::shared_ptr<Running>> running_;
  int nextId_ = 1;
  // Versions grow: the last versions of dropped threads and every change of the list count on.
  uint64_t retired_ = 0;
};

}  // namespace host
