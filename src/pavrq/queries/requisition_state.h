// The requisition state words, the state tests of a requisition and of an item, and the
// follow-up of an assignment to its purchase order and receipt. Every query and the printout
// filter and fill their rows with these.
//
//   StateWord s = chosenStateWord();                   // GLO:ESTADORQU as it is now
//   StateTests tests(onFailure);                       // onFailure: the frame's rule
//   if (tests.requisitionInState(s)) ...               // the requisition in RQU's buffer
//   if (!tests.itemState(s).excluded) ...              // the item in RQUI's buffer
//   tests.followUp(FollowUpForm::ToReceipt);           // the assignment in RQUZ's buffer
//
// The tests and the follow-up read through the thread's record buffers and leave in them what
// they read last (RQUI, RQUZ, OCPI, OCP, RMRI, RMR): a caller that needs one of those rows
// afterwards reads it again. Each test stops at the first row that decides it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/sql_value.h"
#include "db/status.h"
#include "db/table.h"

namespace pavrq::queries {

enum class StateWord {
  Generales,
  Generadas,
  Asignadas,
  ConCotizacion,
  ConOrdenDeCompra,
  Recibidas,
  None,  // empty, or not one of the six: nothing is filtered
};

// The six words, in the order every choice list offers them.
inline constexpr std::array<std::string_view, 6> kStateWords = {
    "Generales", "Generadas", "Asignadas", "Con Cotizacion", "Con Orden de Compra", "Recibidas"};

// The word a text names, ignoring case and trailing blanks; None for any other text.
StateWord stateWordOf(std::string_view text);
// The word chosen in GLO:ESTADORQU, read now.
StateWord chosenStateWord();
// Whether the word filters anything at all (Generales and None do not).
inline bool filters(StateWord s) {
  return s != StateWord::Generales && s != StateWord::None;
}

// A statement the database refused: the caller shows it under its failure rule and answers
// whether to go on (false: the user ends the application). Going on, the statement counts as
// one that gave no rows.
using SqlFailure = std::function<bool(std::string_view statement, const db::Status& status)>;

struct ItemState {
  bool excluded = false;  // false: the item is in the state
  int count = 0;          // the assignments that counted (the test stops at the first)
};

// The same tests as conditions of an SQL statement that reads RQUI rows (itemCondition) or RQU
// rows (requisitionCondition), for a list that reads only the rows in the state, a page at a
// time: they keep exactly the rows the tests below keep. "" when the word filters nothing.
std::string itemCondition(StateWord s);
std::string requisitionCondition(StateWord s);

enum class FollowUpForm {
  ToOrder,    // the purchase order and its item, found by key
  ToReceipt,  // further to the receipt and its item, found by SQL statements
};

class StateTests {
 public:
  explicit StateTests(SqlFailure onFailure) : failed_(std::move(onFailure)) {}

  // The item in RQUI's buffer, tested on its assignments (RQUZ) and, for the order and
  // receipt words, on the purchase-order items made from their quotation items (OCPI).
  // "Generadas": no assignment has a quotation (an item without assignments is in it);
  // "Asignadas": some assignment has none; "Con Cotizacion": some assignment has one, whether
  // or not an order was made from it; "Con Orden de Compra": some assignment's quotation item
  // has a purchase-order item; "Recibidas": some such order item has received a quantity.
  ItemState itemState(StateWord s);

  // The requisition in RQU's buffer: its state code must suit the word ("Generadas" below
  // "2", "Asignadas" exactly "2", the later words "2" or above), and one of its items must be
  // in the state. Generales and None take every requisition.
  bool requisitionInState(StateWord s);
  // The condition on RQU:ESTADO alone.
  static bool headerInState(StateWord s, std::string_view estado);

  // From the assignment in RQUZ's buffer: OCPI and OCP (and, ToReceipt, RMRI and RMR) hold the
  // first purchase-order item made from its quotation item, its order, that item's first
  // receipt item and its receipt; each buffer that has no such row is left clear.
  void followUp(FollowUpForm form);

  // False once the user chose to end the application at a refused statement.
  bool goingOn() const { return goOn_; }

 private:
  // Whether some purchase-order item of the quotation item in RQUZ's buffer qualifies: any
  // one, or (received) one with a received quantity.
  bool orderedFromQuotation(bool received);
  // Starts reading the order items of the quotation item in RQUZ's buffer into OCPI; false when
  // the statement is refused.
  bool readOrderItemsOfQuotation();
  bool refused(std::string_view statement, const db::Status& st);
  // Hands `table` the statement with its values bound (so that it is prepared once, whatever
  // the row); false when it is refused, which goes to the failure rule with its values written in.
  bool run(db::Table& table, const std::string& statement, const std::vector<db::SqlValue>& values);

  SqlFailure failed_;
  bool goOn_ = true;
};

}  // namespace pavrq::queries
