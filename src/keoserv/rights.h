// Who may run a procedure, and with which rights. The rights of a user come from the user's own
// row of KDER when there is one, else from the row of the user's group (KUSR:GRUPO). A user
// without either row, an unknown user and an inactive one are refused: no procedure is ever
// allowed by default. A row with all four rights 0 allows the procedure with none of them (the
// frame then runs its child forms in view mode).
#pragma once

#include <cstdint>
#include <string>

#include "db/status.h"

namespace keoserv {

struct Rights {
  uint8_t A_ADI = 0;      // add
  uint8_t A_MOD = 0;      // modify
  uint8_t A_BOR = 0;      // delete
  uint8_t A_VERONLY = 0;  // view only
  unsigned sum() const { return A_ADI + A_MOD + A_BOR + A_VERONLY; }
};

struct Access {
  bool allowed = false;
  Rights rights;      // all 0 when refused
  db::Status status;  // not ok only when a table could not be read (then refused)
};

// The access of `user` to `procedureName` of `application`, read without touching the KEO:
// variables (O_VERIFI sets them from this). Procedure and application names compare ignoring
// case. With `restrictionsFlag`, an allowed access also gives the procedure's restrictions flag
// there, as LEERSPR answers it, read with the rights.
Access accessOf(const std::string& user, const std::string& application,
                const std::string& procedureName, std::string* restrictionsFlag = nullptr);

}  // namespace keoserv
