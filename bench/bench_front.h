// What the benchmarks that go through `pavrq serve` stand on: the bench binary is its own host
// (run as `BENCH serve|worker|db` it is the `pavrq` command with the form below registered
// behind "&Automaticas"), a demo database of its own in a folder of its own, the front on a
// free loopback port, and sign-in as a browser does it.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace benchfront {

inline constexpr int kFields = 24;
// The demo users' passwords in the bench database ("demo" and "compras2").
inline constexpr const char* kPassword = "bench-password-1";
inline constexpr const char* kPassword2 = "bench-password-2";

// A form of the usual size (24 fields with prompts and two buttons), as in protocol_bench.
void FormProcedure();

// Registers the form and, when argv names a command of the `pavrq` command, runs it; the exit
// code then, else -1 (the bench itself goes on).
int runAsHost(int argc, char** argv);

// A demo database and `BENCH serve` on a free loopback port; stopped (TERM) when it goes.
class Front {
 public:
  Front();
  ~Front();
  Front(const Front&) = delete;
  Front& operator=(const Front&) = delete;
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
};

// A browser's session: signed in, started at a warehouse of C01/S01 and the form open.
struct Session {
  httplib::Headers headers;  // the cookie and the CSRF token
  std::string cookie;        // "pavrq_session=..."
  int thread = 0;            // the form's thread
  std::string error;
};
Session signIn(httplib::Client& browser, const std::string& user, const std::string& password,
               const std::string& warehouse);

// An event typing the `i`th value into the form, as the browser posts it.
std::string typing(int thread, int i);

// A field of /proc/PID/status ("VmHWM", "VmRSS") in kB; 0 when it cannot be read.
long statusKb(pid_t pid, const std::string& field);

}  // namespace benchfront
