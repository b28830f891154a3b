#include "db/detail/sql_text.h"

#include <algorithm>
#include <initializer_list>

#include "runtime/fold.h"
#include "runtime/text.h"

namespace db::detail {
namespace {
std::string placeholder(size_t i) {
  return ":p" + std::to_string(i);
}
}  // namespace

std::string columnList(const TableDecl& d) {
  return d.columnList();
}

std::string selectByKey(const TableDecl& d, const Key& k) {
  std::string s = "SELECT " + columnList(d) + " FROM " + d.name() + " WHERE ";
  std::string order;
  for (size_t i = 0; i < k.parts.size(); ++i) {
    const std::string& name = d.columns()[k.parts[i].column].name;
    if (i) {
      s += " AND ";
      order += ", ";
    }
    s += name + " = " + placeholder(i);
    order += name + (k.parts[i].descending ? " DESC" : "");
  }
  for (int col : tieBreakers(d, k)) order += ", " + d.columns()[col].name;
  return s + " ORDER BY " + order + " LIMIT 1";
}

std::vector<int> tieBreakers(const TableDecl& d, const Key& k) {
  std::vector<int> cols;
  if (k.unique) return cols;
  auto inKey = [&](int col) {
    return std::any_of(k.parts.begin(), k.parts.end(),
                       [&](const KeyPart& p) { return p.column == col; });
  };
  if (const Key* pk = d.primary()) {
    for (const KeyPart& p : pk->parts)
      if (!inKey(p.column)) cols.push_back(p.column);
  } else {
    for (size_t c = 0; c < d.columns().size(); ++c)
      if (!inKey(static_cast<int>(c))) cols.push_back(static_cast<int>(c));
  }
  return cols;
}

PositionSql positionCondition(const TableDecl& d, const std::vector<int>& order,
                              const std::vector<bool>& descending, int count, bool inclusive,
                              int dir, Backend) {
  PositionSql r;
  if (count == 0) return r;
  // Which way each column must move from the position: ">" when its order and the reading
  // direction agree.
  std::vector<bool> greater(count);
  bool same = true;
  for (int i = 0; i < count; ++i) {
    greater[i] = (dir > 0) != descending[i];
    if (greater[i] != greater[0]) same = false;
  }
  auto name = [&](int i) { return d.columns()[order[i]].name; };
  if (same) {
    // A row value comparison, which both backends answer from the key's index.
    std::string lhs, rhs;
    for (int i = 0; i < count; ++i) {
      if (i) {
        lhs += ", ";
        rhs += ", ";
      }
      lhs += name(i);
      rhs += placeholder(r.sources.size());
      r.sources.push_back(i);
    }
    const std::string op = std::string(greater[0] ? ">" : "<") + (inclusive ? "=" : "");
    r.condition = "(" + lhs + ") " + op + " (" + rhs + ")";
    return r;
  }
  // Mixed directions: the first column bounds the range (so the index is used), then
  // (c1 > v1 OR (c1 = v1 AND (c2 > v2 OR ...))).
  r.condition = name(0) + (greater[0] ? " >= " : " <= ") + placeholder(r.sources.size());
  r.sources.push_back(0);
  std::string nested;
  for (int i = count - 1; i >= 0; --i) {
    const bool last = i == count - 1;
    std::string op = greater[i] ? ">" : "<";
    if (last && inclusive) op += "=";
    std::string cmp = name(i) + " " + op + " ";
    // Placeholders are numbered later, in the order they appear; remember the column.
    std::string term = cmp + "\x01" + std::to_string(i) + "\x02";
    if (!last)
      term = "(" + term + " OR (" + name(i) + " = \x01" + std::to_string(i) + "\x02 AND " + nested +
             "))";
    nested = term;
  }
  // Number the placeholders in the order they appear in the text.
  std::string out;
  for (size_t p = 0; p < nested.size(); ++p) {
    if (nested[p] == '\x01') {
      const size_t end = nested.find('\x02', p);
      r.sources.push_back(std::stoi(nested.substr(p + 1, end - p - 1)));
      out += placeholder(r.sources.size() - 1);
      p = end;
    } else {
      out += nested[p];
    }
  }
  r.condition += " AND " + out;
  return r;
}

std::string selectOrdered(const TableDecl& d, const std::vector<int>& order,
                          const std::vector<bool>& descending, int dir,
                          const std::string& condition, int limit) {
  std::string s = "SELECT " + columnList(d) + " FROM " + d.name();
  if (!condition.empty()) s += " WHERE " + condition;
  s += " ORDER BY ";
  for (size_t i = 0; i < order.size(); ++i) {
    if (i) s += ", ";
    s += d.columns()[order[i]].name;
    if ((dir < 0) != descending[i]) s += " DESC";
  }
  return s + " LIMIT " + std::to_string(limit);
}

std::string insertRow(const TableDecl& d) {
  std::string vals;
  for (size_t i = 0; i < d.columns().size(); ++i) {
    if (i) vals += ", ";
    vals += placeholder(i);
  }
  return "INSERT INTO " + d.name() + " (" + columnList(d) + ") VALUES (" + vals + ")";
}

namespace {
std::string wherePrimary(const TableDecl& d, size_t firstPlaceholder) {
  std::string s;
  const Key* pk = d.primary();
  for (size_t i = 0; i < pk->parts.size(); ++i) {
    if (i) s += " AND ";
    s += d.columns()[pk->parts[i].column].name + " = " + placeholder(firstPlaceholder + i);
  }
  return s;
}
}  // namespace

std::string updateColumns(const TableDecl& d, const std::vector<int>& columns) {
  std::string s = "UPDATE " + d.name() + " SET ";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i) s += ", ";
    s += d.columns()[columns[i]].name + " = " + placeholder(i);
  }
  return s + " WHERE " + wherePrimary(d, columns.size());
}

