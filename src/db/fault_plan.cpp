/*
 * Decides, before a statement runs, whether a rule of the installed plan makes it fail. The static
 * check() functions load a process-wide pointer and hand the statement's tables to match(), which
 * walks the rules in order under the plan's mutex and returns the first failure due. A rule that
 * drops the connection also sets a per-thread flag, which takeDropRequest() must read on the
 * thread that made the check.
 */
#include "db/fault_plan.h"

#include <atomic>

#include "runtime/text.h"

namespace db {

namespace {
std::atomic<FaultPlan*> installed{nullptr};
thread_local bool dropRequested = false;

bool tableMatches(std::string_view rule, std::string_view table) {
  return rt::upper(rule) == rt::upper(table);
}

bool opMatches(FaultOp rule, FaultOp op) {
  // A commit is matched only by rules that ask for commits: "any statement" means the
  // statements that read or write a table.
  if (op == FaultOp::Commit || op == FaultOp::Begin) return rule == op;
  return rule == FaultOp::Any || rule == op;
}
}  // namespace

const char* faultOpName(FaultOp op) {
  switch (op) {
    case FaultOp::Any:
      return "statement";
    case FaultOp::Get:
      return "read by key";
    case FaultOp::Read:
      return "positioned read";
    case FaultOp::Insert:
      return "insert";
    case FaultOp::Update:
      return "update";
    case FaultOp::Remove:
      return "delete";
    case FaultOp::Sql:
      return "SQL statement";
    case FaultOp::Begin:
      return "begin of transaction";
    case FaultOp::Commit:
      return "commit";
  }
  return "statement";
}

FaultPlan::FaultPlan() {
  installed.store(this);
}

FaultPlan::~FaultPlan() {
  FaultPlan* self = this;
  // Clears the pointer only while it still names this plan, so a plan installed later stays in
  // force.
  installed.compare_exchange_strong(self, nullptr);
}

FaultPlan& FaultPlan::fail(std::string table, FaultOp op, int nth, Code code, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The countdown holds the matches to let through: nth 3 becomes 2, and nth 1, 0 or less becomes
  // 0, failing the next match.
  rules_.push_back({std::move(table), op, nth < 1 ? 0 : nth - 1, code, times, false});
  return *this;
}

FaultPlan& FaultPlan::dropConnection(std::string table, FaultOp op, int nth) {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_.push_back({std::move(table), op, nth < 1 ? 0 : nth - 1, Code::NoConnection, 1, true});
  return *this;
}

int FaultPlan::injected() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return injected_;
}

Status FaultPlan::match(const std::vector<std::string_view>& tables, FaultOp op) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Rule& r : rules_) {
    if (r.times < 0 || !opMatches(r.op, op)) continue;
    std::string_view table = tables.empty() ? std::string_view() : tables.front();
    // A commit fits whatever table the rule names; otherwise one matching table is enough, and the
    // message names it.
    bool onTable = r.table.empty() || op == FaultOp::Commit;
    for (std::string_view t : tables)
      if (!onTable && tableMatches(r.table, t)) {
        onTable = true;
        table = t;
      }
    if (!onTable) continue;
    // A rule still counting lets later rules see the same statement, but once a rule fires, those
    // after it do not count it.
    if (r.countdown > 0) {
      --r.countdown;
      continue;
    }
    // Zero means no limit, so a limited rule that reaches 0 moves to -1, which the loop skips:
    // times 2 goes 2, 1, -1.
    if (r.times > 0 && --r.times == 0) r.times = -1;  // spent
    ++injected_;
    if (r.drop) dropRequested = true;
    std::string where = table.empty() ? std::string() : " on " + std::string(table);
    return Status(r.code,
                  std::string(codeName(r.code)) + " (fault plan): " + faultOpName(op) + where);
  }
  return Status::OK();
}

Status FaultPlan::check(std::string_view table, FaultOp op) {
  FaultPlan* plan = installed.load(std::memory_order_relaxed);
  if (!plan) return Status::OK();
  return plan->match({table}, op);
}

Status FaultPlan::check(const std::vector<std::string>& tables, FaultOp op) {
  FaultPlan* plan = installed.load(std::memory_order_relaxed);
  if (!plan) return Status::OK();
  std::vector<std::string_view> names(tables.begin(), tables.end());
  return plan->match(names, op);
}

bool FaultPlan::takeDropRequest() {
  const bool d = dropRequested;
  dropRequested = false;
  return d;
}

}  // namespace db
