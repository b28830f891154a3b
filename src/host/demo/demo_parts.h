// What the demo loaders share: the load's context (today, the tallies, the internal keys of the
// documents written so far), writing a row only where its primary key is free, and the internal
// keys made the way the system makes them.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "db/status.h"
#include "db/table.h"
#include "host/demo/demo_data.h"
#include "runtime/date.h"

namespace host::demo {

// The transaction code of requisitions (VCO:TRANS_RQU), whose dimension rules TRR holds.
inline constexpr const char* kRequisitionTransaction = "RQ";

struct Demo {
  rt::Date today = 0;
  DemoLoadCounts counts;
  // Internal keys of the documents of this load, by warehouse and number ("01/00000001").
  std::map<std::string, std::string> requisitionKeys, quotationKeys, orderKeys;

  rt::Date daysAgo(int days) const { return rt::addDays(today, -days); }
};

// Writes `row` unless a row with the same primary key (the table's first unique key) exists;
// an existing row is left untouched and counted as present.
db::Status ensureRow(db::Table& table, Demo& demo);

template <class R>
db::Status ensureRow(db::TableOf<R>& table, const R& row, Demo& demo) {
  table = row;
  return ensureRow(static_cast<db::Table&>(table), demo);
}

// A failure of one table, named so that the message says where the load stopped.
db::Status failedOn(const db::Table& table, const db::Status& st);

// The next record number of a numbered table (ART:CNSART...): one more than the highest taken.
int32_t nextRecordNumber(std::string_view table, std::string_view column);

// An internal key as the system makes it: company, site and warehouse without trailing blanks,
// the date as year, month and day, the time of day in hundredths and the suffix, cut to 40.
std::string internalKey(std::string_view warehouse, rt::Date day, rt::Time time,
                        std::string_view suffix);

// Year (four digits) and month (two) of a stock period.
struct Period {
  std::string year, month;
};
Period periodOf(rt::Date day);

std::string documentRef(std::string_view warehouse, std::string_view number);

// The cost centres of the demo and the department and area each one decides.
struct CostCentre {
  const char* code;
  const char* name;
  const char* department;
  const char* area;
};
const CostCentre* costCentre(std::string_view code);

// How many requisition and quotation numbers the demo documents take.
int requisitionNumbersTaken();
int quotationNumbersTaken();

// An article of the demo company as the loaders give it.
struct Article {
  const char* code;
  const char* description;
  const char* presentation;
  const char* unit;
  const char* supplyGroup;
  const char* articleGroup;
  const char* brand;
  double minimum, maximum, stock, cost;
  const char* kind = "U";  // "C": compound, never replenished automatically
  double reorder = 0;      // the threshold instead of the minimum when the reorder type is "R"
  const char* reorderType = "";
};

// Writes the article unless its code is there already (a new one takes `nextNumber`, then
// counts on), with its balances of this month and the month before; `position` varies its
// last transaction and alternate code.
db::Status writeArticle(const Article& a, std::string_view warehouse, double minimum,
                        double maximum, double stock, int position, int32_t& nextNumber,
                        Demo& demo);

// The loaders, by subject, in the order loadDemoData runs them.
db::Status loadStaff(Demo& demo);
db::Status loadParameters(Demo& demo);
db::Status loadDimensions(Demo& demo);
db::Status loadUnits(Demo& demo);
db::Status loadArticlesAndStock(Demo& demo);
db::Status loadSuppliersAndGroups(Demo& demo);
db::Status loadAssignmentSuppliers(Demo& demo);
db::Status loadReplenishmentExamples(Demo& demo);
db::Status loadQuotationHeaders(Demo& demo);
db::Status loadRequisitions(Demo& demo);
db::Status loadQuotationItems(Demo& demo);
db::Status loadOrdersAndReceipts(Demo& demo);

}  // namespace host::demo
