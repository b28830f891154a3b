// The SQL the table layer writes for a table declaration: reads by key, reads in key order from
// a position, row writes, and the schema. Internal to the table layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/decl.h"

namespace db::detail {

std::string columnList(const TableDecl& d);
// SELECT every column WHERE every key component equals its input, first in key order.
std::string selectByKey(const TableDecl& d, const Key& k);
// Columns that make the order of a non-unique key total: the primary key's columns not in the
// key, or every other column when the table has no unique key.
std::vector<int> tieBreakers(const TableDecl& d, const Key& k);

struct PositionSql {
  std::string condition;     // "" when there is no position
  std::vector<int> sources;  // for each placeholder, the ordering column position it takes
};
// The rows at or after (dir > 0) / at or before (dir < 0) the values of the first `count`
// ordering columns; `inclusive` false leaves out the row equal to all of them.
PositionSql positionCondition(const TableDecl& d, const std::vector<int>& order,
                              const std::vector<bool>& descending, int count, bool inclusive,
                              int dir, Backend backend);
std::string selectOrdered(const TableDecl& d, const std::vector<int>& order,
                          const std::vector<bool>& descending, int dir,
                          const std::string& condition, int limit);
std::string insertRow(const TableDecl& d);
// UPDATE the given columns (in declaration order; every column to rewrite a row) WHERE the
// primary key equals the inputs that follow them.
std::string updateColumns(const TableDecl& d, const std::vector<int>& columns);
std::string deleteRow(const TableDecl& d);

// Whether a statement handed to a table gives rows to read (SELECT, WITH, VALUES...).
bool returnsRows(std::string_view statement);
// Whether a statement only reads (SELECT, WITH ... SELECT, VALUES, PRAGMA, SHOW).
bool isQuery(std::string_view statement);
// Whether a statement handed without values is kept prepared by its text: a query (SELECT,
// WITH, VALUES) that a procedure wrote with its literals. Anything else (schema work, session
// settings, writes) is prepared for the one run.
bool cachedByText(std::string_view statement);

// A column as CREATE TABLE and ALTER TABLE ... ADD COLUMN write it: name, type, default.
std::string columnDefinition(const Column& c, Backend backend);
// CREATE TABLE and CREATE INDEX statements of a declaration, for the backend; the first one
// creates the table.
std::vector<std::string> schemaOf(const TableDecl& d, Backend backend);

}  // namespace db::detail
