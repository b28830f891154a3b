// Writing the assignment of one requisition item to the chosen suppliers: one RQUZ row per
// supplier, then the item marked assigned ("2") with the assignment's group and route.
//
// An item is written as a whole or not at all, under a transaction over RQUZ and RQUI: the
// check that it has no assignment row yet, its rows and the item itself. Two sessions that
// assign the same item at once therefore never both write it: the second one waits for the
// first and then finds the item assigned. A row the database refuses leaves the item as it was
// (no rows of this run, its state unchanged); the caller reports it and goes on.
#pragma once

#include <string>
#include <vector>

#include "db/status.h"
#include "gxdata/tables/rqu.h"
#include "gxdata/tables/rqui.h"

namespace pavrq::assignment {

// The most suppliers one run assigns an item to.
inline constexpr int kMostSuppliers = 20;

// RQU:ESTADO of an annulled requisition. Assigning its items or deleting their assignments
// leaves the header annulled: neither may bring back a requisition someone annulled.
inline constexpr const char* kAnnulled = "X";

struct Assignment {
  std::string group;                   // GLO:UPG
  std::string route;                   // GLO:VIA
  std::vector<std::string> suppliers;  // in order, at most kMostSuppliers, no repeats
};

enum class ItemOutcome {
  Assigned,         // rows written and the item marked
  AlreadyAssigned,  // the item had assignment rows: nothing written
  NothingWritten,   // no supplier to write
  Failed,           // the database refused something: nothing of the item was written
};

struct ItemResult {
  ItemOutcome outcome = ItemOutcome::NothingWritten;
  int rows = 0;          // RQUZ rows written
  db::Status status;     // Failed: what the database answered
  std::string table;     // Failed: the table that refused ("RQUZ", "RQUI")
  std::string supplier;  // Failed on a row: its supplier
};

// Assigns the item in `RQUI` (its requisition and item number are read from it) of
// requisition `RQU`. On Assigned, `RQUI` holds the item as now stored.
ItemResult assignItem(const Assignment& a, const gxdata::RQU_Table& RQU, gxdata::RQUI_Table& RQUI);

// The requisition marked assigned after a global run: its number of quotations, state "2" (an
// annulled one stays annulled) and today as its purchasing date. `RQU` is read again by its
// internal key first.
db::Status markRequisitionAssigned(gxdata::RQU_Table& RQU, uint8_t quotations);

}  // namespace pavrq::assignment
