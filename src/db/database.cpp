#include "db/database.h"

#include <atomic>
#include <mutex>

#include "db/detail/session.h"
#include "db/detail/sql_text.h"
#include "db/detail/sqlite_rows.h"
#include "db/fold.h"
#include "db/row_changes.h"
#include "db/table.h"

namespace db {
namespace {

std::mutex configMutex;
std::string configured;  // guarded by configMutex
std::atomic<Backend> configuredBackend{Backend::None};
std::atomic<uint64_t> generation{0};

thread_local std::unique_ptr<detail::Session> threadSession;
thread_local uint64_t threadRowsRead = 0;
thread_local uint64_t threadStatements = 0;
std::atomic<uint64_t> processWrites{0};

Backend backendOf(std::string_view cs) {
  if (cs.rfind("sqlite:", 0) == 0) return Backend::Sqlite;
  if (cs.rfind("postgresql://", 0) == 0 || cs.rfind("postgres://", 0) == 0)
    return Backend::Postgres;
  return Backend::None;
}

std::string percentDecoded(std::string_view v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '%' && i + 2 < v.size()) {
      const std::string hex(v.substr(i + 1, 2));
      out += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
      i += 2;
    } else {
      out += v[i];
    }
  }
  return out;
}

std::string quotedValue(std::string_view v) {
  std::string out = "'";
  for (char c : v) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

// libpq's keyword=value form of a postgresql:// URI (the driver takes only that form):
// postgresql://[user[:password]@][host][:port][/dbname][?param=value&...]
std::string libpqParameters(std::string_view uri) {
  uri.remove_prefix(uri.find("://") + 3);
  std::string out;
  auto add = [&](std::string_view key, std::string_view value) {
    if (value.empty()) return;
    if (!out.empty()) out += ' ';
    out += std::string(key) + "=" + quotedValue(percentDecoded(value));
  };
  std::string_view query;
  if (auto q = uri.find('?'); q != std::string_view::npos) {
    query = uri.substr(q + 1);
    uri = uri.substr(0, q);
  }
  std::string_view path;
  if (auto slash = uri.find('/'); slash != std::string_view::npos) {
    path = uri.substr(slash + 1);
    uri = uri.substr(0, slash);
  }
  if (auto at = uri.rfind('@'); at != std::string_view::npos) {
    std::string_view userinfo = uri.substr(0, at);
    uri = uri.substr(at + 1);
    if (auto colon = userinfo.find(':'); colon != std::string_view::npos) {
      add("user", userinfo.substr(0, colon));
      add("password", userinfo.substr(colon + 1));
    } else {
      add("user", userinfo);
    }
  }
  if (auto colon = uri.rfind(':');
      colon != std::string_view::npos && uri.find(']') == std::string_view::npos) {
    add("host", uri.substr(0, colon));
    add("port", uri.substr(colon + 1));
  } else {
    add("host", uri);
  }
  add("dbname", path);
  while (!query.empty()) {
    auto amp = query.find('&');
    std::string_view kv = query.substr(0, amp);
    if (auto eq = kv.find('='); eq != std::string_view::npos)
      add(kv.substr(0, eq), kv.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

Status connect(detail::Session& s, const std::string& cs) {
  try {
    if (s.backend == Backend::Sqlite) {
      detail::configureSqlite();
      std::string path = cs.substr(7);
      // SOCI reads "timeout" in seconds; the busy wait is set in milliseconds below.
      s.sql.open("sqlite3", "db=" + path + " timeout=5");
      s.sql << "PRAGMA busy_timeout = " << detail::kDefaultWaitMs;
      if (path != ":memory:") {
        std::string mode;
        s.sql << "PRAGMA journal_mode = WAL", soci::into(mode);
        s.wal = mode == "wal";
      }
      s.sql << "PRAGMA synchronous = NORMAL";
      // No memory map: the connection's own page cache keeps the pages a list reads again at
      // every page (the index's upper levels, its rows), where a mapped page is looked for in
      // the write-ahead log and mapped again at each read. Opening a list over 1,000,000 rows
      // read its page about 15 % faster so, and the lists read by key did not slow down
      // (docs/benchmarks.md).
      detail::registerFold(detail::sqliteHandle(s.sql));
    } else {
      s.sql.open("postgresql", libpqParameters(cs));
      s.sql << "SET client_min_messages = warning";
      // Literals mean the same on both backends: a backslash is an ordinary character.
      s.sql << "SET standard_conforming_strings = on";
      // A writer that waits for another writer's locks gives up with a lock error rather than
      // hanging the window; transactions set their own, shorter wait.
      s.sql << "SET lock_timeout = '" << detail::kDefaultWaitMs << "ms'";
    }
    s.native =
        s.backend == Backend::Sqlite ? detail::sqliteHandle(s.sql) : detail::postgresHandle(s.sql);
    s.statements = detail::statementCacheFor(s.backend, s.native, &s.roundTrips);
  } catch (const std::exception& e) {
    return Status(Code::NoConnection, std::string("cannot open the database: ") + e.what());
  }
  return Status::OK();
}

}  // namespace

namespace detail {

Session::~Session() {
  // Statements must go before the session that prepared them.
  auto copy = tables;
  for (Table* t : copy) t->dropStatements();
  // The server forgets a connection's statements with it; SQLite's must be finalized first.
  if (statements) statements->clear(backend == Backend::Sqlite);
  if (backend == Backend::Sqlite) finalizeSnapshotStatements(*this);
}

Session* existingSession() {
  return threadSession && threadSession->generation == generation.load() ? threadSession.get()
                                                                         : nullptr;
}

Session* session(Status& err) {
  const uint64_t gen = generation.load();
  if (threadSession && threadSession->generation == gen) {
    // Another statement is about to use the connection: rows still arriving are kept first.
    if (threadSession->streaming) threadSession->streaming->settle();
    return threadSession.get();
  }
  threadSession.reset();
  std::string cs;
  {
    std::lock_guard lock(configMutex);
    cs = configured;
  }
  if (cs.empty()) {
    err = Status(Code::NoConnection, "no database is open");
    return nullptr;
  }
  auto s = std::make_unique<Session>();
  s->backend = backendOf(cs);
  s->generation = gen;
  if (Status st = connect(*s, cs); !st.ok()) {
    err = st;
    return nullptr;
  }
  threadSession = std::move(s);
  return threadSession.get();
}

Status fromDriver(const std::exception& e) {
  std::string text = e.what();
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  auto has = [&](const char* s) { return text.find(s) != std::string::npos; };
  if (has("UNIQUE constraint failed") || has("duplicate key value") ||
      has("PRIMARY KEY must be unique"))
    return Status(Code::DuplicateKey, text);
  if (has("database is locked") || has("lock timeout") || has("could not obtain lock") ||
      has("database table is locked") || has("busy"))
    return Status(Code::LockTimeout, text);
  if (has("server closed the connection") || has("no connection to the server") ||
      has("Connection refused"))
    return Status(Code::NoConnection, text);
  return Status(Code::SqlError, text);
}

void countRowsRead(uint64_t n) {
  threadRowsRead += n;
}

void countStatement() {
  ++threadStatements;
}

void countWrite() {
  processWrites.fetch_add(1, std::memory_order_relaxed);
  // A write never runs inside a read snapshot: it would have to upgrade a snapshot that may be
  // older than another connection's commit.
  endThisThreadsReadSnapshot();
}

}  // namespace detail

Status open(std::string_view connectionString) {
  const Backend b = backendOf(connectionString);
  if (b == Backend::None)
    return Status(Code::NoConnection, "unknown database \"" + std::string(connectionString) +
                                          "\": use sqlite:PATH or postgresql://...");
  {
    std::lock_guard lock(configMutex);
    configured = std::string(connectionString);
    configuredBackend = b;
    ++generation;
  }
  // What readers keep of the tables came from the database before.
  detail::noteEveryTableWritten();
  Status err;
  if (!detail::session(err)) return err;
  return Status::OK();
}

void close() {
  std::lock_guard lock(configMutex);
  configured.clear();
  configuredBackend = Backend::None;
  ++generation;
}

bool isOpen() {
  return configuredBackend.load() != Backend::None;
}
Backend backend() {
  return configuredBackend.load();
}

const char* backendName(Backend b) {
  switch (b) {
    case Backend::Sqlite:
      return "sqlite";
    case Backend::Postgres:
      return "postgresql";
    case Backend::None:
      break;
  }
  return "none";
}

std::string connectionString() {
  std::lock_guard lock(configMutex);
  return configured;
}

void disconnectThisThread() {
  threadSession.reset();
}

Status exec(std::string_view statement) {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return err;
  detail::countStatement();
  if (!detail::isQuery(statement)) {
    detail::countWrite();
    detail::noteEveryTableWritten();
  }
  try {
    s->sql << std::string(statement);
  } catch (const std::exception& e) {
    return detail::fromDriver(e);
  }
  return Status::OK();
}

uint64_t rowsReadOnThisThread() {
  return threadRowsRead;
}

uint64_t statementsRunOnThisThread() {
  return threadStatements;
}

uint64_t writesInThisProcess() {
  return processWrites.load(std::memory_order_relaxed);
}

StatementStats statementStatsOnThisThread() {
  StatementStats out;
  if (threadSession && threadSession->statements) {
    out.kept = threadSession->statements->size();
    out.prepared = threadSession->statements->prepared();
    out.reused = threadSession->statements->reused();
    out.roundTrips = threadSession->roundTrips;
  }
  return out;
}

}  // namespace db
