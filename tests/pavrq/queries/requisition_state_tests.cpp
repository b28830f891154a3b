// The state words, the item and requisition state tests and the assignment follow-up: one
// table of item situations and one of requisitions, each tested under every word, by the
// tests and by their SQL conditions.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "db/database.h"
#include "fixture.h"
#include "pavrq/queries/requisition_state.h"

namespace querytest {
namespace {

using pavrq::queries::FollowUpForm;
using pavrq::queries::StateTests;
using pavrq::queries::StateWord;
using pavrq::queries::stateWordOf;

TEST(StateWords, NamedIgnoringCaseAndTrailingBlanksAnythingElseIsNoWord) {
  const struct {
    const char* text;
    StateWord word;
  } cases[] = {
      {"Generales", StateWord::Generales},
      {"generadas   ", StateWord::Generadas},
      {"ASIGNADAS", StateWord::Asignadas},
      {"Con Cotizacion", StateWord::ConCotizacion},
      {"con orden de compra", StateWord::ConOrdenDeCompra},
      {"Recibidas", StateWord::Recibidas},
      {"", StateWord::None},
      {"Anuladas", StateWord::None},
      {" Asignadas", StateWord::None},  // leading blanks are part of the text
  };
  // The quotes around the text make leading and trailing blanks visible in a failure message.
  for (const auto& c : cases) EXPECT_EQ(stateWordOf(c.text), c.word) << '"' << c.text << '"';
}

// The words in offering order, then an empty one and one that is no word.
constexpr std::array<const char*, 8> kWords = {
    "Generales",           "Generadas", "Asignadas", "Con Cotizacion",
    "Con Orden de Compra", "Recibidas", "",          "Otra"};

// "Y" where the row is in the state of kWords[i], "." where it is not.
std::string verdicts(const std::function<bool()>& inState) {
  // The word reaches the callback only through the global GLO::ESTADORQU, so a callback has to
  // read it on each call, as the ones here do with chosenStateWord(). The result has one character
  // per entry of kWords: "YY....YY" means in the state under "Generales", "Generadas", the empty
  // word and "Otra". The last word stays in the global until QueryTest::TearDown blanks it.
  std::string out;
  for (const char* word : kWords) {
    GLO::ESTADORQU = word;
    out += inState() ? 'Y' : '.';
  }
  return out;
}

// Checks each situation twice against one expected string: through StateTests on the record
// buffers, and through the SQL condition for the same word. A rule changed in one form but not in
// the other therefore fails here.
class StateTestsTest : public QueryTest {
 protected:
  // Whether the statement over `table` with `condition` (the SQL form of a test) finds a row.
  static bool found(db::Table& table, const std::string& where, const std::string& condition) {
    // The parentheses keep an OR inside the condition from escaping the key restriction. A word
    // that filters nothing may give an empty condition, and "AND ()" would not be valid SQL, so
    // the whole clause is then dropped.
    const std::string statement = "SELECT * FROM " + table.decl().name() + " WHERE " + where +
                                  (condition.empty() ? "" : " AND (" + condition + ")");
    const db::Status st = table.sql(statement);
    EXPECT_TRUE(st.ok()) << st.text() << "\n" << statement;
    // A refused statement is reported by the expectation above and counts as no row found; next()
    // is not tried on it.
    const bool any = st.ok() && table.next().ok();
    table.endStatement();
    return any;
  }

