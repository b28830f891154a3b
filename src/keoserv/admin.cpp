/*
 * Keeps the rows of the library's tables through one shared path. A call checks its widths first,
 * then clears the table's buffer, sets the key columns and passes the table to writeRow or
 * removeRow, which look the row up and pick insert, update or remove. A found row is read into
 * that same buffer, so other columns are assigned only after the lookup, in the fill callback.
 * readUser and checkWorkplace read by the same keys but write nothing. Keys must be normalised
 * here exactly as the readers do it: nameKey for program names, plain clipping for users and
 * groups.
 */
#include "keoserv/admin.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "keoserv/codes.h"
#include "keoserv/tables.h"

namespace keoserv {

namespace {

// A text and the number of characters its column holds. It is only a view, so the string behind it
// must outlive the check; here these are the callers' own parameters.
struct Width {
  std::string_view value;
  size_t width;
};

// Stops at the first value that is too long and quotes it in the answer. Trailing blanks do not
// count: with width 4, "AB      " passes and "ABCDE" is refused.
db::Status checkWidths(std::initializer_list<Width> names) {
  for (const Width& n : names)
    if (!fits(n.value, n.width))
      return {db::Code::BadRequest, "\"" + std::string(rt::clip(n.value)) + "\" es más largo que " +
                                        std::to_string(n.width) + " caracteres"};
  return {};
}

// The buffer holds the key values of the row: rewrites that row with `fill` applied, or inserts
// a new one.
template <class Table, class Fill>
db::Status writeRow(Table& table, const db::Key& key, Fill fill) {
  // Reads a found row into the buffer, over whatever was there. That is why fill runs after it:
  // values set earlier would be replaced by the stored ones.
  const db::Status st = table.get(key);
  // Only NotFound leads to an insert. Other failures go back to the caller, so a failed read is
  // not taken for a missing row.
  if (st.code() == db::Code::NotFound) {  // the buffer still holds the key values
    fill();
    return table.insert();
  }
  if (!st.ok()) return st;
  fill();
  // Columns that fill does not touch keep their stored values, since get has just loaded them.
  return table.update();
}

// The buffer holds the key values of the row: removes it when there is one.
template <class Table>
db::Status removeRow(Table& table, const db::Key& key) {
  const db::Status st = table.get(key);
  // A missing row already is the wanted result, so removing twice answers Ok both times.
  if (st.code() == db::Code::NotFound) return {};
  if (!st.ok()) return st;
  return table.remove();
}

// Shared by the group and user setters, which check the widths first and leave either the group or
// the user blank. Both are part of the key, so a group's row and a user's row for the same
// procedure stay apart.
db::Status writeRights(const std::string& application, const std::string& procedureName,
                       std::string_view group, std::string_view user, Rights rights) {
  // The namespace is needed on the right: the local reference has the function's name and hides it
  // from its own initializer on.
  auto& KDER = keoserv::KDER();
  KDER.clear();
  KDER.APLICACION = nameKey(application);
  KDER.PROCESO = nameKey(procedureName);
  KDER.GRUPO = rt::clip(group);
  KDER.USUARIO = rt::clip(user);
  return writeRow(KDER, KDER.KDERLLAVE, [&] {
    KDER.A_ADI = rights.A_ADI;
    KDER.A_MOD = rights.A_MOD;
    KDER.A_BOR = rights.A_BOR;
    KDER.A_VERONLY = rights.A_VERONLY;
  });
}

}  // namespace

// Rewrites name, group, hash and active flag together. Saving an existing user with a blank hash
// therefore also wipes the hash stored before; to change one column, pass the current values of
// the others.
db::Status saveUser(std::string user, std::string name, std::string group, std::string passwordHash,
                    bool active) {
  if (db::Status st = checkWidths({{user, 30}, {group, 4}, {passwordHash, 128}}); !st.ok())
    return st;
  if (rt::clip(user).empty()) return {db::Code::BadRequest, "falta el usuario"};
  const std::string_view hash = rt::clip(passwordHash);
  // The empty test comes first because front() on an empty view is undefined.
  if (!hash.empty() && hash.front() != '$')
    return {db::Code::BadRequest, "la clave debe llegar como un hash, nunca en claro"};
  auto& KUSR = keoserv::KUSR();
  KUSR.clear();
  KUSR.USUARIO = rt::clip(user);
  return writeRow(KUSR, KUSR.KUSRLLAVE, [&] {
    KUSR.NOMBRE = name;
    KUSR.GRUPO = rt::clip(group);
    KUSR.CLAVE = hash;
    KUSR.ACTIVO = active ? "1" : "0";
  });
}

db::Status readUser(std::string user, KUSR_Record& out) {
  // A name too long for the column cannot be stored, so the answer is NotFound without a lookup.
  if (!fits(user, 30)) return {db::Code::NotFound, "no such user"};
  auto& KUSR = keoserv::KUSR();
  KUSR.clear();
  KUSR.USUARIO = rt::clip(user);
  const db::Status st = KUSR.get(KUSR.KUSRLLAVE);
  // `out` is left as it was unless the row was read.
  if (st.ok()) out = KUSR.record();
  return st;
}

db::Status saveGroup(std::string group, std::string description) {
  if (db::Status st = checkWidths({{group, 4}}); !st.ok()) return st;
  auto& KGRP = keoserv::KGRP();
  KGRP.clear();
  KGRP.GRUPO = rt::clip(group);
  // Saving a group that exists replaces its description.
  return writeRow(KGRP, KGRP.KGRPLLAVE, [&] { KGRP.DESCRIPCION = description; });
}

db::Status addWorkplace(std::string user, std::string company, std::string site,
                        std::string warehouse) {
  if (db::Status st = checkWidths({{user, 30}, {company, 20}, {site, 20}, {warehouse, 2}});
      !st.ok())
    return st;
  auto& KUBI = keoserv::KUBI();
  KUBI.clear();
  KUBI.USUARIO = rt::clip(user);
  KUBI.COMPANIA = rt::clip(company);
  KUBI.IDSEDE = rt::clip(site);
  KUBI.BODEGA = rt::clip(warehouse);
  // Nothing to fill: the four key values are all this call stores, and repeating it keeps one row.
  return writeRow(KUBI, KUBI.KUBILLAVE, [] {});
}

db::Status checkWorkplace(std::string user, std::string company, std::string site,
                          std::string warehouse) {
  // This is a question, not a write, so a value that is too long means "no" and not BadRequest as
  // in addWorkplace.
  if (!fits(user, 30) || !fits(company, 20) || !fits(site, 20) || !fits(warehouse, 2))
    return {db::Code::NotFound, "no such workplace"};
  auto& KUBI = keoserv::KUBI();
  KUBI.clear();
  KUBI.USUARIO = rt::clip(user);
  KUBI.COMPANIA = rt::clip(company);
  KUBI.IDSEDE = rt::clip(site);
  KUBI.BODEGA = rt::clip(warehouse);
  return KUBI.get(KUBI.KUBILLAVE);
}

db::Status setGroupRights(std::string application, std::string procedureName, std::string group,
                          Rights rights) {
  if (db::Status st = checkWidths({{application, 12}, {procedureName, 25}, {group, 4}}); !st.ok())
    return st;
  // A blank group is accepted and gives the row whose group and user are both blank.
  return writeRights(application, procedureName, group, "", rights);
}

db::Status setUserRights(std::string application, std::string procedureName, std::string user,
                         Rights rights) {
  if (db::Status st = checkWidths({{application, 12}, {procedureName, 25}, {user, 30}}); !st.ok())
    return st;
  // With the user blank as well, the key would be that of the blank group's row, and this call
  // would change the rights of that group.
  if (rt::clip(user).empty()) return {db::Code::BadRequest, "falta el usuario"};
  return writeRights(application, procedureName, "", user, rights);
}

db::Status removeRights(std::string application, std::string procedureName, std::string group,
                        std::string user) {
  if (db::Status st = checkWidths({{application, 12}, {procedureName, 25}, {group, 4}, {user, 30}});
      !st.ok())
    return st;
  // With group and user both given the key matches no row the two setters write; with both blank
  // it is the blank group's row.
  auto& KDER = keoserv::KDER();
  KDER.clear();
  KDER.APLICACION = nameKey(application);
  KDER.PROCESO = nameKey(procedureName);
  KDER.GRUPO = rt::clip(group);
  KDER.USUARIO = rt::clip(user);
  return removeRow(KDER, KDER.KDERLLAVE);
}

db::Status setTableFlags(std::string tablePrefix, TableFlags flags) {
  if (db::Status st = checkWidths({{tablePrefix, 41}}); !st.ok()) return st;
  auto& KTFL = keoserv::KTFL();
  KTFL.clear();
  KTFL.PREFIJO = nameKey(tablePrefix);
  return writeRow(KTFL, KTFL.KTFLLLAVE, [&] { KTFL.FLAGS = tableFlagsText(flags); });
}

db::Status setFieldSetting(std::string tablePrefix, std::string useLabel, std::string group,
                           std::string setting) {
  if (db::Status st = checkWidths({{tablePrefix, 41}, {useLabel, 41}, {group, 4}}); !st.ok())
    return st;
  auto& KCFG = keoserv::KCFG();
  KCFG.clear();
  KCFG.PREFIJO = nameKey(tablePrefix);
  KCFG.USO = nameKey(useLabel);
  KCFG.GRUPO = rt::clip(group);
  if (rt::clip(setting).empty()) return removeRow(KCFG, KCFG.KCFGLLAVE);
  // Stored at exactly 25 characters: a setting of 8 gets 17 blanks, a longer one is cut.
  return writeRow(KCFG, KCFG.KCFGLLAVE, [&] { KCFG.SETTING = padded(setting, 25); });
}

db::Status setProcedureFlag(std::string application, std::string procedureName, bool on) {
  if (db::Status st = checkWidths({{application, 12}, {procedureName, 25}}); !st.ok()) return st;
  auto& KPRF = keoserv::KPRF();
  KPRF.clear();
  KPRF.APLICACION = nameKey(application);
  KPRF.PROCESO = nameKey(procedureName);
  // Off is stored as a "0" row; the row is not removed.
  return writeRow(KPRF, KPRF.KPRFLLAVE, [&] { KPRF.FLAG = on ? "1" : "0"; });
}

db::Status setRestriction(std::string application, std::string procedureName, std::string useLabel,
                          std::string group, std::string code) {
  if (db::Status st = checkWidths(
          {{application, 12}, {procedureName, 25}, {useLabel, 41}, {group, 4}, {code, 2}});
      !st.ok())
    return st;
  auto& KRES = keoserv::KRES();
  KRES.clear();
  KRES.APLICACION = nameKey(application);
  KRES.PROCESO = nameKey(procedureName);
  KRES.USO = nameKey(useLabel);
  KRES.GRUPO = rt::clip(group);
  if (rt::clip(code).empty()) return removeRow(KRES, KRES.KRESLLAVE);
  // The code keeps the case it came in, unlike the names in the key; restrictionOf accepts both
  // "1d" and "1D".
  return writeRow(KRES, KRES.KRESLLAVE, [&] { KRES.CODIGO = code; });
}

}  // namespace keoserv
