// The table layer against plain SQLite C calls doing the same work on a table of 1,000,000
// rows: a read by unique key into a record, and an SQL statement whose rows are read into a
// record one by one.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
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

std::string dbPath() {
  static const std::string p = "/tmp/pavrq-bench-" + std::to_string(getpid()) + ".db";
  return p;
}

// Builds the table once per run.
void ensureData() {
  static bool done = false;
  if (done) return;
  done = true;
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

void BM_SqlRows_TableLayer(benchmark::State& state) {
  ensureData();
  Item t;
  std::mt19937 rng(11);
  for (auto _ : state) {
    const int n = static_cast<int>(rng() % (kRows / 100));
    t.sql("SELECT * FROM BITEM WHERE BITEM.NUM = " + std::to_string(n));
    int rows = 0;
    while (t.next().ok()) ++rows;
    if (rows != 100) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * 100);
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
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      copyColumns(st, r);
      ++rows;
    }
    sqlite3_finalize(st);
    if (rows != 100) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * 100);
  sqlite3_close(h);
}

BENCHMARK(BM_KeyedRead_TableLayer);
BENCHMARK(BM_KeyedRead_PlainSqlite);
BENCHMARK(BM_SqlRows_TableLayer);
BENCHMARK(BM_SqlRows_PlainSqlite);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  db::close();
  db::disconnectThisThread();
  std::filesystem::remove(dbPath());
  std::filesystem::remove(dbPath() + "-wal");
  std::filesystem::remove(dbPath() + "-shm");
  return 0;
}
