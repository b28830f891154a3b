/*
 * Writes a text as an SQL literal through db::sqlLiteral.
 */
#include "brix/brix.h"
#include "db/literal.h"

namespace brix {

std::string FNSQLFMT(std::string_view value) {
  return db::sqlLiteral(value);
}

}  // namespace brix
