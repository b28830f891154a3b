// The layout of the setting texts: the table flags (characters 19-21 of KTFL:FLAGS) and a
// field setting (caption 1-20, flags 21-25 of KCFG:SETTING). Each flag is "1" when set.
#pragma once

#include <string>
#include <string_view>

namespace keoserv {

struct TableFlags {
  bool settingsOn = false;  // 19: the field settings of the table apply
  bool byGroup = false;     // 20: those of the user's group; off = those of the blank group
  bool closeForms = false;  // 21: the table's forms close as soon as they open
};

struct FieldFlags {
  bool disabled = false;          // 21
  bool notRequired = false;       // 22
  bool required = false;          // 23
  bool hidden = false;            // 24
  bool disabledOnChange = false;  // 25
  bool any() const { return disabled || notRequired || required || hidden || disabledOnChange; }
};

// 25 characters, blanks but for the flags.
std::string tableFlagsText(TableFlags flags);
TableFlags tableFlagsOf(std::string_view text);

// 25 characters: the caption cut or padded to 20, then the five flags ("1" or blank).
std::string fieldSettingText(std::string_view caption, FieldFlags flags);
FieldFlags fieldFlagsOf(std::string_view setting);
// Characters 1-20 without trailing blanks.
std::string fieldCaptionOf(std::string_view setting);

}  // namespace keoserv
