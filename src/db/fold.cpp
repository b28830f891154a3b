/*
 * Gives both databases the same text folding: SQLite calls back into rt::fold for each value,
 * while PostgreSQL gets an SQL expression built from rt::foldedCharacters().
 */
#include "db/fold.h"

#include <sqlite3.h>

#include "db/literal.h"
#include "runtime/fold.h"

namespace db::detail {

namespace {

void foldValue(sqlite3_context* context, int, sqlite3_value** args) {
  // NULL stays NULL, as STRICT makes it on PostgreSQL.
  if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // The text is asked for before its byte count, since the conversion to UTF-8 can change the
  // length.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const int bytes = sqlite3_value_bytes(args[0]);
  const std::string folded = rt::fold(std::string_view(text ? text : "", text ? bytes : 0));
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because the string is gone on return.
  sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

}  // namespace

void registerFold(void* sqliteHandle) {
  if (!sqliteHandle) return;
  // SQLite accepts a function in an index expression only when it is declared deterministic.
  sqlite3_create_function_v2(static_cast<sqlite3*>(sqliteHandle), rt::kFoldSqlFunction, 1,
                             SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             foldValue, nullptr, nullptr, nullptr);
}

std::string foldFunctionDdl() {
  // translate() takes the capitals and every letter that folds to one letter; replace() the
  // letters that fold to more ("ñ"), after translate has made their capitals small.
  std::string from = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", to = "abcdefghijklmnopqrstuvwxyz";
  std::string body;
  // translate() pairs characters by position, so both lists must grow by one character together.
  for (const auto& [letter, plain] : rt::foldedCharacters()) {
    if (plain.size() == 1) {
      from += letter;
      to += plain;
    }
  }
  body = "translate(t, " + sqlLiteral(from) + ", " + sqlLiteral(to) + ")";
  // Each pass wraps the expression built so far, leaving translate() innermost and therefore first
  // to run.
  for (const auto& [letter, plain] : rt::foldedCharacters())
    if (plain.size() != 1)
      body = "replace(" + body + ", " + sqlLiteral(letter) + ", " + sqlLiteral(plain) + ")";
  return std::string("CREATE OR REPLACE FUNCTION ") + rt::kFoldSqlFunction +
         "(t text) RETURNS text LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT " + body +
         " $$";
}

}  // namespace db::detail
