// Folding a text for comparisons that ignore case and accents, in Spanish order: the lookups'
// locators and orders compare folded texts. ASCII letters go to lower case; the accented
// letters of Spanish and its neighbours (upper or lower case) go to their plain letter; "ñ" and
// "Ñ" go to "n~", so that they sort after every "n" and before "o" ("nube" < "ñandú" < "oso").
// Every other byte stays as it is, so a folded text keeps its length in characters but not
// always in bytes.
//
// The same folding runs inside the database (see db/fold.h), so the list's SQL and the runtime
// agree on every text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

std::string fold(std::string_view text);

// The name of the same folding inside the database.
inline constexpr const char* kFoldSqlFunction = "pavrq_fold";

// The characters fold changes and what each becomes, as UTF-8 texts; the ASCII capitals are
// not among them.
const std::vector<std::pair<std::string, std::string>>& foldedCharacters();

}  // namespace rt
