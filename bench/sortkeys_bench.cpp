// A browse list of 1,000,000 rows (900,000 in its range and filter) in an order no index serves,
// "+UPPER(BRM:NOMBRE),-BRM:NUM": the first page (the view made, the order applied, the keys
// built and the page read) against 0.5 s, and each later move (page down, page up, a locator
// jump, the page read again after a row on it changed) against the same move in the designed
// order, which an index serves. SQLite always; PostgreSQL too when PAVRQ_TEST_PG names a
// database (its BRWM table is dropped and built again).
//
// Prints one line per row, "NAME ratio R goal G" (medians of the repetitions), then what the
// keys take, and the same moves as the database sorts them (the keys switched off) for
// comparison. Exits 1 when a ratio misses its goal. A plain program: each move is timed alone.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "browse_test_tables.h"
#include "classlib/view.h"
#include "db/database.h"
#include "db/schema.h"

namespace {

constexpr int kPage = 20;
constexpr const char* kOrder = "+UPPER(BRM:NOMBRE),-BRM:NUM";

using browsetest::BigRows;

bool missed = false;

double seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void check(const db::Status& st, const char* what) {
  if (st.ok()) return;
  std::fprintf(stderr, "%s: %s\n", what, st.text().c_str());
  std::exit(2);
}

void row(const std::string& name, double ratio, double goal, const std::string& note) {
  const bool ok = ratio <= goal;
  missed = missed || !ok;
  std::printf("%s ratio %.2f goal %g%s  (%s)\n", name.c_str(), ratio, goal, ok ? "" : "  MISSED",
              note.c_str());
  std::fflush(stdout);
}

// The requisition list's shape: the user's company and warehouse as the range, the state
// filter in SQL, the name order with a step locator.
struct List {
  BigRows t;
  classlib::BrowseView view{t};
  explicit List(const char* order, bool keys = true) {
    view.addOrder(&t.BRMLLAVE, classlib::LocatorKind::Step, "BRM:NOMBRE");
    t.CIA = "C1";
    t.BOD = "01";
    view.setRange(2);
    check(view.setFilter("(BRM:ESTADO =  '1')"), "filter");
    if (!keys) view.setSortedKeysLimit(0);
    if (*order) check(view.applyOrder(order), "order");
  }
};

struct Moves {
  double down = 0, up = 0, locate = 0, reread = 0;
};

// Medians of `n` of each move on lists already showing their first page, the lists taking
// turns at each repetition, so that the load of a shared machine weighs on all alike.
std::vector<Moves> measure(const std::vector<List*>& lists, int n) {
  const size_t k = lists.size();
  std::vector<std::vector<double>> down(k), up(k), locate(k), reread(k);
  std::mt19937 rng(5);
  const char* prefixes[] = {"nombre ", "Nombre ", "NOMBRE "};
  for (int i = 0; i < n; ++i)
    for (size_t j = 0; j < k; ++j)
      down[j].push_back(
          seconds([&] { check(lists[j]->view.readPage(classlib::Page::Next, kPage), "down"); }));
  for (int i = 0; i < n; ++i)
    for (size_t j = 0; j < k; ++j)
      up[j].push_back(
          seconds([&] { check(lists[j]->view.readPage(classlib::Page::Previous, kPage), "up"); }));
  for (int i = 0; i < n; ++i) {
    const std::string typed = prefixes[rng() % 3] + std::to_string(rng() % 1000);
    for (size_t j = 0; j < k; ++j)
      locate[j].push_back(seconds([&] { check(lists[j]->view.locate(typed, kPage), "locate"); }));
  }
  for (int i = 0; i < n; ++i) {
    const double num = static_cast<double>(rng() % 97);
    for (size_t j = 0; j < k; ++j) {
      // A form changes the number of the row in the middle of the page (which moves it in
      // the order expression), then the list reads the page at it again.
      List& l = *lists[j];
      l.view.restore(kPage / 2);
      check(l.t.get(*l.t.decl().primary()), "get");
      l.t.NUM = num;
      check(l.t.update(), "update");
      reread[j].push_back(seconds([&] { check(l.view.readAround(kPage), "read around"); }));
    }
  }
  std::vector<Moves> out(k);
  for (size_t j = 0; j < k; ++j)
    out[j] = {median(down[j]), median(up[j]), median(locate[j]), median(reread[j])};
  return out;
}

void run(const std::string& backend, int repetitions) {
  // The first page: a new list, its order applied, the keys built, the page read.
  std::vector<double> first;
  size_t bytes = 0;
  for (int i = 0; i < 3; ++i) {
    std::optional<List> l;
    first.push_back(seconds([&] {
      l.emplace(kOrder);
      check(l->view.readPage(classlib::Page::First, kPage), "first");
    }));
    bytes = l->view.sortedKeysBytes();
  }
  List keyed(""), sorted(kOrder);
  check(keyed.view.readPage(classlib::Page::First, kPage), "first");
  check(sorted.view.readPage(classlib::Page::First, kPage), "first");
  const std::vector<Moves> both = measure({&keyed, &sorted}, repetitions);
  const Moves& k = both[0];
  const Moves& s = both[1];
  const std::string p = "sortkeys_" + backend + "_1M_";
  row(p + "first_page", median(first) / 0.5, 1.0,
      std::to_string(median(first)) + " s against 0.5 s");
  auto against = [&](const char* move, double mine, double anchor) {
    row(p + move, mine / anchor, 2.0,
        std::to_string(mine * 1e3) + " ms against " + std::to_string(anchor * 1e3) +
            " ms in the designed order");
  };
  against("page_down", s.down, k.down);
  against("page_up", s.up, k.up);
  against("locate", s.locate, k.locate);
  against("reread_after_change", s.reread, k.reread);
  std::printf("%skeys: %zu bytes, %.1f bytes per row of the 900,000 in range\n", p.c_str(), bytes,
              static_cast<double>(bytes) / 900'000);

  // The same as the database sorts it, for comparison (fewer repetitions: each sorts the range).
  List plain(kOrder, false);
  const double plainFirst =
      seconds([&] { check(plain.view.readPage(classlib::Page::First, kPage), "first"); });
  const Moves d = measure({&plain}, 3)[0];
  std::printf(
      "%swithout_keys: first page %.3f s, page down %.3f s, page up %.3f s, locate %.3f s, "
      "read again %.3f s\n",
      p.c_str(), plainFirst, d.down, d.up, d.locate, d.reread);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
  const std::string path = "/tmp/pavrq-sortkeys-bench-" + std::to_string(getpid()) + ".db";
  check(db::open("sqlite:" + path), "open");
  check(browsetest::loadMillionRows(), "rows");
  run("sqlite", repetitions);
  db::close();
  db::disconnectThisThread();
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);

  const char* pg = std::getenv("PAVRQ_TEST_PG");
  if (pg && *pg) {
    check(db::open(pg), "open");
    check(db::dropSchema({&browsetest::bigDecl(true)}), "drop");
    check(browsetest::loadMillionRows(), "rows");
    run("postgresql", repetitions);
    check(db::dropSchema({&browsetest::bigDecl(true)}), "drop");
    db::close();
    db::disconnectThisThread();
  } else {
    std::printf("sortkeys rows on postgresql skipped: PAVRQ_TEST_PG is not set\n");
  }
  return missed ? 1 : 0;
}
