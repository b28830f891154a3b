/*
 * Decides whether requisitions and items are in a chosen state, and traces an assignment to its
 * order and receipt. The state rules exist twice, as SQL conditions and as tests that read rows
 * through the shared buffers; a change to one must be made in the other, or they will keep
 * different rows. The tests nest from requisition to items, assignments and order items, each
 * level taking its keys from the buffer the level above filled. When the user ends the application
 * at a refused statement, goOn_ turns false and the item and assignment loops stop.
 */
#include "pavrq/queries/requisition_state.h"

#include <string>

#include "classlib/view_values.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "runtime/text.h"

namespace pavrq::queries {

namespace {

// The statements of the tests run for every row a list reads: their values are bound, never
// written into the text.
std::string bound(std::vector<db::SqlValue>& values, std::string_view value) {
  return classlib::placeholder(values, db::SqlValue::ofText(value));
}

}  // namespace

StateWord stateWordOf(std::string_view text) {
  const std::string wanted = rt::upper(rt::clip(text));
  // The position found becomes the enum value, so kStateWords and StateWord must keep the same
  // order: "recibidas" matches index 5, which is Recibidas. A blank text matches no word and gives
  // None.
  for (size_t i = 0; i < kStateWords.size(); ++i)
    if (wanted == rt::upper(kStateWords[i])) return static_cast<StateWord>(i);
  return StateWord::None;
}

StateWord chosenStateWord() {
  return stateWordOf(GLO::ESTADORQU.view());
}

namespace {

// The assignments of the RQUI row, those with a quotation, and the purchase-order items of
// such an assignment's quotation item. A missing value reads as blank or 0, as in a buffer.
constexpr const char* kAssignments =
    "SELECT 1 FROM RQUZ WHERE RQUZ.CNSRQU = RQUI.CNSRQU AND RQUZ.ITEM_RQU = RQUI.ITEM_RQU "
    "AND RQUZ.ARTICULO = RQUI.ARTICULO";
// COALESCE turns a missing quotation into a blank, so that NOT over this condition is true for it.
// With a bare NULL the result would be unknown and "Asignadas" would lose the row.
constexpr const char* kQuoted = "COALESCE(TRIM(RQUZ.CNSCTZ), '') <> ''";
constexpr const char* kOrderItems =
    "SELECT 1 FROM OCPI WHERE OCPI.CNSCTZ = RQUZ.CNSCTZ AND OCPI.ITEM_CTZ = RQUZ.ITEM_CTZ";

}  // namespace

// The text refers to the RQUI row of the enclosing statement, which must read that table under its
// own name. The words overlap: an item with one quoted and one unquoted assignment satisfies both
// Asignadas and ConCotizacion, but not Generadas.
std::string itemCondition(StateWord s) {
  const std::string assignments = kAssignments;
  switch (s) {
    case StateWord::Generadas:
      return "NOT EXISTS (" + assignments + " AND " + kQuoted + ")";
    case StateWord::Asignadas:
      return "EXISTS (" + assignments + " AND NOT " + kQuoted + ")";
    case StateWord::ConCotizacion:
      return "EXISTS (" + assignments + " AND " + kQuoted + ")";
    case StateWord::ConOrdenDeCompra:
      return "EXISTS (" + assignments + " AND " + kQuoted + " AND EXISTS (" + kOrderItems + "))";
    case StateWord::Recibidas:
      return "EXISTS (" + assignments + " AND " + kQuoted + " AND EXISTS (" + kOrderItems +
             " AND COALESCE(OCPI.Q_RECIBIDA, 0) <> 0))";
    case StateWord::Generales:
    case StateWord::None:
      return "";
  }
  return "";
}

std::string requisitionCondition(StateWord s) {
  const std::string items = itemCondition(s);
  if (items.empty()) return "";
  // One-character codes compare as texts: a missing one is blank, below "1".
  const std::string estado = "COALESCE(RQU.ESTADO, '')";
  // A code of "3" satisfies only the last form, "2" the last two, and "1" or a blank only the
  // first. Words that filter nothing have already returned.
  const std::string header = s == StateWord::Generadas   ? estado + " < '2'"
                             : s == StateWord::Asignadas ? estado + " = '2'"
                                                         : estado + " >= '2'";
  return header + " AND EXISTS (SELECT 1 FROM RQUI WHERE RQUI.CNSRQU = RQU.CNSRQU AND " + items +
         ")";
}

bool StateTests::refused(std::string_view statement, const db::Status& st) {
  if (failed_ && !failed_(statement, st)) goOn_ = false;
  return true;
}

bool StateTests::headerInState(StateWord s, std::string_view estado) {
  // One-character codes compare as texts: a blank sorts below "1".
  const auto c = rt::compareText(estado, "2");
  switch (s) {
    case StateWord::Generadas:
      return c < 0;
    case StateWord::Asignadas:
      return c == 0;
    case StateWord::ConCotizacion:
    case StateWord::ConOrdenDeCompra:
    case StateWord::Recibidas:
      return c >= 0;
    case StateWord::Generales:
    case StateWord::None:
      return true;
  }
  return true;
}

bool StateTests::run(db::Table& table, const std::string& statement,
                     const std::vector<db::SqlValue>& values) {
  if (const db::Status st = table.sql(statement, values); !st.ok()) {
    refused(db::statementWithValues(statement, values), st);
    return false;
  }
  return true;
}

bool StateTests::readOrderItemsOfQuotation() {
  auto& RQUZ = gxdata::RQUZ();
  std::vector<db::SqlValue> values;
  const std::string statement =
      "SELECT * FROM OCPI WHERE OCPI.CNSCTZ = " + bound(values, RQUZ.CNSCTZ.view()) +
      " AND OCPI.ITEM_CTZ = " + bound(values, RQUZ.ITEM_CTZ.view()) + " ORDER BY OCPI.CNSCTZ";
  return run(gxdata::OCPI(), statement, values);
}

bool StateTests::orderedFromQuotation(bool received) {
  auto& OCPI = gxdata::OCPI();
  if (!readOrderItemsOfQuotation()) return false;
  while (OCPI.next().ok()) {
    // Any quantity other than 0 counts as received: with 0, 0 and 5 the third row decides. The
    // early return ends the statement because rows may still be unread.
    if (!received || OCPI.Q_RECIBIDA != 0) {
      OCPI.endStatement();
      return true;
    }
  }
  return false;
}

ItemState StateTests::itemState(StateWord s) {
  ItemState out;
  if (!filters(s)) return out;
  auto& RQUI = gxdata::RQUI();
  auto& RQUZ = gxdata::RQUZ();
  std::vector<db::SqlValue> values;
  const std::string statement =
      "SELECT * FROM RQUZ WHERE RQUZ.CNSRQU = " + bound(values, RQUI.CNSRQU.view()) +
      " AND RQUZ.ITEM_RQU = " + bound(values, RQUI.ITEM_RQU.view()) +
      " AND RQUZ.ARTICULO = " + bound(values, RQUI.ARTICULO.view()) + " ORDER BY RQUZ.CNSRQU";
  // A refused statement leaves the count at 0, which keeps the item under Generadas and excludes
  // it under the other filtering words.
  if (run(RQUZ, statement, values)) {
    // The count is tested before the next read, so the assignment that decided the state stays in
    // RQUZ's buffer.
    while (out.count == 0 && goOn_ && RQUZ.next().ok()) {
      const bool quoted = !RQUZ.CNSCTZ.blank();
      switch (s) {
        case StateWord::Generadas:
          // Here a counted assignment works against the item: a single quotation takes it out.
          if (quoted) {
            ++out.count;
            out.excluded = true;
          }
          break;
        case StateWord::Asignadas:
          if (!quoted) ++out.count;
          break;
        case StateWord::ConCotizacion:
          // A quotation is enough: an order made from it does not take the assignment out.
          if (quoted) ++out.count;
          break;
        case StateWord::ConOrdenDeCompra:
        case StateWord::Recibidas:
          // The quotation is tested first, so an assignment without one cannot match order items
          // whose quotation is blank too, and costs no statement.
          if (quoted && orderedFromQuotation(s == StateWord::Recibidas)) ++out.count;
          break;
        case StateWord::Generales:
        case StateWord::None:
          break;
      }
    }
    RQUZ.endStatement();
  }
  // Every word but "Generadas" needs an assignment that counted.
  if (s != StateWord::Generadas && out.count == 0) out.excluded = true;
  return out;
}

bool StateTests::requisitionInState(StateWord s) {
  if (!filters(s)) return true;
  auto& RQU = gxdata::RQU();
  if (!headerInState(s, RQU.ESTADO.view())) return false;
  auto& RQUI = gxdata::RQUI();
  std::vector<db::SqlValue> values;
  const std::string statement =
      "SELECT * FROM RQUI WHERE RQUI.CNSRQU = " + bound(values, RQU.CNSRQU.view()) +
      " ORDER BY RQUI.CNSRQU";
  if (!run(RQUI, statement, values)) return false;
  while (goOn_ && RQUI.next().ok()) {
    // itemState reads into RQUZ and OCPI but not RQUI, so the reading of items can continue after
    // it. A requisition without items ends at false, even for Generadas.
    if (!itemState(s).excluded) {
      RQUI.endStatement();
      return true;
    }
  }
  RQUI.endStatement();
  return false;
}

void StateTests::followUp(FollowUpForm form) {
  auto& RQUZ = gxdata::RQUZ();
  auto& OCPI = gxdata::OCPI();
  auto& OCP = gxdata::OCP();
  auto& RMRI = gxdata::RMRI();
  auto& RMR = gxdata::RMR();
  const bool receipt = form == FollowUpForm::ToReceipt;
  // Clearing before the first return keeps the rows of the previous assignment from showing beside
  // this one.
  OCP.clear();
  OCPI.clear();
  if (receipt) {
    RMRI.clear();
    RMR.clear();
  }
  if (RQUZ.CNSCTZ.blank()) return;  // no quotation: nothing follows

  // The first purchase-order item made from the quotation item.
  bool found = false;
  if (!receipt) {
    OCPI.CNSCTZ = RQUZ.CNSCTZ;
    OCPI.ITEM_CTZ = RQUZ.ITEM_CTZ;
    // The row next() gives counts only if both fields still match, since a keyed read can run on
    // past the last match. A row that fails is cleared below.
    found = OCPI.set(OCPI.OCPILLAVE1, 2).ok() && OCPI.next().ok() && OCPI.CNSCTZ == RQUZ.CNSCTZ &&
            OCPI.ITEM_CTZ == RQUZ.ITEM_CTZ;
  } else {
    if (readOrderItemsOfQuotation()) found = OCPI.next().ok();
    OCPI.endStatement();
  }
  if (!found) {
    OCPI.clear();
    return;
  }

  OCP.CNSOCP = OCPI.CNSOCP;
  // A missing order still leaves its item in OCPI; the receipt form then stops, with RMRI and RMR
  // blank from the start.
  if (!OCP.get(OCP.OCPLLAVE0).ok()) {
    OCP.clear();
    if (receipt) return;
  }
  if (!receipt) return;

  // The first receipt item of the order item, and its receipt.
  std::vector<db::SqlValue> values;
  const std::string statement =
      "SELECT * FROM RMRI WHERE RMRI.CNSOCP = " + bound(values, OCPI.CNSOCP.view()) +
      " AND RMRI.ITEM_OC = " + bound(values, OCPI.ITEM_OC.view()) + " ORDER BY RMRI.CNSOCP";
  found = run(RMRI, statement, values) && RMRI.next().ok();
  RMRI.endStatement();
  if (!found) {
    RMRI.clear();
    RMR.clear();
    return;
  }
  RMR.CNSRMR = RMRI.CNSRMR;
  // A receipt item whose receipt is not found stays in RMRI, with RMR blank.
  if (!RMR.get(RMR.RMRLLAVE0).ok()) RMR.clear();
}

}  // namespace pavrq::queries
