// The assignment windows: the processing check VALIDATRARQUI, the working list (which
// requisitions and items it offers, its two assignment buttons, the group and route of a global
// assignment), the review (what it lists, deleting with and without confirmation, all or
// nothing), and the entry window that opens both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/database.h"
#include "db/fault_plan.h"
#include "fixture.h"
#include "gxdata/globals.h"

namespace asgtest {
namespace {

using rqutest::meanwhile;
using rqutest::runProcedure;

// The entry window and the working list share this title, so a script that names it twice in a row
// goes from one window to the other. Only the controls used afterwards tell them apart, such as
// ?Button1 on the entry window and ?Browse:1 on the list.
constexpr const char* kListTitle = "Asignación de Requisiciones";
constexpr const char* kReviewTitle = "Revisa Asignaciones de Requisiciones";

// ----- VALIDATRARQUI -----

class ProcessingCheck : public AssignmentTest {};

TEST_F(ProcessingCheck, WalksTheItemsUntilTheFirstThatFails) {
  addRequisitionWithItems(1, "0001", {"2", "1", "2"});
  addRequisitionWithItems(2, "0002", {"2", "3"});
  addRequisitionWithItems(3, "0003", {});
  addRequisitionWithItems(4, "0004", {"", "1"});
  struct Case {
    int requisition;
    const char *value, *op, *mode;
    int expected;
  };
  // The mode decides what the number means. With "C" it counts the items that pass before the
  // first failure; with a blank mode it is 1 if an item fails and 0 if none does. Requisition 1
  // has states 2, 1, 2, so ">=" "2" gives 1 in both modes, for different reasons: one leading item
  // passes, and the second item fails. Requisition 2 tells the modes apart, with 2 against 0.
  const Case cases[] = {
      {1, "2", ">=", "C", 1},    // only the leading run counts
      {1, "2", ">=", "", 1},     // the second item fails
      {2, "2", ">=", "", 0},     // every item passes
      {2, "2 ", ">= ", "c", 2},  // trailing blanks and the case of the mode do not count
      {2, "2", ">", "C", 0},    {2, "3", "=", "C", 0}, {2, "2", "=", "C", 1},
      {4, "1", ">", "", 1},                            // a blank state is below "1"
      {3, "1", ">", "", 0},                            // no items: nothing failed
      {3, "1", ">", "C", 0},    {1, "1", "<", "", 1},  // an unknown operator fails the first item
      {2, "0", "=>", "C", 0},   {3, "1", "<", "", 0},  {9, "1", ">", "", 0},  // no such requisition
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requisition) + " " + c.value + " " + c.op + " " + c.mode);
    EXPECT_EQ(pavrq::VALIDATRARQUI(keyOf(c.requisition), c.value, c.op, c.mode), c.expected);
  }
}

TEST_F(ProcessingCheck, LeavesTheCallersItemBufferAsItWas) {
  addRequisitionWithItems(1, "0001", {"2", "1"});
  // This is the shared item buffer that callers also use. It is filled with values that match no
  // stored item, so a key left behind by the walk over items 0001 and 0002 would show up in the
  // checks below.
  gxdata::RQUI_Table& RQUI = gxdata::RQUI();
  RQUI.clear();
  RQUI.CNSRQU = "other";
  RQUI.ITEM_RQU = "0042";
  EXPECT_EQ(pavrq::VALIDATRARQUI(keyOf(1), "2", ">=", "C"), 1);
  EXPECT_EQ(RQUI.CNSRQU.clipped(), "other");
  EXPECT_EQ(RQUI.ITEM_RQU.clipped(), "0042");
}

// ----- The working list -----

class WorkingList : public AssignmentTest {
 protected:
  // The script must be complete before this call, because the procedure runs against it until its
  // window closes. The return value is the window's response; whether the steps matched is known
  // only from s.passed() afterwards.
  static uint8_t runList(rt::ScriptDisplay& s) {
    return runProcedure(s, pavrq::AsignaRQU, gxdata::kNoRequest);
  }
};

