// A fault plan makes chosen statements of the table layer fail as the database would, so tests
// can show what a procedure does when a save meets a lock, a duplicate key, a refused statement
// or a lost connection. Without a plan installed the layer pays one relaxed atomic load per
// statement and nothing else.
//
// A plan is a scope object: it is installed for the whole process (every thread, so it reaches
// procedures that run on threads of their own) when it is made and removed when it goes. Rules
// count the statements that match them from the moment they are added; the Nth one fails with
// the rule's code instead of running, and nothing of it reaches the database. Only one plan is
// installed at a time.
//
//   db::FaultPlan plan;
//   plan.fail("RQUI", db::FaultOp::Insert, 1, db::Code::LockTimeout);  // the next RQUI insert
//   plan.dropConnection("RQU", db::FaultOp::Update, 2);  // the connection is gone at the 2nd
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "db/status.h"

namespace db {

// The statements a rule can match.
enum class FaultOp {
  Any,     // every statement below
  Get,     // a read by key
  Read,    // a batch of a positioned read (next/previous)
  Insert,  // insert()
  Update,  // update()
  Remove,  // remove()
  Sql,     // a statement handed to Table::sql
  Begin,   // the begin of a transaction naming the table ("" = any transaction)
  Commit,  // a commit (the table is ignored)
};

const char* faultOpName(FaultOp op);

class FaultPlan {
 public:
  FaultPlan();
  ~FaultPlan();
  FaultPlan(const FaultPlan&) = delete;
  FaultPlan& operator=(const FaultPlan&) = delete;

  // The `nth` statement (1 = the next one) of `op` on `table` ("" = any table) fails with
  // `code`. With `times` > 1 the following matching statements fail too (0 = every one after).
  FaultPlan& fail(std::string table, FaultOp op, int nth, Code code, int times = 1);
  // As fail(), and the thread's connection is dropped: the statement answers NoConnection and
  // the next one opens a new connection (an open transaction is lost with it).
  FaultPlan& dropConnection(std::string table, FaultOp op, int nth);

  // How many statements this plan made fail so far.
  int injected() const;

  // Called by the table layer before a statement: the failure to answer instead, or OK.
  // `table` is the table's name.
  static Status check(std::string_view table, FaultOp op);
  // The same for a statement over several tables (a transaction): a rule on any of them, or
  // on no table, counts it once.
  static Status check(const std::vector<std::string>& tables, FaultOp op);
  // True when the last failing check asked for the connection to go.
  static bool takeDropRequest();

 private:
  struct Rule {
    std::string table;
    FaultOp op;
    int countdown;  // matching statements still to let through before failing
    Code code;
    int times;  // failures left (0 = no limit)
    bool drop;
  };
  Status match(const std::vector<std::string_view>& tables, FaultOp op);
  mutable std::mutex mutex_;
  std::vector<Rule> rules_;
  int injected_ = 0;
};

}  // namespace db
