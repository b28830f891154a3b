// A classification field's column as it may enter an SQL statement: "TABLE.COLUMN" of one of
// the tables the statement reads, upper-cased, without the blanks around it. Anything else
// answers "" and must not enter the statement: the column is the only part of a condition that
// is not a literal.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace pavrq::classification {

std::string sqlColumn(std::string_view field, std::initializer_list<std::string_view> tables);

}  // namespace pavrq::classification
