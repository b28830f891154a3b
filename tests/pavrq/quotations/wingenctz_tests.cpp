// Quotation generation: grouping into quotations, numbering and keys, the links back to the
// assignments, the criteria, the preview, and runs that fail or meet another run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "db/database.h"
#include "db/fault_plan.h"
#include "db/transaction.h"
#include "fixture.h"
#include "pavrq/core/frame.h"
#include "pavrq/quotations/assignment_groups.h"
#include "pavrq/quotations/quotation_criteria.h"

namespace ctztest {
namespace {

// Most tests store pending assignments, play a script through the generation window and then read
// back the quotations, their items and the links on the assignments. The script must be complete
// before runWindow plays it. The database and GLO::QCL carry state from one run to the next inside
// a test, so a second run sees what the first one linked. The clock is fixed, which makes keys
// predictable: this stem followed by a sequence number, the first being 1. The criteria cases skip
// the window and call the selection and planning functions directly.
const std::string kKeyStem = "C01S10120260315" + std::to_string(rqutest::kNoon);

// Runs the window, pressing "Aceptar" and answering the messages the run shows.
class WinGenCTZTest : public QuotationTest {
 protected:
  // Queues the closing message of a clean run, so it has to be called after every step and message
  // expected before it.
  static void expectGenerated(rt::ScriptDisplay& s) {
    s.expectMessage("Cotizaciones Generadas")
        .caption("Proceso Satisfactorio")
        .icon(rt::Icon::Exclamation)
        .answer(rt::Button::Ok);
  }
  // Covers only a run whose single message is the closing one; a test that expects another message
  // or a stop writes its own script.
  static void generate() {
    rt::ScriptDisplay s;
    s.window(kWindowTitle).press("?Button2");
    expectGenerated(s);
    EXPECT_EQ(runWindow(s), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
  }
};

// Nothing pending: the run says so, and still ends as a clean run with its closing message.
TEST_F(WinGenCTZTest, NothingPendingSaysSoThenEndsAsACleanRunWritingNothing) {
  // The first run links the only assignment, which leaves the second run with nothing pending.
  addAssignment({"R1"});
  generate();
  RecordingDisplay s;
  s.window(kWindowTitle)
      .press("?Button2")
      .expectMessage("No generadas cotizaciones ")
      .caption("Revise Adjudicación")
      .icon(rt::Icon::Hand)
      .answer(rt::Button::Ok);
  expectGenerated(s);
  EXPECT_EQ(runWindow(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  // The notice and the closing message, and no other box.
  EXPECT_EQ(s.boxes.size(), 2u);
  EXPECT_EQ(quotations().size(), 1u) << "the quoted assignment is never selected again";
}

TEST_F(WinGenCTZTest, OneCombinationMakesOneQuotationWithAnItemPerAssignment) {
  // The two differ in requisition, item and article, none of which splits a quotation; buyer,
  // supplier, route, group and kind are the same defaults.
  const Assignment a{"R1"}, b{"R2", "0003", "A002"};
  addAssignment(a, 2.5);
  addAssignment(b);
  generate();
  const auto q = quotations();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].key, kKeyStem + "1");
  EXPECT_EQ(q[0].number, "0001");
  EXPECT_EQ(q[0].supplier, "P1");
  EXPECT_EQ(q[0].route, "V1");
  EXPECT_EQ(q[0].buyer, "E001");
  EXPECT_EQ(q[0].kind, "S");
  EXPECT_EQ(q[0].date, rqutest::kToday);
  EXPECT_EQ(q[0].due, rqutest::kToday + 30);
  // Items are numbered within the quotation, not copied from the requisition: item 0003 of R2
  // becomes 0002 here, and the link of `b` has to name that new number.
  EXPECT_EQ(q[0].items, (std::vector<std::string>{"0001:A001:R1:0001", "0002:A002:R2:0003"}));
  EXPECT_EQ(linkOf(a), kKeyStem + "1/0001");
  EXPECT_EQ(linkOf(b), kKeyStem + "1/0002");
  gxdata::CTZI_Table CTZI;
  // Quantity and unit must arrive from the requisition item, where the fixture stored 2.5 and UND.
  CTZI.CNSCTZ = kKeyStem + "1";
  CTZI.ITEM_CTZ = "0001";
  ASSERT_TRUE(CTZI.get(CTZI.CTZILLAVE).ok());
  EXPECT_DOUBLE_EQ(CTZI.Q_SOLICITADA, 2.5);
  EXPECT_EQ(CTZI.UNDCIAL.str(), "UND");
  EXPECT_EQ(CTZI.DESCRIPCION.str(), "Articulo A001");
}

TEST_F(WinGenCTZTest, EachDifferenceInTheFiveFieldsStartsAQuotation) {
  struct Case {
    const char* name;
    Assignment second;
  };
  // The initializers are positional, so each case repeats the defaults up to the field it changes.
  // In the last one, buyer and supplier joined without a separator would read "E001P1" for both
  // assignments and merge them into one quotation.
  const Case cases[] = {
      {"route", {"R2", "0001", "A001", "E001", "P1", "V2"}},
      {"supplier", {"R2", "0001", "A001", "E001", "P2"}},
      {"group", {"R2", "0001", "A001", "E001", "P1", "V1", "G2"}},
      {"kind", {"R2", "0001", "A001", "E001", "P1", "V1", "G1", "A"}},
      // The parts never run into each other: buyer "E0" with supplier "01P1" is not buyer
      // "E001" with supplier "P1".
      {"widths", {"R2", "0001", "A001", "E0", "01P1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the rows of the previous case must go first. The counter in
    // GCSS is not reset and keeps rising, which is why the numbers are only compared with each
    // other below.
    ok(db::exec("DELETE FROM RQUZ"));
    ok(db::exec("DELETE FROM CTZ"));
    ok(db::exec("DELETE FROM CTZI"));
    ok(db::exec("DELETE FROM RQUI"));
    ok(db::exec("DELETE FROM RQU"));
    addAssignment({"R1"});
    addAssignment(c.second);
    generate();
    const auto q = quotations();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].items.size(), 1u);
    EXPECT_EQ(q[1].items.size(), 1u);
    // Item numbering starts again at 0001 in each quotation.
    EXPECT_EQ(q[0].items[0].substr(0, 4), "0001");
    EXPECT_EQ(q[1].items[0].substr(0, 4), "0001");
    EXPECT_NE(q[0].number, q[1].number);
  }
}

TEST_F(WinGenCTZTest, WithoutAConsecutiveTheDayAndClockNumberTheQuotation) {
  ok(db::exec("DELETE FROM GCSS"));
  addAssignment({"R1"});
  rt::ScriptDisplay s;
  // A missing counter only adds a warning; the run goes on to its normal closing message.
  s.window(kWindowTitle)
      .press("?Button2")
      .expectMessage("Revise Consecutivos para Prefijo CTZ")
      .caption(" Revise GCSP")
      .icon(rt::Icon::Exclamation)
      .answer(rt::Button::Ok);
  expectGenerated(s);
  EXPECT_EQ(runWindow(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  const auto q = quotations();
  ASSERT_EQ(q.size(), 1u);
  // Day and clock are written one after the other as plain digits, and the result is cut to 16
  // characters.
  EXPECT_EQ(q[0].number,
            (std::to_string(rqutest::kToday) + std::to_string(rqutest::kNoon)).substr(0, 16));
}

TEST_F(WinGenCTZTest, ASecondRunInTheSameHundredthTakesTheNextFreeKey) {
  addAssignment({"R1"});
  generate();
  // R1 is already linked, so the second run quotes R2 alone.
  addAssignment({"R2"});
  generate();  // the clock is fixed: the same stem, so the sequence moves on
  const auto q = quotations();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].key, kKeyStem + "1");
  EXPECT_EQ(q[1].key, kKeyStem + "2");
}

TEST_F(WinGenCTZTest, AFailedItemInTheThirdQuotationRollsTheWholeRunBack) {
  // Supplier or route differs between the three, giving three quotations of one item each. The
  // third insert into CTZI therefore belongs to the third quotation, after two complete ones.
  const Assignment a{"R1"}, b{"R2", "0001", "A001", "E001", "P2"},
      c{"R3", "0001", "A001", "E001", "P1", "V2"};
  for (const Assignment& x : {a, b, c}) addAssignment(x);
  db::FaultPlan plan;
  plan.fail("CTZI", db::FaultOp::Insert, 3, db::Code::SqlError);
  RecordingDisplay s;
  s.window(kWindowTitle)
      .press("?Button2")
      .expectStop("SQL error (fault plan): insert on CTZI")
      .goOn()
      .expectStop("ERROR CTZI")
      .goOn();
  // The answer is completed even after a failure, so only the missing closing message and the
  // state of the tables show that the run was undone.
  EXPECT_EQ(runWindow(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(s.boxes.empty()) << "no success message after a rollback";
  EXPECT_TRUE(quotations().empty());
  EXPECT_EQ(itemCount(), 0);
  // Blank links mean that all three are pending again and a later run can select them.
  for (const Assignment& x : {a, b, c}) EXPECT_EQ(linkOf(x), "") << x.requisition;
  gxdata::GCSS_Table GCSS;
  GCSS.COMPANIA = "C01";
  GCSS.PREFIJO = "CTZ";
  ASSERT_TRUE(GCSS.get(GCSS.GCSSLLAVE).ok());
  EXPECT_EQ(GCSS.ULTIMO, 0) << "the numbers taken go back with the run";
}

// Ending the application at the stop message of a failed item: it is ended at once (no second
// message) and nothing of the run is kept.
TEST_F(WinGenCTZTest, EndingTheApplicationAtAFailedItemEndsItAndKeepsNothing) {
  addAssignment({"R1"});
  int ended = 0;
  pavrq::core::setEndApplication([&] { ++ended; });
  db::FaultPlan plan;
  plan.fail("CTZI", db::FaultOp::Insert, 1, db::Code::SqlError);
  RecordingDisplay s;
  s.window(kWindowTitle)
      .press("?Button2")
      .expectStop("SQL error (fault plan): insert on CTZI")
      .end();
  runWindow(s);
  // The handler outlives this test and the one above refers to the local `ended`, so it is
  // replaced before any check. The new one fails whichever test ends the application unexpectedly.
  pavrq::core::setEndApplication([] { ADD_FAILURE() << "the application was ended"; });
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(s.boxes.empty());
  EXPECT_TRUE(quotations().empty());
  EXPECT_EQ(linkOf({"R1"}), "");
}

TEST_F(WinGenCTZTest, OtherWarehousesAndCompaniesAreLeftAlone) {
  addAssignment({"R1"});
  rqutest::RequisitionRow other;
  other.warehouse = "02";
  // R9 is stored first, in warehouse 02; addAssignment then finds it and does not create it with
  // the default warehouse.
  addRequisition("R9", "R9", other);
  addAssignment({"R9"});
  generate();
  ASSERT_EQ(quotations().size(), 1u);
  EXPECT_EQ(linkOf({"R9"}), "");
}

TEST_F(WinGenCTZTest, AnAssignmentWhoseItemIsGoneIsLeftOut) {
  addAssignment({"R1"});
  addAssignment({"R2"});
  // Only the item is removed; the assignment of R2 stays. Both assignments fall into the same
  // group, so a run that kept R2 would show two items in the quotation.
  ok(db::exec("DELETE FROM RQUI WHERE CNSRQU = 'R2'"));
  generate();
  const auto q = quotations();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].items.size(), 1u);
  EXPECT_EQ(linkOf({"R2"}), "");
}

// The criteria travel from the classification window: priority 1 on "Proveedor" from P1 to P1.
TEST_F(WinGenCTZTest, ACriterionOnTheSupplierLimitsTheRun) {
  // Supplier is the only field that splits these two, so without the criterion the run would make
  // two quotations.
  addAssignment({"R1"});
  addAssignment({"R2", "0001", "A001", "E001", "P2"});
  rt::ScriptDisplay s;
  // Ticking the box opens the classification window at once. The priority is needed as well as the
  // bounds, or accepting would bring up the "No Indico Clasificacion" message.
  s.window(kWindowTitle)
      .check("?LOC:CRITERIOS")
      .window(kCriteriaTitle)
      .pickRow("?Browse:1", 7)
      .press("?Button2")
      .window(kFieldTitle)
      .expectValue("?QCL:CLASIFICA", "Proveedor")
      .type("?QCL:CNS", "1")
      .type("?QCL:DESDE", "P1")
      .expectValue("?QCL:HASTA", "P1")
      .press("?Button2")
      .window(kCriteriaTitle)
      .press("?Button3")
      .window(kWindowTitle)
      .press("?Button2");
  expectGenerated(s);
  EXPECT_EQ(runWindow(s), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  const auto q = quotations();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(q[0].supplier, "P1");
  EXPECT_EQ(linkOf({"R2", "0001", "A001", "E001", "P2"}), "");
}

TEST_F(WinGenCTZTest, CancellingTheCriteriaSaysSoAndUnticksTheBox) {
  addAssignment({"R1"});
  rt::ScriptDisplay s;
  s.window(kWindowTitle)
      .check("?LOC:CRITERIOS")
      .window(kCriteriaTitle)
      .press("?Cancel")
      .expectMessage("Proceso no Continuado ")
      .caption("Cancelado en Clasificacion")
      .icon(rt::Icon::Exclamation)
      .answer(rt::Button::Ok)
      .window(kWindowTitle)
      .expectValue("?LOC:CRITERIOS", "")
      .expectFocus("?LOC:CRITERIOS")
      .press("?Close");
  EXPECT_EQ(runWindow(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  // The classification window leaves its rows in the queue when cancelled, so it is the generation
  // window that has to empty it; otherwise abandoned criteria would remain for later.
  EXPECT_TRUE(GLO::QCL.empty());
  EXPECT_TRUE(quotations().empty());
}

// The requisition number is compared through the requisition: assignments never hold it.
TEST_F(WinGenCTZTest, CriteriaSelectWhatTheyNameAndBoundsNeverChangeTheStatement) {
  addAssignment({"R1"});
  addAssignment({"R2", "0001", "A001", "E001", "P2"});
  struct Case {
    const char* field;
    const char* from;
    const char* to;
    size_t quotations;
  };
  // Bounds are inclusive and compared as text. "P1' OR '1'='1" sorts after "P1", so that range is
  // empty. "P1'); DELETE..." as upper bound sorts between "P1" and "P2" and selects P1 alone. "V1"
  // sorts before "V1\", so the last case finds nothing.
  const Case cases[] = {
      {"NroRequisicion", "R2", "R2", 1},
      {"Proveedor", "P1", "P2", 2},
      {"Articulo", "A002", "A009", 0},
      {"Proveedor", "P1' OR '1'='1", "P1", 0},
      {"Proveedor", "P1", "P1'); DELETE FROM RQUZ; --", 1},
      {"Via", "V1\\", "V1\\'", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.from);
    rt::Queue<gxdata::QCL_Row> criteria;
    // Each row is a copy, so the edits stay within the case. The rows not named go in unchanged
    // and must not narrow the selection.
    for (gxdata::QCL_Row r : pavrq::quotations::assignmentCriteria()) {
      if (r.CLASIFICA.str() == c.field) {
        r.CNS = 1;
        r.DESDE = c.from;
        r.HASTA = c.to;
      }
      criteria.add(r);
    }
    // Going through the window would not reach this point with such bounds: a supplier that does
    // not exist opens the lookup.
    const auto selection = pavrq::quotations::buildSelection(criteria, "C01", "01");
    classlib::ErrorObject errors;
    EXPECT_EQ(pavrq::quotations::planQuotations(selection, errors).size(), c.quotations)
        << selection.statement;
    // A count of 0 could also come from a statement that failed, so the error status is checked
    // too.
    EXPECT_EQ(errors.status().code(), 0) << errors.status().text();
  }
  // Both assignments are still stored, which shows that the DELETE inside a bound was handled as
  // text.
  gxdata::RQUZ_Table RQUZ;
  int left = 0;
  if (RQUZ.set(RQUZ.RQUZLLAVE).ok())
    while (RQUZ.next().ok()) ++left;
  EXPECT_EQ(left, 2);
}

TEST_F(WinGenCTZTest, ThePreviewListsTheQuotationsARunWouldMakeAndWritesNothing) {
  addAssignment({"R1"});
  addAssignment({"R2", "0002"});
  addAssignment({"R3", "0001", "A001", "E001", "P2"});
  rt::ScriptDisplay s;
  // R1 and R2 share all five grouping fields and make one quotation of two items; R3 has another
  // supplier and makes the second.
  s.window(kWindowTitle)
      .press("?Preview")
      .window("Vista previa de Cotizaciones")
      .expectText("?LOC:RESUMEN", "2 cotizaciones con 3 items")
      .expectRows("?Browse:1", {{"E001", "P1", "V1", "G1", "S", "2", "R1, R2"},
                                {"E001", "P2", "V1", "G1", "S", "1", "R3"}})
      .press("?Close")
      .window(kWindowTitle)
      .press("?Close");
  EXPECT_EQ(runWindow(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(quotations().empty());
  EXPECT_EQ(linkOf({"R1"}), "");
}

// Another session holds the tables: the run waits its second, says it could not start and
// writes nothing.
TEST_F(WinGenCTZTest, ARunThatCannotGetTheTablesSaysSoAndWritesNothing) {
  addAssignment({"R1"});
  // `holding` tells the test that the other transaction is open; `done` tells the thread to let it
  // go.
  std::atomic<bool> holding{false}, done{false};
  std::thread other([&] {
    rqutest::signIn();
    db::Transaction tx({&gxdata::RQUZ(), &gxdata::CTZ(), &gxdata::CTZI()});
    holding = tx.active();
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    tx.rollback();
    db::disconnectThisThread();
  });
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  RecordingDisplay s;
  s.window(kWindowTitle)
      .press("?Button2")
      .expectMessage(
          "No se pudo iniciar la generación: otro usuario está generando cotizaciones o usando "
          "las asignaciones. Nada se generó; intente de nuevo en un momento.")
      .answer(rt::Button::Ok);
  EXPECT_EQ(runWindow(s), gxdata::kCompleted);
  // The thread is released and joined before the checks: ASSERT_EQ leaves the test on failure, and
  // destroying a thread that is still joinable ends the program.
  done = true;
  other.join();
  EXPECT_TRUE(s.passed()) << s.report();
  // One box only: a run that never started must not show the closing message as well.
  ASSERT_EQ(s.boxes.size(), 1u);
  EXPECT_NE(s.boxes[0].text.find("No se pudo iniciar la generación"), std::string::npos);
  EXPECT_TRUE(quotations().empty());
  EXPECT_EQ(linkOf({"R1"}), "");
}

}  // namespace
}  // namespace ctztest
