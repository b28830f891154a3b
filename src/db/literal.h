// SQL text literals. The one place where a value becomes part of an SQL statement's text (the
// query helpers' FNSQLFMT is this function): the literal always ends where the value ends,
// whatever characters the value holds.
#pragma once

#include <string>
#include <string_view>

namespace db {

// 'value' with every quote doubled. Trailing blanks are left out (texts compare without them
// and are stored without them); a text ends at its first zero byte. Both backends read the
// result the same way: PostgreSQL sessions run with standard_conforming_strings on, so a
// backslash is an ordinary character on both.
std::string sqlLiteral(std::string_view value);

}  // namespace db