  // The handler ignores the text and status it is given and answers true, so a status passed to it
  // fails no test by itself.
  StateTests tests{[](std::string_view, const db::Status&) { return true; }};
};

TEST_F(StateTestsTest, ItemStateFollowsItsAssignmentsQuotationsOrdersAndReceipts) {
  const struct Case {
    const char* what;
    std::function<void(const std::string& key)> build;
    const char* expected;  // over kWords
  } cases[] = {
      {"no assignments", [](auto&) {}, "YY....YY"},
      {"one assignment without quotation", [](auto& k) { addAssignment(k, "0001", "P1"); },
       "YYY...YY"},
      {"an assignment of another article only",
       [](auto& k) { addAssignment(k, "0001", "P1", "", "", "ART-9"); }, "YY....YY"},
      {"one quoted and one not",
       [](auto& k) {
         // The two assignments pull apart: the quoted one rules out "Generadas" and gives "Con
         // Cotizacion", while the unquoted one is enough for "Asignadas".
         addAssignment(k, "0001", "P1");
         addAssignment(k, "0001", "P2", "CTZ1", "0001");
       },
       "Y.YY..YY"},
      {"quoted, no order item", [](auto& k) { addAssignment(k, "0001", "P1", "CTZ1", "0001"); },
       "Y..Y..YY"},
      {"quoted, ordered, nothing received",
       [](auto& k) {
         addAssignment(k, "0001", "P1", "CTZ1", "0001");
         // Only the order item is inserted, with no OCP header, so these verdicts rest on OCPI
         // alone. A received quantity of 0 keeps the item out of "Recibidas".
         addOrderItem("OC1", "0001", "CTZ1", "0001", 0);
       },
       "Y..YY.YY"},
      {"quoted, ordered, received",
       [](auto& k) {
         addAssignment(k, "0001", "P1", "CTZ1", "0001");
         // Nothing is received on the first order item and 3 on the second, so a test that looked
         // only at the first would miss "Recibidas".
         addOrderItem("OC1", "0001", "CTZ1", "0001", 0);
         addOrderItem("OC2", "0001", "CTZ1", "0001", 3);  // a second order item received it
       },
       "Y..YYYYY"},
      {"an order item of another quotation item does not count",
       [](auto& k) {
         addAssignment(k, "0001", "P1", "CTZ1", "0001");
         // Received 4, but made from CTZ1/0002 while the assignment points to CTZ1/0001: both
         // parts of the quotation key must match.
         addOrderItem("OC1", "0001", "CTZ1", "0002", 4);
       },
       "Y..Y..YY"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows of earlier cases stay in the tables; a new key for each case (R1, R2, ...) keeps them
    // out of its verdicts.
    const std::string key = "R" + std::to_string(++n);
    addRequisition(key, key.c_str(), "2");
    addItem(key, "0001");
    c.build(key);
    auto& RQUI = gxdata::RQUI();
    EXPECT_EQ(verdicts([&] {
                // The item is read afresh for every word, so no verdict depends on what the
                // previous word's test left in the buffer.
                RQUI.clear();
                RQUI.CNSRQU = key;
                RQUI.ITEM_RQU = "0001";
                EXPECT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok());
                return !tests.itemState(pavrq::queries::chosenStateWord()).excluded;
              }),
              c.expected);
    EXPECT_EQ(verdicts([&] {
                return found(gxdata::RQUI(), "RQUI.CNSRQU = '" + key + "'",
                             pavrq::queries::itemCondition(pavrq::queries::chosenStateWord()));
              }),
              c.expected)
        << "as an SQL condition";
    // Order items are tied to a quotation item, not to the requisition, so a new key does not
    // separate them. Left in place, the received order item of CTZ1/0001 would turn the last case
    // into "Recibidas".
    ok(db::exec("DELETE FROM OCPI"));
  }
}

TEST_F(StateTestsTest, RequisitionNeedsItsStateCodeToSuitTheWordAndOneItemInTheState) {
  const struct Case {
    const char* what;
    const char* state;
    std::function<void(const std::string& key)> build;
    const char* expected;  // over kWords
  } cases[] = {
      {"state 1, an item assigned: never Asignadas", "1",
       [](auto& k) {
         // The item by itself would pass "Asignadas"; the requisition's state code "1" is what
         // excludes it.
         addItem(k, "0001");
         addAssignment(k, "0001", "P1");
       },
       "YY....YY"},
      {"blank state sorts below 2", "", [](auto& k) { addItem(k, "0001"); }, "YY....YY"},
      {"state 2, one item quoted and ordered, one not assigned: never Generadas", "2",
       [](auto& k) {
         addItem(k, "0001");
         // This unassigned item would suit "Generadas", but state "2" rules that word out; the
         // first item supplies the quotation and the order.
         addItem(k, "0002", "ART-2");
         addAssignment(k, "0001", "P1", "CTZ1", "0001");
         addOrderItem("OC1", "0001", "CTZ1", "0001", 0);
       },
       "Y..YY.YY"},
      {"state 3 with an unquoted assignment: not Asignadas", "3",
       [](auto& k) {
         addItem(k, "0001");
         addAssignment(k, "0001", "P1");
         addAssignment(k, "0001", "P2", "CTZ1", "0001");
       },
       "Y..Y..YY"},
      {"state 2 without items: only the words that filter nothing", "2", [](auto&) {}, "Y.....YY"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = "Q" + std::to_string(++n);
    addRequisition(key, key.c_str(), c.state);
    c.build(key);
    auto& RQU = gxdata::RQU();
    EXPECT_EQ(verdicts([&] {
                RQU.clear();
                RQU.CNSRQU = key;
                EXPECT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
                return tests.requisitionInState(pavrq::queries::chosenStateWord());
              }),
              c.expected);
    EXPECT_EQ(verdicts([&] {
                return found(
                    gxdata::RQU(), "RQU.CNSRQU = '" + key + "'",
                    pavrq::queries::requisitionCondition(pavrq::queries::chosenStateWord()));
              }),
              c.expected)
        << "as an SQL condition";
    // The next case quotes CTZ1/0001 too and expects no order, so the order item of this one must
    // go.
    ok(db::exec("DELETE FROM OCPI"));
  }
}

TEST_F(StateTestsTest, RequisitionTestStopsAtTheFirstItemInTheState) {
  addRequisition("R1", "0001", "2");
  for (const char* item : {"0001", "0002", "0003", "0004", "0005"}) {
    addItem("R1", item);
    addAssignment("R1", item, "P1");
  }
  auto& RQU = gxdata::RQU();
  RQU.CNSRQU = "R1";
  ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
  // Counting starts after the requisition itself has been read, so its row is not included.
  const uint64_t before = db::rowsReadOnThisThread();
  EXPECT_TRUE(tests.requisitionInState(StateWord::Asignadas));
  // All five items qualify, so reading on past the first would raise the count.
  EXPECT_EQ(db::rowsReadOnThisThread() - before, 2u);  // the first item and its assignment
}

TEST_F(StateTestsTest, FollowUpFindsOrderAndReceiptOrLeavesThemBlank) {
  addOrder("OC1");
  addOrderItem("OC1", "0003", "CTZ1", "0001", 5);
  addOrderItem("OC1", "0004", "CTZ1", "0002", 0);
  addReceipt("RM1", "0007", "OC1", "0003");
  // The follow-up still gives the order item here, with a blank order number: "/0001//".
  addOrderItem("OC-GONE", "0001", "CTZ1", "0003", 0);  // its order header is missing
  const struct Case {
    const char* quotation;
    const char* quotationItem;
    FollowUpForm form;
    const char* expected;  // order number / order item / receipt / receipt item
  } cases[] = {
      {"", "", FollowUpForm::ToReceipt, "///"},
      {"CTZ1", "0009", FollowUpForm::ToReceipt, "///"},         // quoted, never ordered
      {"CTZ1", "0002", FollowUpForm::ToReceipt, "OC1/0004//"},  // ordered, not received
      {"CTZ1", "0001", FollowUpForm::ToReceipt, "OC1/0003/RM1/0007"},
      {"CTZ1", "0001", FollowUpForm::ToOrder, "OC1/0003//"},  // the receipt is not looked for
      {"CTZ1", "0003", FollowUpForm::ToReceipt, "/0001//"},
      {"CTZ1", "0003", FollowUpForm::ToOrder, "/0001//"},
  };
  auto& RQUZ = gxdata::RQUZ();
  auto& RMR = gxdata::RMR();
  auto& RMRI = gxdata::RMRI();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quotation) + " " + c.quotationItem);
    // What an earlier row left in the buffers must not show through.
    RMR.RMR = "OLD";
    RMRI.ITEM_RMR = "OLD";
    // The assignment is only filled in the buffer, never inserted: followUp() works from these two
    // fields.
    RQUZ.clear();
    RQUZ.CNSCTZ = c.quotation;
    RQUZ.ITEM_CTZ = c.quotationItem;
    tests.followUp(c.form);
    // Under ToOrder the receipt buffers are not checked, and a fixed "/" takes their place. Under
    // ToReceipt a leftover "OLD" would show up in the comparison.
    const std::string receipt =
        c.form == FollowUpForm::ToReceipt ? RMR.RMR.str() + "/" + RMRI.ITEM_RMR.str() : "/";
    // The order buffers get no "OLD" mark, but the CTZ1/0003 cases come after ones that found OC1,
    // so a stale order number would show.
    EXPECT_EQ(gxdata::OCP().NRO_OC.str() + "/" + gxdata::OCPI().ITEM_OC.str() + "/" + receipt,
              c.expected);
  }
}

}  // namespace
}  // namespace querytest
