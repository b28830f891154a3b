/*
 * Starts a child process that runs the same program in its worker mode, proves it is up, and later
 * tells how it ended. The start passes one JSON line down the child's stdin and waits for one line
 * back on its stdout; on success the stdin end and the process id move into the returned object,
 * otherwise the child is killed and reaped before the error is returned. From then on the recorded
 * end state, guarded by the mutex, decides whether the process id may still be waited for or
 * signalled. Methods with Locked in their name expect that mutex to be held.
 */
#include "host/worker/worker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "host/web/password.h"
#include "host/worker/worker.h"

extern char** environ;

namespace host {

namespace {

using namespace std::chrono_literals;

// Owns both ends, so each early return in start() closes what is still open; -1 marks an end that
// is closed or handed over.
struct Pipe {
  int read = -1, write = -1;
  bool open() {
    int fds[2];
    // O_CLOEXEC is set as the pipe is made, leaving no moment in which a process spawned by
    // another thread could inherit it.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  // Resets the number as well, since the destructor closes again and the system may have given the
  // same number to another file by then.
  static void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  ~Pipe() {
    closeFd(read);
    closeFd(write);
  }
};

// A pipe may take only part of the text, so the loop goes on from `done`; an interrupted write is
// simply tried again.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The first line the worker writes, waiting at most until `deadline`.
bool readFirstLine(int fd, std::chrono::steady_clock::time_point deadline, std::string& line) {
  line.clear();
  for (;;) {
    // Worked out anew on each pass, so that interruptions and partial lines do not stretch the
    // wait. Less than one millisecond left rounds down to 0 and counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    line.append(buffer, static_cast<size_t>(n));
    if (const size_t end = line.find('\n'); end != std::string::npos) {
      line.resize(end);
      return true;
    }
    // Bounds the memory taken by output that never brings a line end.
    if (line.size() > 65536) return false;
  }
}

// Maps a waitpid status to an End. Any exit code not named here, and death by a signal, counts as
// Crashed.
WorkerProcess::End endOf(int status) {
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case kWorkerQuit:
      case kWorkerFrontGone:
        return WorkerProcess::End::Quit;
      case kWorkerIdle:
        return WorkerProcess::End::Idle;
      default:
        return WorkerProcess::End::Crashed;
    }
  }
  return WorkerProcess::End::Crashed;
}

}  // namespace

std::string selfBinary() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

std::unique_ptr<WorkerProcess> WorkerProcess::start(
    const std::string& binary, const WorkerParams& params, const std::string& socketPath,
    boost::asio::io_context& io, std::chrono::milliseconds timeout, std::string& error) {
  Pipe toWorker, fromWorker;
  if (!toWorker.open() || !fromWorker.open()) {
    error = "no pipes for the worker";
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toWorker.read, 0);
  posix_spawn_file_actions_adddup2(&actions, fromWorker.write, 1);
  // Nothing else of the front (its listening socket, other workers' pipes) reaches the worker.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // A group of its own, so that a Ctrl-C meant for the front does not kill the sessions
  // before the front ends them; the signals the front handles itself start at their defaults.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // Group 0 means a new group whose id is the child's own pid.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  sigemptyset(&defaults);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);

  char* argv[] = {const_cast<char*>(binary.c_str()), const_cast<char*>("worker"), nullptr};
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, hence the test against 0.
  const int spawned = posix_spawn(&pid, binary.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    error = "the worker could not be started";
    return nullptr;
  }
  // The child has its own copies of these ends. If the front kept the write end open, a worker
  // that died early would give no end of file, and the wait below would last until the timeout.
  Pipe::closeFd(toWorker.read);
  Pipe::closeFd(fromWorker.write);

  // Made afresh for each worker; runWorker turns down one shorter than 32 characters.
  const std::string secret = randomHex(32);
  const nlohmann::json line = {{"secret", secret},
                               {"socket", socketPath},
                               {"db", params.connection},
                               {"user", params.user},
                               {"company", params.company},
                               {"site", params.site},
                               {"warehouse", params.warehouse},
                               {"idleMinutes", params.idleMinutes}};
  std::unique_ptr<WorkerProcess> worker;
  std::string answer;
  // dump() escapes line breaks inside strings, so the parameters stay on the one line that the
  // worker reads. The timeout starts once they are written.
  if (writeAll(toWorker.write, line.dump() + "\n") &&
      readFirstLine(fromWorker.read, std::chrono::steady_clock::now() + timeout, answer)) {
    const nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_object() && j.value("listening", false)) {
      // The constructor is private, so make_unique cannot reach it.
      worker.reset(new WorkerProcess(pid, toWorker.write,
                                     std::make_shared<WorkerLink>(io, socketPath, secret)));
      toWorker.write = -1;  // the worker object keeps it
      return worker;
    }
    error = j.is_object() && j.contains("error") && j["error"].is_string()
                ? j["error"].get<std::string>()
                : "the worker did not say it listens";
  } else {
    error = "the worker did not answer";
  }
  ::kill(pid, SIGKILL);
  // The blocking wait after SIGKILL collects the child, so a failed start leaves no zombie.
  int status = 0;
  ::waitpid(pid, &status, 0);
  return nullptr;
}

WorkerProcess::WorkerProcess(pid_t pid, int stdinFd, std::shared_ptr<WorkerLink> link)
    : pid_(pid), stdinFd_(stdinFd), link_(std::move(link)) {}

WorkerProcess::~WorkerProcess() {
  link_->close();
  std::lock_guard lock(mutex_);
  // Looks before it kills: once the worker has been reaped, its pid may belong to another process.
  if (reapLocked(false) == End::Running) killLocked();
  if (stdinFd_ >= 0) ::close(stdinFd_);
}

// Leaves Running once and then only repeats the stored result, because a reaped pid must not be
// waited for again. Without `wait`, waitpid returns 0 for a live worker and the state stays
// Running.
WorkerProcess::End WorkerProcess::reapLocked(bool wait) {
  if (end_ != End::Running) return end_;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
  if (r == pid_)
    end_ = endOf(status);
  else if (r < 0 && errno == ECHILD)
    end_ = End::Crashed;  // someone else reaped it
  return end_;
}

// Call only while reapLocked() still says Running. The signal makes endOf() record Crashed, which
// quit() then overwrites.
void WorkerProcess::killLocked() {
  ::kill(pid_, SIGKILL);
  reapLocked(true);
}

WorkerProcess::End WorkerProcess::end() {
  std::lock_guard lock(mutex_);
  return reapLocked(false);
}

void WorkerProcess::quit(std::chrono::milliseconds grace) {
  if (end() != End::Running) return;
  WorkerCall bye;
  bye.method = "POST";
  bye.target = "/quit";
  bye.body = "{}";
  bye.timeout = 2s;
  (void)link_->requestNow(std::move(bye));
  // The grace counts from the return of the request. The mutex is taken only for each look, so
  // other threads can call end() meanwhile.
  const auto until = std::chrono::steady_clock::now() + grace;
  while (end() == End::Running && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(10ms);
  link_->close();
  std::lock_guard lock(mutex_);
  if (reapLocked(false) == End::Running) {
    killLocked();
    end_ = End::Quit;  // ended on purpose, not crashed
  }
}

}  // namespace host
