// The front process's side of a worker: starting `pavrq worker` as a child process, handing it
// its parameters and secret on stdin, talking to it over loopback, and noticing when it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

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

  // What the worker answered; `reached` is false when it could not be reached at all.
  struct Answer {
    bool reached = false;
    int status = 0;
    std::string body, contentType, disposition;
  };

  // Starts `binary worker` and waits, at most `timeout`, for the port it listens on. Nullptr
  // with `error` when it does not start (its own reason when it gave one).
  static std::unique_ptr<WorkerProcess> start(const std::string& binary, const WorkerParams& params,
                                              std::chrono::milliseconds timeout,
                                              std::string& error);
  // Kills a worker that still runs.
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess&) = delete;
  WorkerProcess& operator=(const WorkerProcess&) = delete;

  pid_t pid() const { return pid_; }
  int port() const { return port_; }

  // Whether it still runs (it is reaped when it has ended), and how it ended.
  End end();

  // One request to the worker (`method` "GET" or "POST", JSON body for POST).
  Answer request(const std::string& method, const std::string& path, const std::string& body,
                 std::chrono::milliseconds timeout);

  // Asks it to quit (it calls KILL), waits at most `grace` for it to end, else kills it.
  void quit(std::chrono::milliseconds grace);

 private:
  WorkerProcess(pid_t pid, int stdinFd, int port, std::string secret);
  End reapLocked(bool wait);
  void killLocked();

  const pid_t pid_;
  int stdinFd_;  // kept open: the worker ends when it closes
  const int port_;
  const std::string secret_;
  std::mutex mutex_;
  End end_ = End::Running;
};

// The path of the running binary, which a worker runs as (the same binary).
std::string selfBinary();

}  // namespace host
