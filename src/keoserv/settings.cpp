/*
 * Writes the setting flags at fixed character positions, counted from 1, and reads them back; each
 * writer and its reader must agree on those positions.
 */
#include "keoserv/settings.h"

#include "keoserv/codes.h"
#include "runtime/text.h"

namespace keoserv {

namespace {

const char* flag(bool on) {
  return on ? "1" : " ";
}
bool isSet(std::string_view text, size_t position) {
  return chars(text, position, position) == "1";
}

}  // namespace

std::string tableFlagsText(TableFlags flags) {
  // Eighteen blanks put the first flag at character 19; with all three on, 19 to 21 hold "111" and
  // blanks follow to 25.
  std::string text(18, ' ');
  text += flag(flags.settingsOn);
  text += flags.byGroup ? "1" : "0";
  text += flag(flags.closeForms);
  return padded(text, 25);
}

TableFlags tableFlagsOf(std::string_view text) {
  // Looser than the other flags, which need exactly "1": here a "2" also counts as on.
  const std::string byGroup = chars(text, 20, 20);
  return TableFlags{isSet(text, 19), byGroup != " " && byGroup != "0", isSet(text, 21)};
}

std::string fieldSettingText(std::string_view caption, FieldFlags flags) {
  std::string text = padded(caption, 20);
  text += flag(flags.disabled);
  text += flag(flags.notRequired);
  text += flag(flags.required);
  text += flag(flags.hidden);
  text += flag(flags.disabledOnChange);
  return text;
}

FieldFlags fieldFlagsOf(std::string_view setting) {
  // The positions must follow the order of the members of FieldFlags.
  return FieldFlags{isSet(setting, 21), isSet(setting, 22), isSet(setting, 23), isSet(setting, 24),
                    isSet(setting, 25)};
}

std::string fieldCaptionOf(std::string_view setting) {
  return std::string(rt::clip(chars(setting, 1, 20)));
}

}  // namespace keoserv
