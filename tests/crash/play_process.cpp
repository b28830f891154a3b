/*
 * Runs the program under test as a child process and collects how it ended. A test writes a
 * script, turns it into arguments with playArgs, passes them to start and then calls wait or kill
 * once to reap the child. The output travels through files named after the run, so runs that share
 * a folder need different names.
 */
#include "crash/play_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <string_view>

#include "support/files.h"

extern char** environ;

namespace crashtest {

Process start(const std::vector<std::string>& args, const std::string& folder,
              const std::string& name) {
  Process p;
  p.out = folder + "/" + name + ".out";
  p.err = folder + "/" + name + ".err";
  std::vector<std::string> all = {PAVRQ_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of `all`, so that vector must not change until the spawn is done.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, p.out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, p.err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The process's own temporary files (the logs it opens) go into the folder, which the test
  // removes even after a kill.
  std::vector<std::string> variables = {"TMPDIR=" + folder};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).rfind("TMPDIR=", 0) != 0) variables.push_back(*e);
  std::vector<char*> envp;
  // Pointers are taken after the list is complete, since a growing vector may move its strings.
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) == 0) p.pid = pid;
  posix_spawn_file_actions_destroy(&files);
  return p;
}

Ending wait(const Process& p) {
  Ending e;
  int status = 0;
  // A signal caught by the test process can interrupt the wait, which is then taken up again.
  while (waitpid(p.pid, &status, 0) < 0 && errno == EINTR) {
  }
  e.exited = WIFEXITED(status);
  e.code = e.exited ? WEXITSTATUS(status) : -1;
  e.killed = WIFSIGNALED(status);
  // Read after the child has ended, so the files hold all it wrote.
  e.out = testsupport::slurp(p.out);
  e.err = testsupport::slurp(p.err);
  return e;
}

// A child that ended by itself before the signal stays a zombie until it is waited for, so its own
// exit code is still reported and `killed` stays false.
Ending kill(const Process& p) {
  ::kill(p.pid, SIGKILL);
  return wait(p);
}

std::string writeScript(const std::string& folder, const std::string& name,
                        const std::string& text) {
  const std::string path = folder + "/" + name + ".jsonl";
  // The temporary stream closes at the end of this statement, so the script is on disk before its
  // path is returned.
  std::ofstream(path) << text;
  return path;
}

std::vector<std::string> playArgs(const std::string& script, const std::string& database) {
  return {"play",      script, "--db",   database, "--user",      "demo",
          "--company", "C01",  "--site", "S01",    "--warehouse", "01"};
}

}  // namespace crashtest
