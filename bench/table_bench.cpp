// The table layer against plain SQLite (or libpq) C calls doing the same work on a table of
// 1,000,000 rows: a read by unique key into a record, an SQL statement written with its
// literal whose rows are read into a record one by one, and the same statement with its value
// bound (prepared once by both). PAVRQ_BENCH_PG=postgresql://... runs on that database (its
// BITEM table is made again), else on a SQLite file in /tmp.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "db/database.h"
#include "db/schema.h"
#include "db/table.h"
#include "db/transaction.h"

namespace {

constexpr int kRows = 1'000'000;

struct ItemRecord {
  rt::Text<40> CNSRQU;
  rt::Text<4> ITEM_RQU;
  rt::Text<16> ARTICULO;
  rt::Text<250> DESCRIPCION;
  rt::Text<20> COMPRADOR;
  double Q_SOLICITADA = 0;
  rt::Date F_SOLICITUD = 0;
  int32_t NUM = 0;
};

const db::TableDecl& itemDecl() {
  static auto d = db::Decl<ItemRecord>("BITEM", "BIT")
                      .text(&ItemRecord::CNSRQU, "CNSRQU")
                      .text(&ItemRecord::ITEM_RQU, "ITEM_RQU")
                      .text(&ItemRecord::ARTICULO, "ARTICULO")
                      .text(&ItemRecord::DESCRIPCION, "DESCRIPCION")
                      .text(&ItemRecord::COMPRADOR, "COMPRADOR")
                      .real(&ItemRecord::Q_SOLICITADA, "Q_SOLICITADA")
                      .date(&ItemRecord::F_SOLICITUD, "F_SOLICITUD")
                      .lng(&ItemRecord::NUM, "NUM")
                      .key("BITLLAVE", {"CNSRQU", "ITEM_RQU"}, db::kUnique)
                      .key("BITLLAVE1", {"NUM"}, db::kDuplicates)
                      .build();
  return *d;
}

struct Item : db::TableOf<ItemRecord> {
  Item() : db::TableOf<ItemRecord>(itemDecl()) {}
};

std::string cnsOf(int i) {
  char b[48];
  std::snprintf(b, sizeof b, "CIA01SEDE0120261222%08d1", i / 10);
  return b;
}
std::string itemOf(int i) {
  char b[8];
  std::snprintf(b, sizeof b, "%04d", i % 10 + 1);
  return b;
}

std::string pgUri() {
  const char* v = std::getenv("PAVRQ_BENCH_PG");
  return v ? v : "";
}

std::string dbPath() {
  static const std::string p = "/tmp/pavrq-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

// Builds the table once per run.
void ensureData() {
  static bool done = false;
  if (done) return;
  done = true;
  if (!pgUri().empty()) {
    db::open(pgUri());
    db::dropSchema({&itemDecl()});
    db::createSchema({&itemDecl()});
    db::exec(
        "INSERT INTO BITEM SELECT 'CIA01SEDE0120261222' || lpad((n / 10)::text, 8, '0') || '1', "
        "lpad((n % 10 + 1)::text, 4, '0'), 'ART' || (n % 5000), "
        "'Tornillo hexagonal de acero inoxidable ' || (n % 97), 'COMP' || (n % 13), "
        "n % 100 + 0.5, to_char(date '2026-01-01' + n % 365, 'YYYYMMDD')::int, n / 100 "
        "FROM generate_series(0, " +
        std::to_string(kRows - 1) + ") AS seq(n)");
    db::exec("ANALYZE BITEM");
    return;
  }
  std::filesystem::remove(dbPath());
  db::open("sqlite:" + dbPath());
  db::createSchema({&itemDecl()});
  Item t;
  db::Transaction tx({&t});
  for (int i = 0; i < kRows; ++i) {
    t.clear();
    t.CNSRQU = cnsOf(i);
    t.ITEM_RQU = itemOf(i);
    t.ARTICULO = "ART" + std::to_string(i % 5000);
    t.DESCRIPCION = "Tornillo hexagonal de acero inoxidable " + std::to_string(i % 97);
    t.COMPRADOR = "COMP" + std::to_string(i % 13);
    t.Q_SOLICITADA = i % 100 + 0.5;
    t.F_SOLICITUD = rt::dateOf(2026, 1, 1) + i % 365;
    t.NUM = i / 100;  // 100 rows per NUM
    t.insert();
  }
  tx.commit();
  // Both contenders read the same file: the rows moved out of the write-ahead log first.
  db::exec("PRAGMA wal_checkpoint(TRUNCATE)");
  // Warm the file cache (table and key index), so that the first contender is not the one
  // that pays for reading the file from disk.
  t.sql("SELECT COUNT(*), SUM(Q_SOLICITADA) FROM BITEM");
  while (t.next().ok()) {
  }
  t.sql("SELECT COUNT(*) FROM BITEM WHERE CNSRQU > '' AND ITEM_RQU > ''");
  while (t.next().ok()) {
  }
}

void BM_KeyedRead_TableLayer(benchmark::State& state) {
  ensureData();
  Item t;
  std::mt19937 rng(7);
  const db::Key& key = *itemDecl().key("BITLLAVE");
  for (auto _ : state) {
    const int i = static_cast<int>(rng() % kRows);
    t.CNSRQU = cnsOf(i);
    t.ITEM_RQU = itemOf(i);
    if (!t.get(key).ok()) state.SkipWithError("not found");
    benchmark::DoNotOptimize(t.Q_SOLICITADA);
  }
}

// The same record filled by hand from plain SQLite calls.
struct PlainRow {
  std::string cns, item, articulo, descripcion, comprador;
  double q = 0;
  int fecha = 0, num = 0;
};

void copyColumns(sqlite3_stmt* st, PlainRow& r) {
  auto text = [&](int c) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                       static_cast<size_t>(sqlite3_column_bytes(st, c)));
  };
  r.cns = text(0);
  r.item = text(1);
  r.articulo = text(2);
  r.descripcion = text(3);
  r.comprador = text(4);
  r.q = sqlite3_column_double(st, 5);
  r.fecha = sqlite3_column_int(st, 6);
  r.num = sqlite3_column_int(st, 7);
}