std::string deleteRow(const TableDecl& d) {
  return "DELETE FROM " + d.name() + " WHERE " + wherePrimary(d, 0);
}

namespace {
// The statement's first word in capitals (at most 7 letters), past blanks and parentheses.
std::string firstWord(std::string_view s) {
  size_t i = 0;
  while (i < s.size() &&
         (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '('))
    ++i;
  return rt::upper(s.substr(i, 7));
}
bool startsWith(const std::string& word, std::initializer_list<const char*> any) {
  for (const char* w : any)
    if (word.rfind(w, 0) == 0) return true;
  return false;
}
bool startsAsQuery(std::string_view s) {
  return startsWith(firstWord(s), {"SELECT", "WITH", "VALUES", "PRAGMA", "SHOW", "EXPLAIN"});
}
// Whether s holds `word` (in capitals), in any case; without copying s, as every statement
// handed to a table is asked this.
bool holds(std::string_view s, std::string_view word) {
  auto same = [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b; };
  return std::search(s.begin(), s.end(), word.begin(), word.end(), same) != s.end();
}
bool hasReturning(std::string_view s) {
  return holds(s, " RETURNING ");
}
}  // namespace

bool returnsRows(std::string_view s) {
  // A write that hands rows back (UPDATE ... RETURNING) is read like a query. The first word
  // is asked first: a query is answered without a search through its whole text.
  return startsAsQuery(s) || hasReturning(s);
}

bool isQuery(std::string_view s) {
  if (!startsAsQuery(s)) return false;
  if (startsWith(firstWord(s), {"SELECT", "VALUES", "PRAGMA", "SHOW"})) return true;
  // A WITH may lead a write (WITH ... UPDATE ... RETURNING), and so may an EXPLAIN ANALYZE: a
  // word of a write makes it one.
  for (const char* word : {" RETURNING ", "INSERT ", "UPDATE ", "DELETE "})
    if (holds(s, word)) return false;
  return true;
}

bool cachedByText(std::string_view s) {
  return startsWith(firstWord(s), {"SELECT", "WITH", "VALUES"}) && isQuery(s);
}

std::string columnDefinition(const Column& c, Backend backend) {
  const bool pg = backend == Backend::Postgres;
  std::string s = c.name + " ";
  switch (c.type) {
    // Texts compare byte by byte on both backends, so key order is the same everywhere.
    case Type::Text:
      s += "VARCHAR(" + std::to_string(c.width) + ")" + (pg ? " COLLATE \"C\"" : "") +
           " NOT NULL DEFAULT ''";
      break;
    // Dates are stored as YYYYMMDD numbers, 0 for none: they sort as dates and compare with
    // the 'YYYYMMDD' literals of the date picture on both backends.
    case Type::Date:
      s += "INTEGER NOT NULL DEFAULT 0";
      break;
    case Type::Real:
      s += "DOUBLE PRECISION NOT NULL DEFAULT 0";
      break;
    case Type::Long:
      s += "INTEGER NOT NULL DEFAULT 0";
      break;
    case Type::Short:
    case Type::Byte:
      s += pg ? "SMALLINT NOT NULL DEFAULT 0" : "INTEGER NOT NULL DEFAULT 0";
      break;
  }
  return s;
}

std::vector<std::string> schemaOf(const TableDecl& d, Backend backend) {
  std::string s = "CREATE TABLE IF NOT EXISTS " + d.name() + " (";
  for (size_t i = 0; i < d.columns().size(); ++i) {
    if (i) s += ", ";
    s += columnDefinition(d.columns()[i], backend);
  }
  s += ")";
  std::vector<std::string> out{s};
  for (const auto& k : d.keys()) {
    std::string idx = std::string("CREATE ") + (k->unique ? "UNIQUE " : "") +
                      "INDEX IF NOT EXISTS " + d.name() + "_" + k->name + " ON " + d.name() + " (";
    for (size_t i = 0; i < k->parts.size(); ++i) {
      if (i) idx += ", ";
      idx += d.columns()[k->parts[i].column].name + (k->parts[i].descending ? " DESC" : "");
    }
    // A key that allows duplicates is read in key order with the tie-breakers after it; with
    // them in the index the database reads that order straight from it, without sorting.
    for (int col : tieBreakers(d, *k)) idx += ", " + d.columns()[col].name;
    out.push_back(idx + ")");
  }
  for (const TableDecl::FoldedIndex& f : d.foldedIndexes()) {
    std::string idx =
        "CREATE INDEX IF NOT EXISTS " + d.name() + "_" + f.name + " ON " + d.name() + " (";
    for (size_t i = 0; i < f.parts.size(); ++i) {
      const std::string& column = d.columns()[f.parts[i].first].name;
      if (i) idx += ", ";
      idx += f.parts[i].second ? std::string(rt::kFoldSqlFunction) + "(" + column + ")" : column;
    }
    out.push_back(idx + ")");
  }
  return out;
}

}  // namespace db::detail
