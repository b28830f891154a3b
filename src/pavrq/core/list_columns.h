// A list's columns declared as data: header, picture, width and the field each shows.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "runtime/window/control.h"

namespace pavrq::core {

struct ColumnSpec {
  const char* header;
  const char* picture;
  int width;  // characters; 0 = carried in the row, not shown
  const char* field;
  rt::Justify justify = rt::Justify::Left;
};

template <size_t N>
std::vector<rt::Column> listColumns(const std::array<ColumnSpec, N>& specs) {
  std::vector<rt::Column> out;
  for (const ColumnSpec& c : specs)
    out.push_back(rt::column(c.header, c.picture, c.width, c.field, c.justify));
  return out;
}

}  // namespace pavrq::core