void BM_KeyedRead_PlainSqlite(benchmark::State& state) {
  ensureData();
  sqlite3* h = nullptr;
  sqlite3_open(dbPath().c_str(), &h);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "SELECT CNSRQU, ITEM_RQU, ARTICULO, DESCRIPCION, COMPRADOR, Q_SOLICITADA, "
                     "F_SOLICITUD, NUM FROM BITEM WHERE CNSRQU = ? AND ITEM_RQU = ?",
                     -1, &st, nullptr);
  std::mt19937 rng(7);
  PlainRow r;
  for (auto _ : state) {
    const int i = static_cast<int>(rng() % kRows);
    const std::string cns = cnsOf(i), item = itemOf(i);
    sqlite3_bind_text(st, 1, cns.data(), static_cast<int>(cns.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, item.data(), static_cast<int>(item.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("not found");
    copyColumns(st, r);
    sqlite3_reset(st);
    benchmark::DoNotOptimize(r.q);
  }
  sqlite3_finalize(st);
  sqlite3_close(h);
}

// The hundred rows of one NUM read into a record, the value written as a literal or bound.
void tableLayerRows(benchmark::State& state, bool bound) {
  ensureData();
  Item t;
  std::mt19937 rng(11);
  for (auto _ : state) {
    const int n = static_cast<int>(rng() % (kRows / 100));
    if (bound)
      t.sql("SELECT * FROM BITEM WHERE BITEM.NUM = $1", {db::SqlValue::ofNumber(n)});
    else
      t.sql("SELECT * FROM BITEM WHERE BITEM.NUM = " + std::to_string(n));
    int rows = 0;
    while (t.next().ok()) ++rows;
    if (rows != 100) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * 100);
}

void BM_SqlRows_TableLayer(benchmark::State& state) {
  tableLayerRows(state, false);
}

// Steps through a statement's rows, copying each; answers how many there were.
int stepAll(sqlite3_stmt* st, PlainRow& r) {
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    copyColumns(st, r);
    ++rows;
  }
  return rows;
}

void BM_SqlRows_PlainSqlite(benchmark::State& state) {
  ensureData();
  sqlite3* h = nullptr;
  sqlite3_open(dbPath().c_str(), &h);
  std::mt19937 rng(11);
  PlainRow r;
  for (auto _ : state) {
    const int n = static_cast<int>(rng() % (kRows / 100));
    const std::string q = "SELECT * FROM BITEM WHERE BITEM.NUM = " + std::to_string(n);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, q.c_str(), -1, &st, nullptr);
    const int rows = stepAll(st, r);
    sqlite3_finalize(st);
    if (rows != 100) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * 100);
  sqlite3_close(h);
}

