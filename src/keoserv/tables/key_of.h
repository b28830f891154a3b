// The key of a declaration by name, for the key members of the table managers.
#pragma once

#include <cassert>
#include <string_view>

#include "db/decl.h"

namespace keoserv {

inline const db::Key& keyOf(const db::TableDecl& decl, std::string_view name) {
  const db::Key* key = decl.key(name);
  // A manager naming a key its declaration does not have is a mistake in this library.
  assert(key && "the table declares no key of that name");
  return *key;
}

}  // namespace keoserv
