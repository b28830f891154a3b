/*
 * Holds the settings being edited for one procedure and writes them back through the functions of
 * admin.h. Groups are loaded into a map when first asked for, and the window edits those copies in
 * place and marks what it changed. save walks the marked entries inside one transaction and clears
 * the marks only after the commit, so after a failure the same changes can be saved again.
 */
#include "keoserv/keo045_model.h"

#include <set>
#include <utility>

#include "db/transaction.h"
#include "keoserv/admin.h"
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/tables.h"
#include "runtime/text.h"

namespace keoserv {

Restriction restrictionOf(std::string_view code) {
  // Missing characters come back as blanks, so "1" alone has a blank second character and means
  // hidden, while "2" alone means no restriction. Only the second is upper-cased, as the first is
  // compared with digits.
  const std::string first = chars(code, 1, 1), second = rt::upper(chars(code, 2, 2));
  if (first == "1") return second == "D" ? Restriction::Disabled : Restriction::Hidden;
  if (first == "2" && second != " ") return Restriction::DisabledOnChange;
  return Restriction::None;
}

std::string restrictionCode(Restriction r) {
  switch (r) {
    case Restriction::Disabled:
      return "1D";
    case Restriction::Hidden:
      return "1O";
    case Restriction::DisabledOnChange:
      return "2D";
    case Restriction::None:
      break;
  }
  return "";
}

std::string restrictionName(Restriction r) {
  switch (r) {
    case Restriction::Disabled:
      return "Deshabilitado";
    case Restriction::Hidden:
      return "Oculto";
    case Restriction::DisabledOnChange:
      return "Deshabilitado al cambiar";
    case Restriction::None:
      break;
  }
  return "Sin restricción";
}

RightsDefinition::RightsDefinition(std::string application, std::string procedureName,
                                   const std::vector<ControlEntry>& controls,
                                   const std::vector<FieldEntry>& fields)
    : application_(std::move(application)), procedure_(std::move(procedureName)) {
  std::set<std::string> seen;
  // insert reports false for a name already seen, so the first spelling is kept and "?ok" after
  // "?OK" is dropped.
  for (const ControlEntry& c : controls)
    if (!c.USO.blank() && seen.insert(nameKey(c.USO)).second) controls_.push_back(c);
  seen.clear();
  for (const FieldEntry& f : fields)
    if (!f.USO.blank() && seen.insert(nameKey(f.PREFIJO) + "\n" + nameKey(f.USO)).second)
      fields_.push_back(f);
  flag_ = LEERSPR(application_, procedure_) == "1";
}

GroupSettings& RightsDefinition::group(const std::string& group) {
  const auto found = groups_.find(group);
  if (found != groups_.end()) return found->second;
  // Creates the entry and fills it below; the returned reference stays valid when more groups are
  // added.
  GroupSettings& g = groups_[group];
  for (const ControlEntry& c : controls_) {
    // Clipped, so a stored blank code becomes empty, the same as no restriction.
    const std::string code(rt::clip(LEERSCC(application_, procedure_, c.USO.str(), group)));
    g.controls.push_back({c.USO.str(), code});
  }
  for (const FieldEntry& f : fields_) {
    const std::string setting = LEERSFC(f.PREFIJO.str(), f.USO.str(), group);
    g.fields.push_back(
        {f.USO.str(), f.PREFIJO.str(), fieldCaptionOf(setting), fieldFlagsOf(setting)});
  }
  return g;
}

void RightsDefinition::setFlag(bool on) {
  if (on == flag_) return;
  flag_ = on;
  // Each real change flips the mark, so switching on and back off leaves it false and save writes
  // no flag row.
  flagChanged_ = !flagChanged_;
}

db::Status RightsDefinition::save() {
  // Names the three tables that the setters below write. Leaving early on a failure skips the
  // commit, so earlier writes of this save do not stay.
  db::Transaction tx({&KRES(), &KCFG(), &KPRF()});
  if (!tx.status().ok()) return tx.status();
  for (const auto& [group, settings] : groups_) {
    for (const ControlSetting& c : settings.controls) {
      if (!c.changed) continue;
      // A control set back to no restriction has an empty code, and setRestriction then removes
      // its row.
      if (db::Status st = setRestriction(application_, procedure_, c.use, group, c.code); !st.ok())
        return st;
    }
    for (const FieldSetting& f : settings.fields) {
      if (!f.changed) continue;
      if (db::Status st =
              setFieldSetting(f.prefix, f.use, group, fieldSettingText(f.caption, f.flags));
          !st.ok())
        return st;
    }
  }
  if (flagChanged_) {
    if (db::Status st = setProcedureFlag(application_, procedure_, flag_); !st.ok()) return st;
  }
  if (db::Status st = tx.commit(); !st.ok()) return st;
  // Written: the next save starts from here.
  for (auto& [group, settings] : groups_) {
    // Done only once the commit has succeeded; clearing earlier would lose the changes of a save
    // that failed.
    for (ControlSetting& c : settings.controls) c.changed = false;
    for (FieldSetting& f : settings.fields) f.changed = false;
  }
  flagChanged_ = false;
  return {};
}

}  // namespace keoserv