void BM_BoundRows_TableLayer(benchmark::State& state) {
  tableLayerRows(state, true);
}

void BM_BoundRows_PlainSqlite(benchmark::State& state) {
  ensureData();
  sqlite3* h = nullptr;
  sqlite3_open(dbPath().c_str(), &h);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "SELECT * FROM BITEM WHERE BITEM.NUM = ?", -1, &st, nullptr);
  std::mt19937 rng(11);
  PlainRow r;
  for (auto _ : state) {
    sqlite3_bind_int(st, 1, static_cast<int>(rng() % (kRows / 100)));
    const int rows = stepAll(st, r);
    sqlite3_reset(st);
    if (rows != 100) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * 100);
  sqlite3_finalize(st);
  sqlite3_close(h);
}

// --- The same with libpq, on PostgreSQL. ---

void copyColumns(PGresult* res, int i, PlainRow& r) {
  r.cns = PQgetvalue(res, i, 0);
  r.item = PQgetvalue(res, i, 1);
  r.articulo = PQgetvalue(res, i, 2);
  r.descripcion = PQgetvalue(res, i, 3);
  r.comprador = PQgetvalue(res, i, 4);
  r.q = std::atof(PQgetvalue(res, i, 5));
  r.fecha = std::atoi(PQgetvalue(res, i, 6));
  r.num = std::atoi(PQgetvalue(res, i, 7));
}

void BM_KeyedRead_PlainLibpq(benchmark::State& state) {
  ensureData();
  PGconn* c = PQconnectdb(pgUri().c_str());
  PQclear(PQprepare(c, "byKey",
                    "SELECT CNSRQU, ITEM_RQU, ARTICULO, DESCRIPCION, COMPRADOR, Q_SOLICITADA, "
                    "F_SOLICITUD, NUM FROM BITEM WHERE CNSRQU = $1 AND ITEM_RQU = $2",
                    0, nullptr));
  std::mt19937 rng(7);
  PlainRow r;
  for (auto _ : state) {
    const int i = static_cast<int>(rng() % kRows);
    const std::string cns = cnsOf(i), item = itemOf(i);
    const char* params[] = {cns.c_str(), item.c_str()};
    PGresult* res = PQexecPrepared(c, "byKey", 2, params, nullptr, nullptr, 0);
    if (PQntuples(res) != 1) state.SkipWithError("not found");
    copyColumns(res, 0, r);
    PQclear(res);
    benchmark::DoNotOptimize(r.q);
  }
  PQfinish(c);
}

// The hundred rows of one NUM with libpq: written with its literal (parsed and planned every
// time) or bound to a statement prepared once.
void libpqRows(benchmark::State& state, bool bound) {
  ensureData();
  PGconn* c = PQconnectdb(pgUri().c_str());
  if (bound) PQclear(PQprepare(c, "byNum", "SELECT * FROM BITEM WHERE BITEM.NUM = $1", 0, nullptr));
  std::mt19937 rng(11);
  PlainRow r;
  for (auto _ : state) {
    const std::string n = std::to_string(rng() % (kRows / 100));
    const char* params[] = {n.c_str()};
    PGresult* res = bound ? PQexecPrepared(c, "byNum", 1, params, nullptr, nullptr, 0)
                          : PQexec(c, ("SELECT * FROM BITEM WHERE BITEM.NUM = " + n).c_str());
    const int rows = PQntuples(res);
    for (int i = 0; i < rows; ++i) copyColumns(res, i, r);
    PQclear(res);
    if (rows != 100) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * 100);
  PQfinish(c);
}

void BM_SqlRows_PlainLibpq(benchmark::State& state) {
  libpqRows(state, false);
}

