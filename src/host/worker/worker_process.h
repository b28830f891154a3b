// The front process's side of a worker: starting `pavrq worker` as a child process, handing it
// its parameters, its socket and its secret on stdin, talking to it over that Unix socket (the
// connections kept open by its WorkerLink), and noticing when it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "host/worker/worker_link.h"

namespace host {

struct WorkerParams {
  std::string connection;  // the database (may hold a password: it goes on stdin only)
  std::string user, company, site, warehouse;
  double idleMinutes = 30;
};

class WorkerProcess {
 public:
  enum class End {
    Running,
    Quit,     // it was asked to quit, or its front went away
    Idle,     // its idle time passed
    Crashed,  // killed by a signal or ended with an unexpected code
  };

  // Starts `binary worker` listening on a Unix socket at `socketPath` (in a folder only this
  // user may enter) and waits, at most `timeout`, until it listens; its link runs on `io`.
  // Nullptr with `error` when it does not start (its own reason when it gave one).
  static std::unique_ptr<WorkerProcess> start(const std::string& binary, const WorkerParams& params,
                                              const std::string& socketPath,
                                              boost::asio::io_context& io,
                                              std::chrono::milliseconds timeout,
                                              std::string& error);
  // Kills a worker that still runs.
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  pid_t pid() const { return pid_; }
  const std::shared_ptr<WorkerLink>& link() const { return link_; }

  // Whether it still runs (it is reaped when it has ended), and how it ended.
  End end();

  // Asks it to quit (it calls KILL), waits at most `grace` for it to end, else kills it. Blocks:
  // never on the event loop.
  void quit(std::chrono::milliseconds grace);

 private:
  WorkerProcess(pid_t pid, int stdinFd, std::shared_ptr<WorkerLink> link);
  End reapLocked(bool wait);
  void killLocked();

  const pid_t pid_;
  int stdinFd_;  // kept open: the worker ends when it closes
  const std::shared_ptr<WorkerLink> link_;
  std::mutex mutex_;
  End end_ = End::Running;
};

// The path of the running binary, which a worker runs as (the same binary).
std::string selfBinary();

}  // namespace host
