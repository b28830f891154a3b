/*
 * Sets up a private database for one test and removes it again. The constructor makes a temporary
 * directory or a schema, builds a connection string for it and opens that; ok_ turns true only
 * after every step, otherwise error_ says why. The destructor closes the connection first, then
 * deletes what was made.
 */
#include "support/test_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace testsupport {
namespace {
std::atomic<int> counter{0};
}

db::Backend testBackend() {
  const char* b = std::getenv("PAVRQ_TEST_BACKEND");
  return b && std::strcmp(b, "postgresql") == 0 ? db::Backend::Postgres : db::Backend::Sqlite;
}

TestDatabase::TestDatabase() : backend_(testBackend()) {
  const int n = counter++;
  if (backend_ == db::Backend::Sqlite) {
    char tmpl[] = "/tmp/pavrq-test-XXXXXX";
    dir_ = mkdtemp(tmpl);
    cs_ = "sqlite:" + dir_ + "/test.db";
  } else {
    const char* server = std::getenv("PAVRQ_TEST_PG");
    if (!server) {
      error_ = "PAVRQ_TEST_PG is not set";
      return;
    }
    admin_ = server;
    // Process id and counter keep names apart between and within running test processes: process
    // 4321 starts with t4321_0.
    schema_ = "t" + std::to_string(getpid()) + "_" + std::to_string(n);
    if (db::Status st = db::open(admin_); !st.ok()) {
      error_ = st.text();
      return;
    }
    // Process ids are reused, so an earlier run may have left a schema of this name.
    db::exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    if (db::Status st = db::exec("CREATE SCHEMA " + schema_); !st.ok()) {
      error_ = st.text();
      return;
    }
    // Every connection of the test finds its tables in the fresh schema first.
    cs_ = admin_ + (admin_.find('?') == std::string::npos ? "?" : "&") +
          "options=-csearch_path%3D" + schema_;
  }
  if (db::Status st = db::open(cs_); !st.ok()) {
    error_ = st.text();
    return;
  }
  ok_ = true;
}

TestDatabase::~TestDatabase() {
  db::close();
  db::disconnectThisThread();
  if (!dir_.empty()) {
    // With an error code, a failed removal is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // schema_ is set before the first open, so this also cleans up after a constructor that failed
  // later.
  if (!schema_.empty() && db::open(admin_).ok()) {
    db::exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    db::close();
    db::disconnectThisThread();
  }
}

}  // namespace testsupport
