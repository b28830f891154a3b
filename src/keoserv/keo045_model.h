// What the rights-definition window (KEO045) edits for one procedure: per group, the
// restriction code of each control and the caption and flags of each field, plus the
// procedure flag. Groups are read when first shown; only what the user changed is written, all
// of it in one transaction.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/status.h"
#include "keoserv/frame_lists.h"
#include "keoserv/settings.h"

namespace keoserv {

// What a restriction code does to its control.
enum class Restriction { None, Disabled, Hidden, DisabledOnChange };
// "1D"/"1d" disabled, "1" with any other second character hidden, "2" with a second character
// disabled when changing a record; anything else none.
Restriction restrictionOf(std::string_view code);
// The code this window writes for each: "", "1D", "1O", "2D".
std::string restrictionCode(Restriction r);
// "Sin restricción", "Deshabilitado", "Oculto", "Deshabilitado al cambiar".
std::string restrictionName(Restriction r);

struct ControlSetting {
  std::string use;
  std::string code;  // as stored; kept as it is until the user chooses another restriction
  bool changed = false;
};

struct FieldSetting {
  std::string use, prefix;
  std::string caption;  // up to 20 characters; blank = the form's own prompt
  FieldFlags flags;
  bool changed = false;
};

struct GroupSettings {
  std::vector<ControlSetting> controls;
  std::vector<FieldSetting> fields;
};

class RightsDefinition {
 public:
  // Reads the procedure flag. A control or field given twice is kept once.
  RightsDefinition(std::string application, std::string procedureName,
                   const std::vector<ControlEntry>& controls,
                   const std::vector<FieldEntry>& fields);

  const std::string& procedureName() const { return procedure_; }
  // The settings of a group ("" = the blank group), read on first use.
  GroupSettings& group(const std::string& group);

  bool flag() const { return flag_; }
  void setFlag(bool on);

  // Writes every change in one transaction; nothing is written when a write fails.
  db::Status save();

 private:
  std::string application_, procedure_;
  std::vector<ControlEntry> controls_;
  std::vector<FieldEntry> fields_;
  std::map<std::string, GroupSettings> groups_;
  bool flag_ = false, flagChanged_ = false;
};

}  // namespace keoserv
