// A statement prepared once on this thread's session, with its input values and its bulk
// output columns bound to vectors. Reads fetch a whole batch at once, one row more than the
// statement's LIMIT can give, so that the driver always reaches the end of the result and no
// statement stays open between calls (an open SQLite statement would pin an old snapshot).
#pragma once

#include <soci/soci.h>

#include <memory>
#include <string>
#include <vector>

#include "db/decl.h"

namespace db::detail {

struct InSlot {
  explicit InSlot(Type t) : type(t) {}
  Type type;
  std::string s;
  int i = 0;
  double d = 0;
};

struct OutColumn {
  Type type;
  int store;  // index into the vector of its kind
};

struct Prepared {
  std::string text;
  std::unique_ptr<soci::statement> st;
  std::vector<InSlot> in;
  std::vector<int> inSource;  // which value each input takes (a column, or a position index)
  std::vector<OutColumn> out;
  std::vector<std::vector<std::string>> texts;
  std::vector<std::vector<double>> reals;
  std::vector<std::vector<int>> ints;
  std::vector<std::vector<soci::indicator>> inds;
  int fetchSize = 0;  // 0: the statement returns no rows
  int rows = 0;       // rows in the batch after execute

  void setFetchSize(int n);
  // Runs the statement; for a reading statement the batch is then in the vectors.
  void execute();
};

// Builds a statement over `text` whose placeholders are :p0, :p1... in `in` order and whose
// result columns are `outTypes` (empty for a statement without rows).
std::unique_ptr<Prepared> prepare(soci::session& sql, std::string text, std::vector<Type> inTypes,
                                  std::vector<int> inSource, const std::vector<Type>& outTypes,
                                  int fetchSize);

}  // namespace db::detail
