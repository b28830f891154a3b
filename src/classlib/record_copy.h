// A copy of a table's record buffer, to put back later: a form cancelled under the change
// request gives its caller the record as it was.
#pragma once

#include <string>
#include <vector>

#include "db/table.h"

namespace classlib {

class RecordCopy {
 public:
  RecordCopy() = default;
  // Every field of the buffer: texts as they stand, numbers and dates exactly.
  static RecordCopy of(const db::Table& table);
  // The same into this copy, over what it held: a copy taken again for each row of a list
  // keeps its room and allocates nothing once its texts are as long as the row's.
  void take(const db::Table& table);
  // Puts the copied fields back into the buffer of the same table.
  void restore(db::Table& table) const;
  bool empty() const { return texts_.empty(); }

 private:
  std::vector<std::string> texts_;  // one per column; numbers keep theirs in numbers_
  std::vector<double> numbers_;
};

}  // namespace classlib
