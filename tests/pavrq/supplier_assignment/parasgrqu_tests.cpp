// The supplier assignment window: which suppliers it offers and when, marking them, the global
// and the by-item run with what each writes, its messages, the limit of 20 suppliers a run, and
// two sessions assigning the same items at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "db/fault_plan.h"
#include "fixture.h"

namespace asgtest {
namespace {

using gxdata::kCancelled;
using gxdata::kCompleted;

// The row is read before it is changed, so the update writes the stored requisition back with only
// NRO_COTIZ different. A failed ASSERT_TRUE leaves just this helper, and the calling test goes on.
void setQuotations(int quotations) {
  gxdata::RQU_Table RQU;
  RQU.CNSRQU = kRequisition;
  ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
  RQU.NRO_COTIZ = static_cast<int16_t>(quotations);
  ASSERT_TRUE(RQU.update().ok());
}

// Leading blanks come off one by one after rt::clip. The result is a copy because the view only
// points into the caller's text.
std::string trimmed(std::string_view s) {
  s = rt::clip(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// The first cell of every row the supplier list shows.
std::vector<std::string> listed(rt::Window& w) {
  std::vector<std::string> out;
  // Rows keep the order of the list, which the sorting check and the later comparison with the
  // stored rows both depend on.
  for (const rt::ListRow& r : w.find("?List")->list.rows) out.push_back(trimmed(r.cells[0]));
  return out;
}

// The marks the list shows ("1" / "0") with the icon of each (1 BoxOn.ico, 2 BoxOff.ico).
std::function<std::string(rt::Window&)> marks(std::string want) {
  // The check runs when the script reaches it, long after marks() has returned, so the wanted text
  // is captured by value. It follows the convention of these checks: an empty result passes, any
  // other text is the failure reported.
  return [want](rt::Window& w) -> std::string {
    const rt::ListModel& list = w.find("?List")->list;
    std::string shown;
    for (const rt::ListRow& r : list.rows) {
      const std::string& mark = r.cells[3];
      // A row carries one icon number per cell, and only the fourth follows the mark: "1" needs
      // icon 1 and anything else icon 2. The size is tested first so that a short icon vector is
      // reported instead of being read past its end.
      if (r.icons.size() != 4 || r.icons[3] != (mark == "1" ? 1 : 2))
        return "row icon does not follow its mark";
      shown += mark;
    }
    // The numbers above count from 1 into this list, so swapping the two names would show the
    // wrong box while the row numbers still looked right.
    if (list.icons != std::vector<std::string>{"BoxOn.ico", "BoxOff.ico"}) return "icons";
    return shown == want ? "" : "marks " + shown + ", expected " + want;
  };
}

// Builds the text that assignments() is compared with, one line per supplier in the order given:
// P001 with route TER becomes "P001 FE TER E001 S". Group, E001 and S are fixed here, so it only
// suits items of group FE.
std::vector<std::string> rowsFor(const std::vector<std::string>& suppliers, const char* route) {
  std::vector<std::string> out;
  for (const std::string& s : suppliers) out.push_back(s + " FE " + route + " E001 S");
  return out;
}

TEST_F(AssignmentTest, NoQuotationsNoGroupOrNoRouteLeaveTheListEmptyAndDisabledSilently) {
  struct Case {
    int quotations;
    const char* group;
    const char* route;
  };
  // Each case takes away one of the three inputs and keeps the other two usable, so an empty list
  // can only come from the one that is missing.
  for (const Case c : {Case{0, "FE", "TER"}, Case{3, "", "TER"}, Case{3, "FE", ""}}) {
    SCOPED_TRACE(std::to_string(c.quotations) + "/" + c.group + "/" + c.route);
    // The number is stored on the requisition and outlasts a pass, so the cases after the first
    // have to put 3 back in place of 0.
    setQuotations(c.quotations);
    prepare("Global", c.group, c.route);
    RecordingDisplay s;
    s.window(kGlobalTitle).expectRowCount("?List", 0).expectEnabled("?List", false);
    for (const char* b : {"?Button2", "?Button5", "?Button6", "?Button7"})
      s.expectEnabled(b, false);
    s.expectHidden("?RQUI:VIA").expectHidden("?RQUI:UPG").closeWindow();
    EXPECT_EQ(run(s), kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    // This is the silent part of the test: the list is empty and the buttons are disabled, yet the
    // user was shown no message.
    EXPECT_TRUE(s.boxes.empty());
  }
}

// The stored 2 limits the list to two suppliers, and typing 5 in the open window refills it with
// the whole of kFeSuppliers, without a new run.
TEST_F(AssignmentTest, OffersOnlyAsManySuppliersAsQuotationsInSupplierOrder) {
  setQuotations(2);
  prepare("global", "FE", "TER");  // the form is compared without regard to case
  RecordingDisplay s;
  s.window(kGlobalTitle)
      .expectValue("?Glo:Nro_Cotiz", "2")
      .expectRowCount("?List", 2)
      .expectEnabled("?List")
      .expectEnabled("?Button2")
      .expect([](rt::Window& w) -> std::string {
        const std::vector<std::string> shown = listed(w);
        // Order and membership are checked instead of fixed codes, so the test does not depend on
        // which two of the group's suppliers are offered.
        if (!std::is_sorted(shown.begin(), shown.end())) return "not in supplier order";
        for (const std::string& code : shown)
          if (std::find(kFeSuppliers.begin(), kFeSuppliers.end(), code) == kFeSuppliers.end())
            return code + " does not serve FE";
        // The name in the second cell must belong to the code in the first, which would fail if
        // the name were looked up for another row.
        const rt::ListRow& first = w.find("?List")->list.rows[0];
        if (trimmed(first.cells[1]) != "Proveedor " + shown[0]) return "name " + first.cells[1];
        return "";
      })
      .type("?Glo:Nro_Cotiz", "5")
      .expectRows("?List", suppliersShown(kFeSuppliers))
      .closeWindow();
  EXPECT_EQ(run(s), kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(AssignmentTest, GlobalRunAssignsEveryItemOfTheGroupAndASecondRunOnlySaysYaAsignado) {
  prepare("Global", "FE", "TER");
  // Filled by reference while the window is open and used again after the second run, so it has to
  // outlive both displays.
  std::vector<std::string> offered;
  RecordingDisplay first;
  first.window(kGlobalTitle)
      .expectRowCount("?List", 3)
      .expect([&offered](rt::Window& w) {
        // The suppliers are noted before the button is pressed, because the rows written are
        // compared with what the user was actually offered.
        offered = listed(w);
        return std::string();
      })
      .press("?Button2");
  EXPECT_EQ(run(first), kCompleted);
  ASSERT_TRUE(first.passed()) << first.report();
  EXPECT_TRUE(first.boxes.empty());
  for (const char* i : {"0001", "0002"}) {
    EXPECT_EQ(assignments(i), rowsFor(offered, "TER")) << i;
    const StoredItem stored = item(i);
    // The three fields are joined to compare them at once: group FE, route TER, state 2. The route
    // is the one chosen for the run, now stored on the item.
    EXPECT_EQ(stored.group + stored.route + stored.state, "FETER2") << i;
  }
  EXPECT_TRUE(assignments("0003").empty());  // another group
  EXPECT_EQ(item("0003").state, "1");
  StoredHeader h = header();
  // A global run that wrote rows moves the header to state 2 and stores the number of quotations
  // and the day of the run.
  EXPECT_EQ(h.state, "2");
  EXPECT_EQ(h.quotations, 3);
  EXPECT_EQ(h.purchasing, kToday);
  EXPECT_EQ(GLO::TREG, 0);

  // A later day, fewer quotations: nothing of that may reach the header.
  rt::setFixedClock(rt::addDays(kToday, 2), rt::timeOf(9, 0, 0));
  prepare("Global", "FE", "TER");
  RecordingDisplay second;
  // Two quotations are asked for this time, so a header or a set of rows rewritten by the second
  // run would differ from the first: 2 instead of 3.
  second.window(kGlobalTitle).type("?Glo:Nro_Cotiz", "2").press("?Button2");
  for (const char* i : {"0001", "0002"})
    second.expectMessage(std::string("Item ") + i + " Ya asignado ")
        .caption("Revise")
        .icon(rt::Icon::Hand)
        .answer(rt::Button::Ok);
  // Refusing every item is still a completed run; only closing the window without a run gives
  // kCancelled.
  EXPECT_EQ(run(second), kCompleted);
  EXPECT_TRUE(second.passed()) << second.report();
  // Each item still has its three rows from the first run, neither cut to two nor doubled.
  for (const char* i : {"0001", "0002"}) EXPECT_EQ(assignments(i), rowsFor(offered, "TER"));
  h = header();
  EXPECT_EQ(h.state, "2");
  EXPECT_EQ(h.quotations, 3);
  // The clock now stands two days later, so kToday here proves the date was not written again.
  EXPECT_EQ(h.purchasing, kToday);
}

// Assigning the items of an annulled requisition does not bring it back.
TEST_F(AssignmentTest, AGlobalRunLeavesAnAnnulledRequisitionAnnulled) {
  {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = kRequisition;
    ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    // The state is changed after the fixture has stored the requisition and before prepare(), so
    // the window opens on a header that is already annulled.
    RQU.ESTADO = "X";
    ASSERT_TRUE(RQU.update().ok());
  }
  prepare("Global", "FE", "TER");
  RecordingDisplay s;
  s.window(kGlobalTitle).press("?Button2");
  EXPECT_EQ(run(s), kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(item("0001").state, "2");
  const StoredHeader h = header();
  // Only the state is held back: the items are assigned, and quotations and purchasing date are
  // written as in any other global run.
  EXPECT_EQ(h.state, "X");
  EXPECT_EQ(h.quotations, 3);
  EXPECT_EQ(h.purchasing, kToday);
}

// ?Button7 takes only marked suppliers, and none is marked when the window opens. The message must
// lead back to the same window with its three rows, and closing that gives kCancelled.
TEST_F(AssignmentTest, MarcadosWithNothingMarkedSaysSoAndKeepsTheWindowOpen) {
  prepare("Global", "FE", "TER");
  RecordingDisplay s;
  s.window(kGlobalTitle)
      .press("?Button7")
      .expectMessage("No Seleciono Proveedores")
      .icon(rt::Icon::Exclamation)
      .answer(rt::Button::Ok)
      .window(kGlobalTitle)
      .expectRowCount("?List", 3)
      .closeWindow();
  EXPECT_EQ(run(s), kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  ASSERT_EQ(s.boxes.size(), 1u);
  // The box has no caption, so the text is all the user gets.
  EXPECT_EQ(s.boxes[0].caption, "");
  for (const char* i : {"0001", "0002"}) EXPECT_TRUE(assignments(i).empty());
}

// The marks are traced step by step: clicks on rows 1 and 3 give 10100, ?Button6 inverts them to
// 01011, ?Button5 clears all. Then rows 2 and 5 are clicked once and row 4 twice, which takes its
// mark off again, leaving 01001, that is P002 and P005.
TEST_F(AssignmentTest, ByItemRunAssignsTheMarkedSuppliersOverTheItemsOwnGroupAndRoute) {
  setQuotations(5);
  // Group and route are passed blank on purpose: the FE and AER the window shows can then only
  // come from the item.
  prepare("Por Item", "", "");
  RecordingDisplay s;
  s.window(kByItemTitle)
      .expectHidden("?RQUI:VIA", false)
      .expectHidden("?RQUI:UPG", false)
      .expectText("?RQUI:VIA:Prompt", "Via:")
      .expectValue("?Glo:Upg", "FE")
      .expectValue("?Glo:Via", "AER")
      .expectValue("?RQUI:ITEM_RQU", "0001")
      .expect(marks("00000"))
      .mouseDown("?List", 1, 1)
      .mouseDown("?List", 3, 2)
      .expect(marks("10100"))
      .press("?Button6")
      .expect(marks("01011"))
      .press("?Button5")
      .expect(marks("00000"))
      .mouseDown("?List", 2, 1)
      .mouseDown("?List", 4, 1)
      .mouseDown("?List", 4, 1)
      .mouseDown("?List", 5, 1)
      .expect(marks("01001"))
      .press("?Button7");
  EXPECT_EQ(run(s), kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(assignments("0001"), rowsFor({"P002", "P005"}, "AER"));
  EXPECT_EQ(item("0001").state, "2");
  EXPECT_TRUE(assignments("0002").empty());  // by item: only the item in the buffer
  EXPECT_EQ(item("0002").state, "1");
  EXPECT_EQ(header().state, "1");  // the header is the global run's
}

// Two kinds of refusal are told apart. EL is a known group that has no suppliers, so a message is
// enough; ZZ and XXX are unknown codes, so a lookup opens, and closing it without a choice returns
// the focus to the field. The list fills again only when group and route are both accepted.
TEST_F(AssignmentTest, GroupWithoutSuppliersSaysSoAndAnUnknownCodeKeepsTheListEmptyUntilPutRight) {
  prepare("Global", "FE", "TER");
  RecordingDisplay s;
  s.window(kGlobalTitle)
      .expectRowCount("?List", 3)
      .type("?Glo:Upg", "EL")
      .expectMessage("No existen proveedores para el Grupo de Suministro EL")
      .caption("Revise el Grupo")
      .icon(rt::Icon::Exclamation)
      .answer(rt::Button::Ok)
      .window(kGlobalTitle)
      .expectRowCount("?List", 0)
      .expectEnabled("?Button2", false)
      .type("?Glo:Upg", "FE")
      .expectRowCount("?List", 3)
      .type("?Glo:Upg", "ZZ")
      .window("Grupos de Suministro")
      .closeWindow()
      .window(kGlobalTitle)
      .expectFocus("?Glo:Upg")
      .expectRowCount("?List", 0)
      .expectEnabled("?Button2", false)
      .type("?Glo:Via", "XXX")
      .window("Vías")
      .closeWindow()
      .window(kGlobalTitle)
      .expectFocus("?Glo:Via")
      // Its "..." button cancelled leaves the route refused, and while it is the list stays
      // empty, even after the group is put right.
      .press("?CallLookup:2")
      .window("Vías")
      .closeWindow()
      .window(kGlobalTitle)
      .expectFocus("?Glo:Via")
      .type("?Glo:Upg", "FE")
      .expectRowCount("?List", 0)
      .expectEnabled("?Button2", false)
      .type("?Glo:Via", "TER")
      .expectRowCount("?List", 3)
      .closeWindow();
  EXPECT_EQ(run(s), kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

// A run writes an item to at most 20 suppliers: the number of quotations stops at 20.
TEST_F(AssignmentTest, QuotationsStopAtTwentySoNoRunTakesMoreSuppliers) {
  std::vector<std::string> all = kFeSuppliers;
  // Codes P006 to P024 join the suppliers of the group, so more than 20 are available and the
  // limit, not a lack of suppliers, decides the count.
  for (int i = 6; i <= 24; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "P%03d", i);
    addSupplier(code);
    addServes("FE", code, i);
    all.push_back(code);
  }
  setQuotations(30);  // stored on the requisition: taken as 20
  prepare("Global", "FE", "TER");
  RecordingDisplay s;
  // The limit is met in two ways: a stored 30 is shown as 20 without a message, while a typed 25
  // is answered with one and set to 20. Going down to 3 in between shows that the list really
  // grows back to 20 rows.
  s.window(kGlobalTitle)
      .expectValue("?Glo:Nro_Cotiz", "20")
      .expectRowCount("?List", 20)
      .type("?Glo:Nro_Cotiz", "3")
      .expectRowCount("?List", 3)
      .type("?Glo:Nro_Cotiz", "25")
      .expectMessage(
          "Se cotiza con 20 proveedores como máximo por asignación: el número de cotizaciones "
          "queda en 20")
      .caption("Revise el Número de Cotizaciones")
      .answer(rt::Button::Ok)
      .window(kGlobalTitle)
      .expectValue("?Glo:Nro_Cotiz", "20")
      .expectRowCount("?List", 20)
      .press("?Button2");
  EXPECT_EQ(run(s), kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  for (const char* i : {"0001", "0002"}) EXPECT_EQ(assignments(i).size(), 20u) << i;
  // The header gets the limited number, not the 30 that was stored on it before the run.
  EXPECT_EQ(header().quotations, 20);
}

TEST_F(AssignmentTest, CheckFindsAnItemsRowsAndUnderAnotherModeOnlyQuotedOnes) {
  gxdata::RQUZ_Table RQUZ;
  const auto add = [&](const char* item, const char* article, const char* supplier,
                       const char* quotation) {
    // The same record object serves every insert, so it is cleared first; otherwise a value of the
    // previous row could be carried into the next.
    RQUZ.clear();
    RQUZ.CNSRQU = kRequisition;
    RQUZ.ITEM_RQU = item;
    RQUZ.ARTICULO = article;
    RQUZ.IDTERCERO = supplier;
    RQUZ.CNSCTZ = quotation;
    ok(RQUZ.insert());
  };
  add("0001", "A001", "P001", "");
  add("0001", "A001", "P002", "CTZ1");  // quoted, after an unquoted row of the item
  add("0002", "A002", "P001", "");
  struct Case {
    const char* item;
    const char* article;
    uint8_t mode;
    uint8_t want;
  };
  // Mode 0 accepts any row of the item and article, while 1 and 7 both need a row with a
  // quotation. For 0001 the search must go past the unquoted P001 to reach P002. 0001 with A002
  // finds nothing although each exists in some row, and A00 must not match A002 as a prefix.
  for (const Case c :
       {Case{"0001", "A001", 0, 1}, Case{"0001", "A001", 1, 1}, Case{"0002", "A002", 0, 1},
        Case{"0002", "A002", 7, 0}, Case{"0001", "A002", 0, 0}, Case{"0003", "A003", 0, 0},
        Case{"0002", "A00", 0, 0}})
    EXPECT_EQ(pavrq::VALIDAASG(kRequisition, c.item, c.article, c.mode), c.want)
        << c.item << " " << c.article << " mode " << int(c.mode);
}

// Answers every message with Ok and keeps it: what two sessions are told depends on which of
// them comes first.
class AnsweringDisplay : public rt::ScriptDisplay {
 public:
  // Messages are answered here and not by script steps, so scripts for this display list window
  // steps only and the tests examine the kept texts afterwards.
  rt::Button message(const rt::MessageBox& box) override {
    boxes.push_back(box.text);
    return rt::Button::Ok;
  }
  std::vector<std::string> boxes;
};

// A write the database refuses is reported and leaves that item as it was, rows and state; the
// other items are still assigned, and the header only when some row was written.
TEST_F(AssignmentTest, ARefusedWriteLeavesItsItemAsItWasAndTheRunGoesOn) {
  // A case names the table and operation to refuse, the count of the first one refused and how
  // many are. With times at 0 every one from nth on fails, which is why the last case assigns
  // nothing at all.
  struct Case {
    const char* table;
    db::FaultOp op;
    int nth;
    int times;
    const char* reported;  // the start of the message
    bool headerAssigned;
  };
  // The first case fails on the second supplier of item 0001, when one row is already in; the
  // second fails on the item's own update, after its rows. In both, what was written for 0001 has
  // to be taken back while 0002 gets its three rows.
  for (const Case c : {
           Case{"RQUZ", db::FaultOp::Insert, 2, 1,
                "Item 0001: no se pudo agregar la asignación al proveedor ", true},
           Case{"RQUI", db::FaultOp::Update, 1, 1, "Item 0001: no se pudo grabar en RQUI", true},
           Case{"RQUZ", db::FaultOp::Insert, 1, 0,
                "Item 0001: no se pudo agregar la asignación al proveedor ", false},
       }) {
    SCOPED_TRACE(std::string(c.table) + " " + db::faultOpName(c.op) + " " + std::to_string(c.nth));
    prepare("Global", "FE", "TER");
    AnsweringDisplay s;
    s.window(kGlobalTitle).expectRowCount("?List", 3).press("?Button2");
    uint8_t answer = 0;
    {
      // The plan lives only in this block, so the faults cover the run and not the checks or the
      // resetting writes below.
      db::FaultPlan plan;
      plan.fail(c.table, c.op, c.nth, db::Code::SqlError, c.times);
      answer = run(s);
    }
    EXPECT_EQ(answer, kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    ASSERT_FALSE(s.boxes.empty());
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // what follows in the message is left open.
    EXPECT_EQ(s.boxes[0].rfind(c.reported, 0), 0u) << s.boxes[0];
    EXPECT_TRUE(assignments("0001").empty());
    // State 1 and route AER are what the item had before the run, so the route TER must not stay
    // behind either.
    EXPECT_EQ(item("0001").state + item("0001").route, "1AER");
    EXPECT_EQ(assignments("0002").size(), c.headerAssigned ? 3u : 0u);
    EXPECT_EQ(item("0002").state, c.headerAssigned ? "2" : "1");
    EXPECT_EQ(header().state, c.headerAssigned ? "2" : "1");
    // Back to where the case started.
    gxdata::RQUZ_Table RQUZ;
    // The cases share one database, and an item that still had rows would be refused as already
    // assigned in the next pass. Rows, item state and route, and header state are therefore all
    // put back.
    ok(RQUZ.sql("DELETE FROM RQUZ"));
    for (const char* i : {"0001", "0002"}) {
      gxdata::RQUI_Table RQUI;
      RQUI.CNSRQU = kRequisition;
      RQUI.ITEM_RQU = i;
      ASSERT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok());
      RQUI.TRAMITE = "1";
      RQUI.VIA = "AER";
      ok(RQUI.update());
    }
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = kRequisition;
    ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    RQU.ESTADO = "1";
    ok(RQU.update());
  }
}

TEST_F(AssignmentTest, TwoSessionsAssigningTheSameItemsNeverBothWriteAnItem) {
  constexpr int kItems = 40;
  // Items 0001 to 0003 are there already, so 37 more are added, all of group FE. Many items give
  // the two runs more chances to meet on the same one.
  for (int i = 4; i <= kItems; ++i) {
    char number[8], article[8];
    std::snprintf(number, sizeof number, "%04d", i);
    std::snprintf(article, sizeof article, "A%03d", i);
    addItem(kRequisition, number, article, "FE");
  }
  setQuotations(5);
  GLO::TIPASIG = "Global";
  GLO::UPG = "FE";
  GLO::VIA = "TER";
  // One session marks the first two suppliers, the other the last two.
  const std::vector<std::vector<int>> picks{{1, 2}, {4, 5}};
  // Both vectors have their full size before the threads start. Each session touches only its own
  // element, so no lock is needed and nothing is moved while the threads hold references.
  std::vector<AnsweringDisplay> displays(2);
  std::vector<uint8_t> answers(2, 0);
  // It opens at the second arrival, so both sessions must reach the waiting step in their scripts.
  std::latch start(2);
  std::vector<std::thread> sessions;
  for (int t = 0; t < 2; ++t)
    sessions.emplace_back([&, t] {
      // Each session loads the requisition inside its own thread before it opens the window.
      auto& RQU = gxdata::RQU();
      RQU.CNSRQU = kRequisition;
      if (!RQU.get(RQU.RQULLAVE0).ok()) return;
      AnsweringDisplay& s = displays[t];
      s.window(kGlobalTitle).expectRowCount("?List", 5);
      for (int row : picks[t]) s.mouseDown("?List", row, 1);
      s.expect([&start](rt::Window&) {
        start.arrive_and_wait();  // both windows are ready: press at once
        return std::string();
      });
      s.press("?Button7");
      answers[t] = runProcedure(s, pavrq::ParAsgRQU, gxdata::kNoRequest);
    });
  // Answers and displays are read only after both threads have ended.
  for (std::thread& t : sessions) t.join();
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(answers[t], kCompleted) << t;
    EXPECT_TRUE(displays[t].passed()) << displays[t].report();
  }

  const std::vector<std::string> first = rowsFor({"P001", "P002"}, "TER");
  const std::vector<std::string> second = rowsFor({"P004", "P005"}, "TER");
  size_t refused = 0;
  for (const AnsweringDisplay& d : displays)
    for (const std::string& text : d.boxes) {
      // Being told that an item is already assigned is the only message allowed; a database error
      // caused by the collision would fail here.
      EXPECT_NE(text.find(" Ya asignado "), std::string::npos) << text;
      ++refused;
    }
  int items = 0;
  for (int i = 1; i <= kItems; ++i) {
    if (i == 3) continue;  // of group EL
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i);
    const std::vector<std::string> rows = assignments(number);
    // An item has the complete pair of one session: no rows from both, and no half of a pair.
    EXPECT_TRUE(rows == first || rows == second) << number << ": " << rows.size() << " rows";
    EXPECT_EQ(item(number).state, "2");
    // Ends at 39, the 40 items less 0003. With two sessions trying each item once and one of them
    // winning, the refusals must come to 39 as well.
    ++items;
  }
  // Each item was refused to exactly one of the two sessions.
  EXPECT_EQ(refused, static_cast<size_t>(items));
}

}  // namespace
}  // namespace asgtest
