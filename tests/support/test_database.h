// A fresh, empty database for one test, on the backend the test run is for: a new SQLite file,
// or a new schema on the PostgreSQL test server (PAVRQ_TEST_PG). It is open for the whole
// process while the object lives and removed afterwards.
#pragma once

#include <string>

#include "db/database.h"

namespace testsupport {

class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // The connection string of the fresh database (give it to another process to share it).
  const std::string& connectionString() const { return cs_; }
  db::Backend backend() const { return backend_; }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  std::string cs_, dir_, schema_, admin_;
  db::Backend backend_ = db::Backend::None;
  bool ok_ = false;
  std::string error_;
};

// "sqlite" or "postgresql": which backend this test run is for (PAVRQ_TEST_BACKEND).
db::Backend testBackend();

}  // namespace testsupport
