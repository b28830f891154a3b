/*
 * Looks for contradictions in the stored data by counting the rows that break each rule.
 * brokenInvariants runs the table of statements through count, then adds one check of the storage
 * itself that depends on the backend: SQLite's integrity check over a second, read-only handle, or
 * a search of the PostgreSQL catalog for invalid indexes. Each finding becomes one line of text,
 * so a test can compare the result with an empty list and print whatever is left.
 */
#include "crash/invariants.h"

#include <sqlite3.h>

#include "db/database.h"
#include "db/fold.h"
#include "host/sql_count.h"

namespace crashtest {
namespace {

// The statement must answer a single number, 0 when the rule holds. `what` opens the reported
// text, as in "requisitions without a number: 3".
struct Rule {
  const char* what;
  const char* statement;  // counts the rows that break the rule
};

// Numbers are compared within one company, so two companies may both hold 00000001, while CNSRQU
// and CNSCTZ must be unique across their whole table. The "held twice" statements count repeated
// values, not rows: one number shared by three requisitions gives 1. The consecutive checks look
// just at numbers whose length equals LONGITUD: with LONGITUD 8 and ULTIMO 7, 00000007 passes and
// 00000008 is counted.
const Rule kRules[] = {
    {"items without their requisition",
     "SELECT COUNT(*) FROM RQUI WHERE NOT EXISTS "
     "(SELECT 1 FROM RQU WHERE RQU.CNSRQU = RQUI.CNSRQU)"},
    {"assignments without their item",
     "SELECT COUNT(*) FROM RQUZ WHERE NOT EXISTS (SELECT 1 FROM RQUI WHERE "
     "RQUI.CNSRQU = RQUZ.CNSRQU AND RQUI.ITEM_RQU = RQUZ.ITEM_RQU)"},
    {"generation figures without their item",
     "SELECT COUNT(*) FROM RQUG WHERE NOT EXISTS (SELECT 1 FROM RQUI WHERE "
     "RQUI.CNSRQU = RQUG.CNSRQU AND RQUI.ITEM_RQU = RQUG.ITEM_RQU)"},
    // An assignment writes its rows and the states together.
    {"items assigned without an assignment",
     "SELECT COUNT(*) FROM RQUI WHERE RQUI.TRAMITE = '2' AND NOT EXISTS (SELECT 1 FROM RQUZ "
     "WHERE RQUZ.CNSRQU = RQUI.CNSRQU AND RQUZ.ITEM_RQU = RQUI.ITEM_RQU)"},
    {"requisitions assigned without an assignment",
     "SELECT COUNT(*) FROM RQU WHERE RQU.ESTADO = '2' AND NOT EXISTS "
     "(SELECT 1 FROM RQUZ WHERE RQUZ.CNSRQU = RQU.CNSRQU)"},
    {"quotation items without their quotation",
     "SELECT COUNT(*) FROM CTZI WHERE NOT EXISTS "
     "(SELECT 1 FROM CTZ WHERE CTZ.CNSCTZ = CTZI.CNSCTZ)"},
    {"assignments taken into a quotation that does not exist",
     "SELECT COUNT(*) FROM RQUZ WHERE COALESCE(RQUZ.CNSCTZ, '') <> '' AND NOT EXISTS "
     "(SELECT 1 FROM CTZ WHERE CTZ.CNSCTZ = RQUZ.CNSCTZ)"},
    {"requisitions without a number",
     "SELECT COUNT(*) FROM RQU WHERE COALESCE(RQU.NRO_RQU, '') = ''"},
    {"requisition numbers held twice",
     "SELECT COUNT(*) FROM (SELECT RQU.COMPANIA, RQU.NRO_RQU FROM RQU "
     "GROUP BY RQU.COMPANIA, RQU.NRO_RQU HAVING COUNT(*) > 1) twice"},
    {"requisition keys held twice",
     "SELECT COUNT(*) FROM (SELECT RQU.CNSRQU FROM RQU GROUP BY RQU.CNSRQU "
     "HAVING COUNT(*) > 1) twice"},
    {"item numbers held twice",
     "SELECT COUNT(*) FROM (SELECT RQUI.CNSRQU, RQUI.ITEM_RQU FROM RQUI "
     "GROUP BY RQUI.CNSRQU, RQUI.ITEM_RQU HAVING COUNT(*) > 1) twice"},
    {"quotation numbers held twice",
     "SELECT COUNT(*) FROM (SELECT CTZ.COMPANIA, CTZ.NRO_CTZ FROM CTZ "
     "GROUP BY CTZ.COMPANIA, CTZ.NRO_CTZ HAVING COUNT(*) > 1) twice"},
    {"quotation keys held twice",
     "SELECT COUNT(*) FROM (SELECT CTZ.CNSCTZ FROM CTZ GROUP BY CTZ.CNSCTZ "
     "HAVING COUNT(*) > 1) twice"},
    // A number above its counter would be handed out again.
    {"requisition numbers above their consecutive",
     "SELECT COUNT(*) FROM RQU, GCSS WHERE GCSS.PREFIJO = 'RQU' AND "
     "GCSS.COMPANIA = RQU.COMPANIA AND LENGTH(RQU.NRO_RQU) = GCSS.LONGITUD AND "
     "CAST(RQU.NRO_RQU AS BIGINT) > GCSS.ULTIMO"},
    {"quotation numbers above their consecutive",
     "SELECT COUNT(*) FROM CTZ, GCSS WHERE GCSS.PREFIJO = 'CTZ' AND "
     "GCSS.COMPANIA = CTZ.COMPANIA AND LENGTH(CTZ.NRO_CTZ) = GCSS.LONGITUD AND "
     "CAST(CTZ.NRO_CTZ AS BIGINT) > GCSS.ULTIMO"},
};

// SQLite's own check of the file: pages, indexes against their tables.
std::string sqliteIntegrity() {
  const std::string cs = db::connectionString();
  // Drops everything up to the first colon. Without a colon, npos + 1 wraps to 0 and the whole
  // string is the path.
  const std::string path = cs.substr(cs.find(':') + 1);
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when the open fails, and it still has to be closed.
    sqlite3_close(handle);
    return "cannot open " + path;
  }
  // Waits up to five seconds for another connection's lock instead of failing at once as busy.
  sqlite3_busy_timeout(handle, 5000);
  // The indexes over folded texts call the folding function; without it the check cannot
  // read them and answers an error instead of "ok".
  db::detail::registerFold(handle);
  std::string answer;
  const int rc = sqlite3_exec(
      handle, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        // The check answers one row per problem, joined here with "; "; a sound file gives the
        // single row "ok".
        text += (text.empty() ? "" : "; ") + std::string(values[0] ? values[0] : "");
        return 0;
      },
      &answer, nullptr);
  // The message belongs to the handle, so it is copied before the close.
  if (rc != SQLITE_OK && answer.empty()) answer = sqlite3_errmsg(handle);
  sqlite3_close(handle);
  return answer;
}

}  // namespace

long long count(const std::string& statement) {
  return hosttest::sqlCount(statement);
}

std::vector<std::string> brokenInvariants() {
  std::vector<std::string> broken;
  for (const Rule& r : kRules) {
    const long long n = count(r.statement);
    // A statement that fails counts as -1, which is not 0 either, so a rule that could not be
    // checked is reported as broken.
    if (n != 0) broken.push_back(std::string(r.what) + ": " + std::to_string(n));
  }
  if (db::backend() == db::Backend::Sqlite) {
    const std::string integrity = sqliteIntegrity();
    if (integrity != "ok") broken.push_back("integrity check: " + integrity);
  } else {
    // An index left invalid by a build that did not finish.
    const long long invalid = count(
        "SELECT COUNT(*) FROM pg_index, pg_class, pg_namespace WHERE "
        "pg_class.oid = pg_index.indrelid AND pg_namespace.oid = pg_class.relnamespace AND "
        "pg_namespace.nspname = current_schema() AND NOT pg_index.indisvalid");
    if (invalid != 0) broken.push_back("invalid indexes: " + std::to_string(invalid));
  }
  return broken;
}

}  // namespace crashtest
