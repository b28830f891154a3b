// The query-helper libraries: BRIX (SQL literals, consecutive numbers, system variables,
// dimension names) and BRIXAL (stock on hand and quantities on order). Each answers in the
// form its callers rely on; how each figure is computed is in docs/query-helpers.md.
#pragma once

#include "classlib/library_objects.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/status.h"
#include "gxdata/pcto.h"
#include "runtime/text.h"

namespace brix {

// The value as a complete SQL literal, to append right after "=", "<=" or ">=".
std::string FNSQLFMT(std::string_view value);

// The next consecutive number of a prefix (kept in GLO:PREFIJOCNS first), at most 16
// characters; blank when the prefix has no consecutive defined or none could be taken.
rt::Text<16> OGENGCSS(std::string_view prefix, std::string_view mode = "1",
                      std::string_view other = "");

// A system variable's value; its default (and the variable is registered with it, its
// description and type) when it does not exist.
std::string LEERVSV(std::string_view name, uint8_t flag, std::string_view description,
                    std::string_view type, std::string_view defaultValue, std::string_view = "",
                    std::string_view = "");

// The dimension's name, blank for an index that is no defined dimension; the dimension's DTR
// row is left in the DTR buffer (cleared when there is none).
rt::Text<20> VERDTR(std::string_view index, uint8_t flag = 0);

// Start and end routines of the library.
void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject);
void end();

}  // namespace brix

namespace brixal {

// Stock on hand of an article in a warehouse (of the user's company) for a period (year of four
// digits, month of two) and the dimensions of the group that are not blank. The balance row
// read is left in the SAI buffer (cleared when there is none).
double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year,
                std::string_view month, const gxdata::PCTO_Group& group, uint8_t flag1 = 0,
                uint8_t flag2 = 0, uint8_t flag3 = 0, uint8_t flag4 = 0);
// The same stock on hand in one statement, the SAI buffer left alone: for lists that show the
// figure and never the balance row.
double stockOnHand(std::string_view warehouse, std::string_view article, std::string_view year,
                   std::string_view month, const gxdata::PCTO_Group& group);

// Quantity of the article on order in the warehouse: without a type, what purchase orders
// still have to deliver; with type "R", what open requisitions ask for and is not ordered yet.
double VERORDENADA(std::string_view warehouse, std::string_view article,
                   const gxdata::PCTO_Group& group, std::string_view type = "");

void start(classlib::ErrorObject* errorObject, classlib::Settings* settingsObject);
void end();

}  // namespace brixal

namespace brixal {

// The figures VEREXIST and VERORDENADA (both kinds) give with a cleared dimension group, for
// many articles of one warehouse of the user's company at once: three statements for the whole
// list instead of three per article. Articles with nothing on hand or on order answer zeros; a
// statement the database refuses answers its failure (the figures are then not to be trusted).
struct StockFigures {
  double onHand = 0;          // VEREXIST for the period
  double onOrder = 0;         // VERORDENADA without a type: purchase orders still to deliver
  double onRequisitions = 0;  // VERORDENADA with "R": open requisitions not yet ordered
};
db::Status stockFigures(std::string_view warehouse, const std::vector<std::string>& articles,
                        std::string_view year, std::string_view month,
                        std::unordered_map<std::string, StockFigures>& figures);

}  // namespace brixal
