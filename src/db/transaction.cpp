#include "db/transaction.h"

#include <sqlite3.h>

#include "db/detail/session.h"
#include "db/fault_plan.h"
#include "db/row_changes.h"

namespace db {

namespace {
// Notes the end of the transaction once its COMMIT or ROLLBACK has run, whichever way it went.
struct TransactionEnd {
  ~TransactionEnd() { detail::noteTransactionEnded(); }
};
}  // namespace

Transaction::Transaction(std::initializer_list<const Table*> tables, int waitMs) {
  std::vector<std::string> names;
  for (const Table* t : tables) names.push_back(t->decl().name());
  begin(names, waitMs);
}

Transaction::Transaction(const std::vector<std::string>& tableNames, int waitMs) {
  begin(tableNames, waitMs);
}

void Transaction::begin(const std::vector<std::string>& names, int waitMs) {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) {
    begun_ = err;
    return;
  }
  if (s->transactionDepth > 0) {
    begun_ = Status(Code::BadRequest, "a transaction is already open on this thread");
    return;
  }
  // The transaction reads what it sees as it begins, not a read snapshot's older view.
  detail::endReadSnapshot(*s);
  if (Status f = FaultPlan::check(names, FaultOp::Begin); !f.ok()) {
    if (FaultPlan::takeDropRequest()) disconnectThisThread();
    begun_ = f;
    return;
  }
  try {
    if (s->backend == Backend::Sqlite) {
      // The wait is set on the connection itself (what PRAGMA busy_timeout does), without a
      // statement to prepare: a run of one transaction per row begins a thousand of them.
      auto* handle = static_cast<sqlite3*>(s->native);
      sqlite3_busy_timeout(handle, waitMs);
      try {
        s->sql << "BEGIN IMMEDIATE";
      } catch (...) {
        sqlite3_busy_timeout(handle, detail::kDefaultWaitMs);
        throw;
      }
      sqlite3_busy_timeout(handle, detail::kDefaultWaitMs);
    } else {
      s->sql << "BEGIN";
      try {
        s->sql << "SET LOCAL lock_timeout = '" << waitMs << "ms'";
        if (!names.empty()) {
          std::string list;
          for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
          // Other writers of these tables wait; readers do not.
          s->sql << "LOCK TABLE " + list + " IN SHARE ROW EXCLUSIVE MODE";
        }
      } catch (...) {
        s->sql << "ROLLBACK";
        throw;
      }
    }
  } catch (const std::exception& e) {
    begun_ = detail::fromDriver(e);
    if (begun_.code() == Code::LockTimeout)
      begun_ = Status(Code::LockTimeout, "the tables are in use by another process (waited " +
                                             std::to_string(waitMs) + " ms): " + begun_.text());
    return;
  }
  s->transactionDepth = 1;
  active_ = true;
  detail::noteTransactionBegun();
}

Status Transaction::commit() {
  if (!active_) return Status(Code::BadRequest, "no transaction to commit");
  active_ = false;
  const TransactionEnd noted;
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return err;
  s->transactionDepth = 0;
  // A commit the plan refuses ends the transaction as a refused commit does: rolled back.
  if (Status f = FaultPlan::check("", FaultOp::Commit); !f.ok()) {
    const bool drop = FaultPlan::takeDropRequest();
    try {
      s->sql << "ROLLBACK";
    } catch (...) {
      // Nothing left to roll back.
    }
    if (drop) disconnectThisThread();
    return f;
  }
  try {
    s->sql << "COMMIT";
  } catch (const std::exception& e) {
    Status st = detail::fromDriver(e);
    try {
      s->sql << "ROLLBACK";
    } catch (...) {
      // Nothing left to roll back: the failed commit already ended the transaction.
    }
    return st;
  }
  return Status::OK();
}

Status Transaction::rollback() {
  if (!active_) return Status::OK();
  active_ = false;
  const TransactionEnd noted;
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return err;
  s->transactionDepth = 0;
  try {
    s->sql << "ROLLBACK";
  } catch (const std::exception& e) {
    return detail::fromDriver(e);
  }
  return Status::OK();
}

Transaction::~Transaction() {
  rollback();
}

}  // namespace db
