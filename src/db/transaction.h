// A transaction over named tables, as a scope object: it begins waiting at most `waitMs` for
// other writers of those tables, commits only when told, and rolls back when the scope is left
// without a commit. On SQLite the wait is the busy timeout of an immediate transaction; on
// PostgreSQL the tables are locked against other writers with that lock timeout.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "db/status.h"
#include "db/table.h"

namespace db {

class Transaction {
 public:
  explicit Transaction(std::initializer_list<const Table*> tables, int waitMs = 1000);
  explicit Transaction(const std::vector<std::string>& tableNames, int waitMs = 1000);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // How the transaction began: LockTimeout when another writer kept the tables past the wait.
  const Status& status() const { return begun_; }
  bool active() const { return active_; }
  Status commit();
  Status rollback();

 private:
  void begin(const std::vector<std::string>& names, int waitMs);
  Status begun_;
  bool active_ = false;
};

}  // namespace db
