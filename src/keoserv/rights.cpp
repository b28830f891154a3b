#include "keoserv/rights.h"

#include <charconv>

#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/tables/kusr.h"

namespace keoserv {

namespace {

// The user's row, the user's own KDER row and the group's, and (when asked for) the procedure's
// restrictions flag, in one statement: a window reads them at every open. $1 the user, $2 the
// application, $3 the procedure, each as its key holds it. The password hash is not read.
// The rights of a row come after its PROCESO, which is never blank in a row that exists.
constexpr const char* kAccessColumns =
    "SELECT KUSR.USUARIO, KUSR.NOMBRE, KUSR.GRUPO, '', KUSR.ACTIVO, "
    "U.PROCESO, U.A_ADI, U.A_MOD, U.A_BOR, U.A_VERONLY, "
    "G.PROCESO, G.A_ADI, G.A_MOD, G.A_BOR, G.A_VERONLY";
constexpr const char* kAccessTables =
    " FROM KUSR"
    " LEFT JOIN KDER U ON U.APLICACION = $2 AND U.PROCESO = $3 AND U.GRUPO = '' AND "
    "U.USUARIO = $1"
    " LEFT JOIN KDER G ON G.APLICACION = $2 AND G.PROCESO = $3 AND G.GRUPO = KUSR.GRUPO AND "
    "G.USUARIO = ''";
constexpr const char* kFlagColumn = ", P.FLAG";
constexpr const char* kFlagTable = " LEFT JOIN KPRF P ON P.APLICACION = $2 AND P.PROCESO = $3";
constexpr const char* kWhere = " WHERE KUSR.USUARIO = $1";

const std::string& accessStatement(bool withFlag) {
  static const std::string plain = std::string(kAccessColumns) + kAccessTables + kWhere;
  static const std::string flagged =
      std::string(kAccessColumns) + kFlagColumn + kAccessTables + kFlagTable + kWhere;
  return withFlag ? flagged : plain;
}

// The extra columns after the user's five: each rights row is its PROCESO and four rights.
constexpr size_t kUserRow = 0, kGroupRow = 5, kFlag = 10;

uint8_t rightOf(const std::string& text) {
  unsigned v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return static_cast<uint8_t>(v);
}

// The rights row starting at extra column `at`; false when the row does not exist.
bool rowAt(const std::vector<std::string>& extra, size_t at, Rights& out) {
  if (extra.size() < at + 5 || extra[at].empty()) return false;
  out = Rights{rightOf(extra[at + 1]), rightOf(extra[at + 2]), rightOf(extra[at + 3]),
               rightOf(extra[at + 4])};
  return true;
}

}  // namespace

Access accessOf(const std::string& user, const std::string& application,
                const std::string& procedureName, std::string* restrictionsFlag) {
  Access refused;
  const std::string app = nameKey(application), proc = nameKey(procedureName);
  if (rt::clip(user).empty() || !fits(user, 30) || proc.empty() || !fits(app, 12) ||
      !fits(proc, 25))
    return refused;

  auto& KUSR = keoserv::KUSR();
  KUSR.clear();
  const bool withFlag = restrictionsFlag != nullptr;
  db::Status st =
      KUSR.sql(accessStatement(withFlag), {db::SqlValue::ofText(rt::clip(user)),
                                           db::SqlValue::ofText(app), db::SqlValue::ofText(proc)});
  if (st.ok()) st = KUSR.next();
  if (!st.ok()) {
    // A table that cannot be read: the rights are read again without the flag's table, so
    // that the failure is told as the rights' or as the flag's, whichever it is.
    if (st.code() != db::Code::EndOfData && withFlag) {
      Access access = accessOf(user, application, procedureName);
      if (access.allowed) *restrictionsFlag = LEERSPR(application, procedureName);
      return access;
    }
    if (st.code() != db::Code::EndOfData) refused.status = st;
    return refused;
  }
  // The key is unique: the statement gives one row at most.
  const std::vector<std::string> extra = KUSR.extraColumns();
  while (KUSR.next().ok()) {
  }
  if (KUSR.ACTIVO != "1") return refused;

  Access access;
  access.allowed = true;
  // The user's own row first: it names the user and no group.
  if (!rowAt(extra, kUserRow, access.rights) && !rowAt(extra, kGroupRow, access.rights))
    return refused;
  if (withFlag) *restrictionsFlag = padded(extra.size() > kFlag ? extra[kFlag] : "", 1);
  return access;
}

}  // namespace keoserv
