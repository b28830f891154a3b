// A small table for the class-library tests: a code, a name, a value and a group.
#pragma once

#include <cstdio>

#include "db/decl.h"
#include "db/schema.h"
#include "db/table.h"

namespace cltest {

struct ItemRecord {
  rt::Text<10> CODE;
  rt::Text<40> NAME;
  double VALOR = 0;
  int32_t GRUPO = 0;
};

inline const db::TableDecl& itemDecl() {
  static auto d = db::Decl<ItemRecord>("CLITEM", "ITM")
                      .text(&ItemRecord::CODE, "CODE")
                      .text(&ItemRecord::NAME, "NAME")
                      .real(&ItemRecord::VALOR, "VALOR")
                      .lng(&ItemRecord::GRUPO, "GRUPO")
                      .key("ITMLLAVE", {"CODE"}, db::kUnique)
                      .key("ITMLLAVE1", {"GRUPO", "CODE"}, db::kDuplicates)
                      .build();
  return *d;
}

struct Item : db::TableOf<ItemRecord> {
  Item() : db::TableOf<ItemRecord>(itemDecl()) {}
  const db::Key& ITMLLAVE = *decl().key("ITMLLAVE");
  const db::Key& ITMLLAVE1 = *decl().key("ITMLLAVE1");
};

// Rows "I000".."I<n-1>", named "Item <i>", in groups 1, 2, 3 by turn.
inline db::Status fillItems(Item& t, int n) {
  for (int i = 0; i < n; ++i) {
    t.clear();
    char code[8];
    std::snprintf(code, sizeof code, "I%03d", i);
    t.CODE = code;
    t.NAME = "Item " + std::to_string(i);
    t.VALOR = i;
    t.GRUPO = 1 + i % 3;
    if (db::Status st = t.insert(); !st.ok()) return st;
  }
  return db::Status::OK();
}

}  // namespace cltest
