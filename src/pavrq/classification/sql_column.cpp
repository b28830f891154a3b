/*
 * Splits the field at its first dot and answers it only when the table is listed and the column is
 * plain letters, digits and underscores.
 */
#include "pavrq/classification/sql_column.h"

#include <cctype>

#include "runtime/text.h"

namespace pavrq::classification {

std::string sqlColumn(std::string_view field, std::initializer_list<std::string_view> tables) {
  field = rt::clip(field);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  const std::string f = rt::upper(field);
  const size_t dot = f.find('.');
  // "RQU." has its dot at 3 and size 4, so 3 + 1 == 4 means no column.
  if (dot == std::string::npos || dot + 1 == f.size()) return {};
  const std::string table = f.substr(0, dot), column = f.substr(dot + 1);
  bool known = false;
  for (std::string_view t : tables) known = known || table == rt::upper(t);
  if (!known) return {};
  for (char c : column)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
  return f;
}

}  // namespace pavrq::classification