void BM_BoundRows_PlainLibpq(benchmark::State& state) {
  libpqRows(state, true);
}

// What a full statement cache costs: 256 statements of a list page's shape, each prepared and
// run once, and the memory that holds them. SQLite: what SQLite says each prepared statement
// takes (sqlite3_stmt_status), the same texts prepared on a connection of their own, since
// much of a statement lives in the connection's own small-allocation pool, not on the heap.
// The server: the growth of the session backend's memory contexts.
std::string cacheFillText(int round, int i) {
  return "SELECT * FROM BITEM WHERE BITEM.CNSRQU = $1 AND BITEM.ITEM_RQU > $2 AND " +
         std::to_string(round) + " <> " + std::to_string(i) +
         " ORDER BY BITEM.CNSRQU, BITEM.ITEM_RQU LIMIT 20";
}

double serverMemory(Item& t) {
  // The sum lands in the sixth field, Q_SOLICITADA.
  t.sql("SELECT '', '', '', '', '', SUM(total_bytes) FROM pg_backend_memory_contexts");
  const bool got = t.next().ok();
  const double bytes = got ? t.Q_SOLICITADA : 0;
  t.endStatement();
  return bytes;
}

double sqliteStatementBytes(int round) {
  sqlite3* h = nullptr;
  sqlite3_open(dbPath().c_str(), &h);
  double bytes = 0;
  for (int i = 0; i < 256; ++i) {
    sqlite3_stmt* st = nullptr;
    const std::string text = cacheFillText(round, i);
    sqlite3_prepare_v3(h, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    sqlite3_bind_text(st, 1, cnsOf(i).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, "", -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    bytes += sqlite3_stmt_status(st, SQLITE_STMTSTATUS_MEMUSED, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return bytes;
}

void BM_CacheFill(benchmark::State& state) {
  ensureData();
  Item t;
  static int round = 0;  // each run its own texts, so that every one is prepared
  double perStatement = 0;
  const bool pg = !pgUri().empty();
  for (auto _ : state) {
    const double before = pg ? serverMemory(t) : 0;
    for (int i = 0; i < 256; ++i) {
      t.sql(cacheFillText(round, i), {db::SqlValue::ofText(cnsOf(i)), db::SqlValue::ofText("")});
      while (t.next().ok()) {
      }
    }
    perStatement = (pg ? serverMemory(t) - before : sqliteStatementBytes(round)) / 256;
    ++round;
  }
  state.counters["bytes_per_statement"] = perStatement;
  state.counters["kept"] = static_cast<double>(db::statementStatsOnThisThread().kept);
}

void registerAll() {
  using Fn = void (*)(benchmark::State&);
  const bool pg = !pgUri().empty();
  const std::pair<const char*, Fn> all[] = {
      {"BM_KeyedRead_TableLayer", BM_KeyedRead_TableLayer},
      {pg ? "BM_KeyedRead_PlainLibpq" : "BM_KeyedRead_PlainSqlite",
       pg ? BM_KeyedRead_PlainLibpq : BM_KeyedRead_PlainSqlite},
      {"BM_SqlRows_TableLayer", BM_SqlRows_TableLayer},
      {pg ? "BM_SqlRows_PlainLibpq" : "BM_SqlRows_PlainSqlite",
       pg ? BM_SqlRows_PlainLibpq : BM_SqlRows_PlainSqlite},
      {"BM_BoundRows_TableLayer", BM_BoundRows_TableLayer},
      {pg ? "BM_BoundRows_PlainLibpq" : "BM_BoundRows_PlainSqlite",
       pg ? BM_BoundRows_PlainLibpq : BM_BoundRows_PlainSqlite},
  };
  for (const auto& [name, fn] : all) benchmark::RegisterBenchmark(name, fn);
  benchmark::RegisterBenchmark("BM_CacheFill", BM_CacheFill)->Iterations(1)->Repetitions(1);
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (!pgUri().empty()) db::dropSchema({&itemDecl()});
  db::close();
  db::disconnectThisThread();
  std::filesystem::remove(dbPath());
  std::filesystem::remove(dbPath() + "-wal");
  std::filesystem::remove(dbPath() + "-shm");
  return 0;
}