// Two different rules are at work. A requisition is offered for the states of its items, while the
// item list goes by missing assignment rows. So item 0001 of requisition 0006 is listed although
// its state is "3", and item 0002 of requisition 0001 is left out although its state is "1". A
// blank state counts as unassigned, as item 0004 shows.
TEST_F(WorkingList, OffersRequisitionsWithAnUnassignedItemAndItsItemsWithoutAssignmentRows) {
  addRequisitionWithItems(1, "0001", {"2", "1", "1", ""});
  addAssignment(keyOf(1), "0001", "860001001");
  // In state "1" but with a row (another of its rows was deleted in the review): not offered.
  addAssignment(keyOf(1), "0002", "860001002", "CTZ-1");
  addRequisitionWithItems(2, "0002", {"2", "3"});                  // all assigned
  addRequisitionWithItems(3, "0003", {});                          // no items
  addRequisitionWithItems(4, "0004", {"1"}, {.warehouse = "02"});  // another warehouse
  addRequisitionWithItems(5, "0005", {"1"}, {.company = "C02"});   // another company
  // The header state "2" does not keep this requisition out: its second item is still in state
  // "1", and that is enough.
  addRequisitionWithItems(6, "0006", {"3", "1"}, {.state = "2"});
  rt::ScriptDisplay s;
  s.window(kListTitle)
      .expectRows("?Browse:1",
                  {{"0001", "S", "", "15.03.2026", "01.04.2026", "", "E001", "2", "1"}, {"0006"}})
      .expectRows("?List", {{"0003", "A002", "Articulo A002", "FE", "MRODRIGUEZ", "TER", "5.00",
                             "0.00", "0.00"},
                            {"0004"}})
      .pickRow("?Browse:1", 2)
      .expectRows("?List", {{"0001"}, {"0002"}})
      .expectHidden("?Select")
      .press("?Close");
  EXPECT_EQ(runList(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(WorkingList, AssignmentButtonsFollowTheFormAndTheRequisitionsFirstItem) {
  addRequisitionWithItems(1, "0001", {"1", "2"});  // first item not assigned
  addRequisitionWithItems(2, "0002", {"2", "1"});  // first item assigned
  struct Case {
    const char* form;
    int row;
    bool byItem, global;
  };
  // Under the global form only ?Button6 is on, whichever requisition is highlighted and however
  // the form is capitalised. Under "Por Item" ?Button5 is on, and ?Button6 joins it only when the
  // first item is already assigned: row 1 starts with state "1" and leaves it off, row 2 starts
  // with "2" and turns it on.
  const Case cases[] = {
      {"Global", 1, false, true},   {"Global", 2, false, true},  {"GLOBAL", 1, false, true},
      {"Por Item", 1, true, false}, {"Por Item", 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " row " + std::to_string(c.row));
    GLO::TIPASIG = c.form;
    rt::ScriptDisplay s;
    s.window(kListTitle)
        .pickRow("?Browse:1", c.row)
        .expectEnabled("?Button5", c.byItem)
        .expectEnabled("?Button6", c.global)
        .press("?Close");
    runList(s);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

TEST_F(WorkingList, WithNoRequisitionBothAssignmentButtonsAreOff) {
  // The only item is assigned, so the list is empty. Both forms are tried because each turns on a
  // different button once a requisition is highlighted.
  addRequisitionWithItems(1, "0001", {"2"});
  for (const char* form : {"Global", "Por Item"}) {
    GLO::TIPASIG = form;
    rt::ScriptDisplay s;
    s.window(kListTitle)
        .expectRowCount("?Browse:1", 0)
        .expectEnabled("?Button5", false)
        .expectEnabled("?Button6", false)
        .press("?Close");
    runList(s);
    EXPECT_TRUE(s.passed()) << form << "\n" << s.report();
  }
}

TEST_F(WorkingList, GlobalAssignmentTakesTheLastGroupAndTheFirstRouteOfItsLastRun) {
  // The groups run FE, EL, EL, so the last run is items 0002 and 0003. Its first route is AER;
  // MAR, on the very last item, must not be taken.
  addRequisition(keyOf(1), "0001");
  addStateItem(keyOf(1), "0001", {.group = "FE", .route = "TER"});
  addStateItem(keyOf(1), "0002", {.group = "EL", .route = "AER"});
  addStateItem(keyOf(1), "0003", {.group = "EL", .route = "MAR"});
  // Values that occur in no item, so the final checks pass only if the button really wrote both
  // globals.
  GLO::UPG = "QU";
  GLO::VIA = "XXX";
  rt::ScriptDisplay s;
  // Item 3, with route MAR, is highlighted before the button is pressed, which shows that the
  // route does not come from the highlighted item.
  s.window(kListTitle).pickRow("?List", 3).press("?Button6");
  // The steps of the supplier window are added only when the module exports that procedure.
  // Without it the script expects to be back on the list at once, and the globals must be set all
  // the same.
  if (supplierAssignmentBuilt())
    // The fixture's groups have no suppliers: the window says so as it opens.
    s.expectMessage("No existen proveedores para el Grupo de Suministro EL")
        .answer(rt::Button::Ok)
        .window(" Asignacion Global de Requisiciones")
        .expectValue("?Glo:Upg", "EL")
        .expectValue("?Glo:Via", "AER")
        .press("?Close");
  s.window(kListTitle).expectSelected("?Browse:1", 1).press("?Close");
  runList(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::UPG.clipped(), "EL");
  EXPECT_EQ(GLO::VIA.clipped(), "AER");
}

// ----- The review -----

class Review : public AssignmentTest {
 protected:
  void SetUp() override {
    AssignmentTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be tested
    // here before rows are added to a database that may not be ready.
    if (HasFatalFailure()) return;
    addSupplier(1, "860001001", "Ferreteria Central");
    addSupplier(2, "860001002", "Electricos del Norte");
    // Item 0001 gets three unquoted assignments and a quoted one. The review shows the unquoted
    // ones in supplier order, so row 2 of ?List:2 is 860001002 in the tests below. Item 0002 is
    // past assignment and item 0003 has no assignment at all.
    addRequisitionWithItems(1, "0001", {"2", "3", "1"}, {.state = "2"});
    addAssignment(keyOf(1), "0001", "860001001");
    addAssignment(keyOf(1), "0001", "860001002");
    addAssignment(keyOf(1), "0001", "860009999");          // a supplier PRO does not hold
    addAssignment(keyOf(1), "0001", "860001003", "CTZ1");  // quoted
    addAssignment(keyOf(1), "0002", "860001001", "CTZ1");
    addRequisitionWithItems(2, "0002", {"3", "4"}, {.state = "2"});  // beyond assignment
    addRequisitionWithItems(3, "0003", {"2"}, {.state = "2", .warehouse = "02"});
  }
  static uint8_t runReview(rt::ScriptDisplay& s) {
    return runProcedure(s, pavrq::RevAssgRQU, gxdata::kNoRequest);
  }
};

// Item 0002 is missing from the list because of its state "3". A supplier code without a supplier
// record keeps its row and shows an empty name. Moving to item 0003, which has no assignments,
// must also turn the delete button off.
TEST_F(Review, ListsWhatIsNotBeyondAssignmentAndOnlyUnquotedAssignments) {
  rt::ScriptDisplay s;
  s.window(kReviewTitle)
      .expectRows("?Browse:1", {{"0001", "S", "", "15.03.2026", "01.04.2026", "", "2", "2"}})
      .expectRows("?List", {{"0001", "A002", "Articulo A002", "FE", "5.00", "0.00", "2"}, {"0003"}})
      .expectRows("?List:2", {{"860001001", "Ferreteria Central", "FE", "TER", "S"},
                              {"860001002", "Electricos del Norte"},
                              {"860009999", ""}})
      .expectEnabled("?Button3")
      .pickRow("?List", 2)
      .expectRowCount("?List:2", 0)
      .expectEnabled("?Button3", false)
      .expectHidden("?Select:2")
      .press("?Close");
  EXPECT_EQ(runReview(s), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(Review, CancellingTheConfirmationChangesNothing) {
  // The Cancel button and closing the window must end in the same message. Both passes share one
  // database, so the second also relies on the first having changed nothing.
  for (const bool closeInstead : {false, true}) {
    rt::ScriptDisplay s;
    s.window(kReviewTitle).pickRow("?List:2", 2).press("?Button3").window("Confirmacion");
    if (closeInstead)
      s.closeWindow();
    else
      s.press("?Cancel");
    s.expectMessage("Proceso no Confirmado ")
        .caption("Cancelado en Aceptacion")
        .icon(rt::Icon::Exclamation)
        .answer(rt::Button::Ok)
        .window(kReviewTitle)
        .expectRowCount("?List:2", 3)
        .press("?Close");
    runReview(s);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_TRUE(assignmentExists(keyOf(1), "0001", "860001002"));
    EXPECT_EQ(stored(keyOf(1)).state, "2");
    EXPECT_EQ(itemState(keyOf(1), "0001"), "2");
  }
}

// One deletion is enough to put the states back to "1", even though item 0001 still has two
// unquoted assignments and a quoted one. The last cell of the requisition and item rows shows the
// new state once the review is back.
TEST_F(Review, DeletingAnAssignmentPutsItemAndRequisitionBackToOne) {
  rt::ScriptDisplay s;
  s.window(kReviewTitle)
      .pickRow("?List:2", 2)
      .press("?Button3")
      .window("Confirmacion")
      .expectText("?Button3", "Aceptar")
      .press("?Button3")
      .window(kReviewTitle)
      .expectRows("?Browse:1", {{"0001", "S", "", "15.03.2026", "01.04.2026", "", "2", "1"}})
      .expectRows("?List", {{"0001", "A002", "Articulo A002", "FE", "5.00", "0.00", "1"}, {"0003"}})
      .expectRows("?List:2", {{"860001001"}, {"860009999"}})
      .press("?Close");
  runReview(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_FALSE(assignmentExists(keyOf(1), "0001", "860001002"));
  EXPECT_TRUE(assignmentExists(keyOf(1), "0001", "860001001"));
  EXPECT_EQ(stored(keyOf(1)).state, "1");
  EXPECT_EQ(itemState(keyOf(1), "0001"), "1");
}

// An annulled requisition stays annulled: deleting an assignment frees its item only.
TEST_F(Review, DeletingAnAssignmentOfAnAnnulledRequisitionLeavesItAnnulled) {
  // Requisition 0002 is beyond assignment and 0003 belongs to another warehouse, so this one
  // becomes row 2 of the review.
  addRequisitionWithItems(4, "0004", {"2"}, {.state = "X"});
  addAssignment(keyOf(4), "0001", "860001001");
  rt::ScriptDisplay s;
  s.window(kReviewTitle)
      .pickRow("?Browse:1", 2)
      .expectRows("?List:2", {{"860001001"}})
      .press("?Button3")
      .window("Confirmacion")
      .press("?Button3")
      .window(kReviewTitle)
      .press("?Close");
  runReview(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_FALSE(assignmentExists(keyOf(4), "0001", "860001001"));
  EXPECT_EQ(stored(keyOf(4)).state, "X");
  EXPECT_EQ(itemState(keyOf(4), "0001"), "1");
}

TEST_F(Review, AFailedWriteOfTheDeletionLeavesRowAndStatesAsTheyWere) {
  struct Case {
    const char* table;
    db::FaultOp op;
    const char* message;
  };
  // One case for each step of the transaction: beginning it, removing the row, updating the
  // requisition, updating the item and committing. A commit belongs to no table, hence the empty
  // name. Failures to begin or commit are reported as a failed deletion from RQUZ. The cases share
  // one database, so each also needs the one before it to have been undone completely.
  const Case cases[] = {
      {"RQUZ", db::FaultOp::Remove, "No se pudo borrar el registro de RQUZ"},
      {"RQU", db::FaultOp::Update, "No se pudo cambiar el registro de RQU"},
      {"RQUI", db::FaultOp::Update, "No se pudo cambiar el registro de RQUI"},
      {"", db::FaultOp::Commit, "No se pudo borrar el registro de RQUZ"},
      {"RQUZ", db::FaultOp::Begin, "No se pudo borrar el registro de RQUZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + db::faultOpName(c.op));
    pavrqtest::RecordingDisplay s;
    s.window(kReviewTitle).pickRow("?List:2", 2).press("?Button3").window("Confirmacion");
    {
      // The plan lives only for this block, so the procedure has to run inside it, while the
      // checks of the stored rows come after it has gone. The 1 makes the first matching operation
      // fail.
      db::FaultPlan plan;
      plan.fail(c.table, c.op, 1, db::Code::LockTimeout);
      s.press("?Button3")
          .answer(rt::Button::Ok)  // the failure, told by the error object
          .window(kReviewTitle)
          .expect(meanwhile([&plan] { EXPECT_EQ(plan.injected(), 1); }))
          .expectRowCount("?List:2", 3)
          .press("?Close");
      runReview(s);
    }
    EXPECT_TRUE(s.passed()) << s.report();
    // This must stop the test when it fails, since the next line reads the first box. Only the
    // start of its text is compared, because error details may follow.
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text.substr(0, std::string(c.message).size()), c.message);
    EXPECT_TRUE(assignmentExists(keyOf(1), "0001", "860001002"));
    EXPECT_EQ(stored(keyOf(1)).state, "2");
    EXPECT_EQ(itemState(keyOf(1), "0001"), "2");
  }
}

TEST_F(Review, AnAssignmentQuotedMeanwhileIsNotDeleted) {
  rt::ScriptDisplay s;
  s.window(kReviewTitle)
      .pickRow("?List:2", 1)
      .expect(meanwhile([this] {
        // Stands in for another user who quotes the assignment after the review has listed it. The
        // row is read by its full key first, so that the update changes the quotation number and
        // keeps the other fields.
        gxdata::RQUZ_Table RQUZ;
        RQUZ.CNSRQU = keyOf(1);
        RQUZ.ITEM_RQU = "0001";
        RQUZ.ARTICULO = "A002";
        RQUZ.IDTERCERO = "860001001";
        ok(RQUZ.get(RQUZ.RQUZLLAVE));
        RQUZ.CNSCTZ = "CTZ2";
        ok(RQUZ.update());
      }))
      .press("?Button3")
      .window("Confirmacion")
      .press("?Button3")
      .window(kReviewTitle)
      .expectRows("?List:2", {{"860001002"}, {"860009999"}})
      .press("?Close");
  // The script expects no message: the confirmed deletion is dropped silently, and the refreshed
  // list no longer shows the row because it is now quoted.
  runReview(s);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_TRUE(assignmentExists(keyOf(1), "0001", "860001001"));
  EXPECT_EQ(stored(keyOf(1)).state, "2");
  EXPECT_EQ(itemState(keyOf(1), "0001"), "2");
}

// ----- The entry window -----

class EntryWindow : public AssignmentTest {};

TEST_F(EntryWindow, OpensGlobalAndTheListFollowsTheChosenForm) {
  addRequisitionWithItems(1, "0001", {"1", "2"});
  // Set to the other form beforehand, to show that the entry window resets it to "Global" when it
  // opens. The form typed there then reaches the working list through this same global and is
  // still in place after both windows close.
  GLO::TIPASIG = "Por Item";
  rt::ScriptDisplay s;
  s.window(kListTitle)
      .expectValue("?GLO:TIPASIG", "Global")
      .expectText("?GLO:TIPASIG:Prompt", "Forma de Asignacion :")
      .expectTip("?GLO:TIPASIG", "Forma de Asignacion")
      .type("?GLO:TIPASIG", "Por Item")
      .press("?Button1")
      .window(kListTitle)
      .expectRowCount("?Browse:1", 1)
      .expectEnabled("?Button5")
      .expectEnabled("?Button6", false)
      .press("?Close")
      .window(kListTitle)
      .expectValue("?GLO:TIPASIG", "Por Item")
      .press("?Close");
  EXPECT_EQ(runProcedure(s, pavrq::WinAsignaRQU, gxdata::kNoRequest), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(GLO::TIPASIG.clipped(), "Por Item");
}

TEST_F(EntryWindow, AfterTheLastAssignmentOfAnItemIsDeletedTheListOffersItAgain) {
  addSupplier(1, "860001001", "Ferreteria Central");
  // Both items start assigned, so the working list would not offer this requisition. Deleting the
  // only assignment of item 0001 puts it back to "1" and brings the requisition back, while item
  // 0002 keeps its row and stays out of the item list.
  addRequisitionWithItems(1, "0001", {"2", "2"}, {.state = "2"});
  addAssignment(keyOf(1), "0001", "860001001");
  addAssignment(keyOf(1), "0002", "860001001");
  rt::ScriptDisplay s;
  s.window(kListTitle)
      .press("?Button3")
      .window(kReviewTitle)
      .press("?Button3")
      .window("Confirmacion")
      .press("?Button3")
      .window(kReviewTitle)
      .expectRowCount("?List:2", 0)
      .press("?Close")
      .window(kListTitle)
      .press("?Button1")
      .window(kListTitle)
      .expectRows("?Browse:1", {{"0001"}})
      .expectRows("?List", {{"0001"}})
      .expectEnabled("?Button6")
      .press("?Close")
      .window(kListTitle)
      .press("?Close");
  runProcedure(s, pavrq::WinAsignaRQU, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
}

}  // namespace
}  // namespace asgtest
