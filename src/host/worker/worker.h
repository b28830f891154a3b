// The worker process (`pavrq worker`): one signed-in user's session, started by the front
// process (`pavrq serve`) and reached only by it, over a Unix socket in the front's own folder.
//
// The front writes one JSON line on the worker's stdin:
//   {"secret": "...", "socket": "/tmp/pavrq-front-.../....sock", "db": "sqlite:...",
//    "user": "demo", "company": "C01", "site": "S01", "warehouse": "01", "idleMinutes": 30}
// (the secret and the connection string travel this way, never on the command line). The
// worker opens the database, sets the GLO: and KEO: variables, calls INIT, listens on the Unix
// socket (in a folder of mode 0700 the front made; no TCP port at all) and writes one JSON line
// on stdout: {"listening": true}, or {"error": "..."} when it cannot start. From then on it
// answers only requests that carry the header X-Worker-Secret with the secret:
//   GET /state[?since=V]   POST /menu {"entry"}   POST /event {"thread", "event"}
//   GET /file/TOKEN        POST /quit
// It ends (KILL, then exit) on /quit, after the idle time without requests while no
// procedure works, or when its stdin closes (the front went away).
#pragma once

namespace host {

inline constexpr const char* kWorkerSecretHeader = "X-Worker-Secret";
// The version of the session state a /state answer carries, so that the front need not read it.
inline constexpr const char* kStateVersionHeader = "X-State-Version";

// How a worker ended, as its exit code: the front tells a crash from these.
enum WorkerExit : int {
  kWorkerQuit = 0,         // asked to quit
  kWorkerStartFailed = 1,  // it could not start; its first stdout line says why
  kWorkerIdle = 3,         // the idle time passed
  kWorkerFrontGone = 4,    // stdin closed
};

// `pavrq worker`: reads its parameters from stdin and serves until it ends; the exit code.
int runWorker();

}  // namespace host
