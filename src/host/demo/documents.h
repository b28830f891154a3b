// The demo's documents as data: requisitions with their items and assignments, the quotations
// made from some assignments, a purchase order made from one quotation and the receipt of part of
// it. Days count back from today ("daysAgo") or forward ("inDays").
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/date.h"

namespace host::demo {

struct DemoAssignment {
  const char* supplier;
  const char* quotation = nullptr;  // number of the quotation made from it; none yet when null
  const char* quotationItem = nullptr;
};

struct DemoItem {
  const char* article;  // an article, or a machine in a fixed-asset requisition
  double quantity;      // in the commercial unit
  const char* unit;     // commercial unit
  const char* costCentre;
  const char* project;
  const char* tramite;  // "" new, "1" not assigned, "2" assigned
  const char* via = "TER";
  double ordered = 0;  // quantity on purchase orders
  std::vector<DemoAssignment> assignments = {};
};

struct DemoRequisition {
  const char* number;
  const char* warehouse;
  const char* state;  // "1" registered, "2" assigned, "X" annulled
  const char* kind;   // "S" stock, "A" fixed asset
  const char* directCharge;
  const char* requester;
  int16_t quotations;
  int daysAgo;
  rt::Time at;
  int requiredInDays;   // from today; negative for a date already past
  int assignedDaysAgo;  // -1: purchasing has not assigned it
  const char* notes;
  std::vector<DemoItem> items;
};

struct DemoQuotation {
  const char* number;
  const char* warehouse;
  const char* supplier;
  const char* buyer;
  const char* via;
  const char* kind;
  int daysAgo;
  rt::Time at;
  int sequence;                // the quotation's place in its generation run
  std::vector<double> prices;  // unit prices quoted, by item; none while unanswered
};

struct DemoOrderItem {
  const char* item;
  const char* quotationItem;
  double received;
};

struct DemoOrder {
  const char* number;
  const char* warehouse;
  const char* quotation;
  int daysAgo;
  rt::Time at;
  std::vector<DemoOrderItem> items;
};

struct DemoReceiptItem {
  const char* item;
  const char* orderItem;
  double quantity;
};

struct DemoReceipt {
  const char* number;
  const char* warehouse;
  const char* order;
  int daysAgo;
  rt::Time at;
  std::vector<DemoReceiptItem> items;
};

const std::vector<DemoRequisition>& demoRequisitions();
// The requisitions to assign to suppliers (assignment_demo.cpp), part of demoRequisitions().
const std::vector<DemoRequisition>& assignmentRequisitions();
const std::vector<DemoQuotation>& demoQuotations();
const std::vector<DemoOrder>& demoOrders();
const std::vector<DemoReceipt>& demoReceipts();

}  // namespace host::demo
