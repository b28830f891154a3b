// The system-services library as the procedures call it: the access check, the screen settings
// and control restrictions, the calendar, and the rights-definition and procedure-information
// windows. Texts pass by value; a text answer is read only at the characters each function
// names (keoserv::chars reads them by character). Names of applications, procedures, tables
// and controls compare ignoring case; users and groups exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "keoserv/frame_lists.h"
#include "runtime/date.h"

namespace keoserv {

// True when `user` may run `procedureName` of `application`; sets KEO::A_ADI, A_MOD, A_BOR and
// A_VERONLY to the user's rights on it (all 0 when refused). Refused: an unknown or inactive
// user, or one with neither a row of its own nor one of its group for the procedure. With
// `restrictionsFlag`, an allowed check also answers there what LEERSPR would for the procedure
// (a window's start reads both).
bool O_VERIFI(std::string user, std::string application, std::string procedureName,
              std::string* restrictionsFlag = nullptr);

// Character 1 is "1" when the control restrictions of the procedure are on; otherwise "0" or
// blank. At least one character.
std::string LEERSPR(std::string application, std::string procedureName);

// Characters 1 and 2 are the restriction code of the control for the group ("1D", "1d", "1x",
// "2x"...), blanks when it has none. At least two characters.
std::string LEERSCC(std::string application, std::string procedureName, std::string useLabel,
                    std::string group);

// 25 characters; 19 to 21 are the table flags of the prefix, blanks when it has none. The
// byte is the callers' 0 and selects nothing.
std::string LEERSFL(std::string tablePrefix, uint8_t reserved);

// 25 characters: 1-20 the field's caption for the group, 21-25 its flags; all blank when the
// field has no setting for that group. The exact group only: the caller chooses the blank
// group when the table flags say so.
std::string LEERSFC(std::string tablePrefix, std::string useLabel, std::string group);

// The calendar window ("Calendario"), opened on the month of `date` (today's when 0). Answers
// the day the user chose and accepted, or `date` itself when the user chose none or cancelled.
// The chosen date shows in `picture`, the picture of the field the calendar fills.
rt::Date O_CALENDAR(rt::Date date, std::string_view picture = "@d6");

// The rights-definition window for the procedure in KEO::PROCESO: for one group at a time, the
// restriction code of each control of `controls` and the caption and flags of each field of
// `fields`, and the procedure flag that turns the restrictions on. "Aceptar" saves, "Cancelar"
// saves nothing. A user holding neither add nor modify rights on "KEO045" only looks.
void KEO045(const std::vector<ControlEntry>& controls, const std::vector<FieldEntry>& fields);

// A window with what the system knows of the procedure: its name, application, module and the
// current user's (KEO::USUARIO) rights on it.
void O_TRAERTF(std::string nameWithUnderscore, std::string application, std::string module,
               std::string procedureName);

}  // namespace keoserv
