/*
 * Turns the non-blank dimensions of a group into a bit mask, and that mask into SQL conditions and
 * the values bound to them. The three functions walk kDimensions in the same order, so bits,
 * placeholders and values line up. A caller takes the shape first, then passes that same shape to
 * the other two.
 */
#include "brix/dimension_filter.h"

#include <array>

#include "brix/brix.h"

namespace brix::detail {

namespace {

using G = gxdata::PCTO_Group;
struct Dimension {
  const char* column;
  const rt::TextBase& (*value)(const G&);
};
// In the order of their conditions; the lot last, for the balances alone.
constexpr std::array<Dimension, 12> kDimensions{{
    {"UBICACION", [](const G& g) -> const rt::TextBase& { return g.UBICACION; }},
    {"IDTERCERO", [](const G& g) -> const rt::TextBase& { return g.IDTERCERO; }},
    {"CCOSTO", [](const G& g) -> const rt::TextBase& { return g.CCOSTO; }},
    {"AREA", [](const G& g) -> const rt::TextBase& { return g.AREA; }},
    {"DPTO", [](const G& g) -> const rt::TextBase& { return g.DPTO; }},
    {"GRUPO", [](const G& g) -> const rt::TextBase& { return g.GRUPO; }},
    {"SUBGRUPO", [](const G& g) -> const rt::TextBase& { return g.SUBGRUPO; }},
    {"SECCION", [](const G& g) -> const rt::TextBase& { return g.SECCION; }},
    {"SUCURSAL", [](const G& g) -> const rt::TextBase& { return g.SUCURSAL; }},
    {"PROYECTO", [](const G& g) -> const rt::TextBase& { return g.PROYECTO; }},
    {"PRODUCTO", [](const G& g) -> const rt::TextBase& { return g.PRODUCTO; }},
    {"LOTENROINTERNO", [](const G& g) -> const rt::TextBase& { return g.LOTENROINTERNO; }},
}};
// The lot is found by position, so it has to stay the last entry of the table.
constexpr size_t kLot = kDimensions.size() - 1;

}  // namespace

uint32_t dimensionShape(const gxdata::PCTO_Group& g, bool balances) {
  uint32_t shape = 0;
  for (size_t i = 0; i < kDimensions.size(); ++i)
    if ((balances || i != kLot) && !kDimensions[i].value(g).blank()) shape |= 1u << i;
  return shape;
}

// Shape 5 (bits 0 and 2) pushes UBICACION, then CCOSTO; with `first` at 6 they answer $6 and $7.
void addDimensionValues(const gxdata::PCTO_Group& g, uint32_t shape,
                        std::vector<db::SqlValue>& values) {
  for (size_t i = 0; i < kDimensions.size(); ++i)
    if (shape & (1u << i)) values.push_back(db::SqlValue::ofText(kDimensions[i].value(g).view()));
}

std::string dimensionConditions(std::string_view table, uint32_t shape, bool balances,
                                size_t first) {
  std::string s;
  size_t n = first;
  for (size_t i = 0; i < kDimensions.size(); ++i) {
    if (!(shape & (1u << i))) continue;
    const std::string name = std::string(table) + "." + kDimensions[i].column;
    // The number moves on only for a dimension in the shape, so the placeholders leave no gaps.
    const std::string bound = "$" + std::to_string(n++);
    // The value is bound once: the second test is against a blank literal and takes no
    // placeholder.
    if (balances)
      s += " AND (" + name + " = " + bound + " OR " + name + " = " + FNSQLFMT("") + ")";
    else
      s += " AND " + name + " = " + bound;
  }
  return s;
}

}  // namespace brix::detail
