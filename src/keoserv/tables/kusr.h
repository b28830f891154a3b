// KUSR: the users who may sign in, each in one group.
#pragma once

#include "db/decl.h"
#include "db/table.h"
#include "runtime/text.h"

namespace keoserv {

// KUSR:RECORD, the fields in row order.
struct KUSR_Record {
  rt::Text<30> USUARIO;  // sign-in name
  rt::Text<100> NOMBRE;
  rt::Text<4> GRUPO;    // group (KGRP) for rights, screen settings and restrictions
  rt::Text<128> CLAVE;  // password hash in crypt form ("$argon2id$..."); never a password
  rt::Text<1> ACTIVO;   // "1" = may sign in and run procedures; anything else = inactive
};

const db::TableDecl& KUSR_decl();

struct KUSR_Table : db::TableOf<KUSR_Record> {
  KUSR_Table();
  const db::Key& KUSRLLAVE;   // (USUARIO) unique
  const db::Key& KUSRLLAVE1;  // (GRUPO, USUARIO); the users of a group
};

// This thread's buffer and manager, made on first use.
KUSR_Table& KUSR();

}  // namespace keoserv
