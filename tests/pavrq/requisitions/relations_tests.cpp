// What hangs on a requisition when it is deleted or its items are renumbered: its items go with
// it when none is assigned; an item with assignment rows (RQUZ) is neither deleted nor
// renumbered, nor is its requisition deleted. And what the item form tells in the user's
// words: a duplicate number, a quantity written with a decimal comma.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace rqutest {
namespace {

constexpr const char* kRequisition = "C01S1012026031543200001";
constexpr const char* kOther = "C01S1012026031543200101";
constexpr const char* kItemInsertTitle = "Insertando Items de Requisición";
constexpr const char* kItemChangeTitle = "Cambiando Items de Requisición";
constexpr const char* kConfirm = "¿Confirma que desea borrar este registro?";

using Items = std::vector<std::string>;

class RelationsTest : public RequisitionTest {
 protected:
  void SetUp() override {
    RequisitionTest::SetUp();
    if (HasFatalFailure()) return;
    addRequisition(kRequisition, "00000004");
    addRequisition(kOther, "00000005");
    addArticle("A002", "Tuerca");
    for (const char* item : {"0001", "0002"}) addItem(kRequisition, item);
    addItem(kOther, "0001");
  }

  static void assign(const char* key, const char* item, const char* supplier) {
    gxdata::RQUZ_Table RQUZ;
    RQUZ.CNSRQU = key;
    RQUZ.ITEM_RQU = item;
    RQUZ.ARTICULO = "A002";
    RQUZ.IDTERCERO = supplier;
    RQUZ.NRO_RQU = "00000004";
    ok(RQUZ.insert());
  }
  // "key/item" for every assignment row, in key order.
  static Items assignments() {
    gxdata::RQUZ_Table RQUZ;
    Items out;
    if (RQUZ.set(RQUZ.RQUZLLAVE).ok())
      while (RQUZ.next().ok())
        out.push_back(std::string(RQUZ.CNSRQU.clipped()) + "/" +
                      std::string(RQUZ.ITEM_RQU.clipped()));
    return out;
  }

  static uint8_t runRequisition(rt::ScriptDisplay& s, uint8_t request, const char* key) {
    auto& RQU = gxdata::RQU();
    RQU.clear();
    RQU.CNSRQU = key;
    EXPECT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    return runProcedure(s, pavrq::FrmRQU, request);
  }
  static uint8_t runItem(rt::ScriptDisplay& s, uint8_t request, const char* item = "") {
    return runItemForm(s, request, kRequisition, item);
  }
};

TEST_F(RelationsTest, DeletingARequisitionWithoutAssignmentsDeletesItsItems) {
  assign(kOther, "0001", "P1");  // another requisition's assignment does not hold this one
  rt::ScriptDisplay s;
  s.expectMessage(kConfirm).answer(rt::Button::Yes);
  EXPECT_EQ(runRequisition(s, gxdata::kDelete, kRequisition), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_FALSE(stored(kRequisition).found);
  EXPECT_EQ(storedItems(kRequisition), Items{});
  EXPECT_TRUE(stored(kOther).found);
  EXPECT_EQ(storedItems(kOther), Items{"0001"});
  EXPECT_EQ(assignments(), Items{std::string(kOther) + "/0001"});
}

TEST_F(RelationsTest, WhatHasAssignmentsIsNeitherDeletedNorRenumbered) {
  assign(kRequisition, "0002", "P1");
  assign(kRequisition, "0002", "P2");
  const Items assigned = {std::string(kRequisition) + "/0002", std::string(kRequisition) + "/0002"};
  struct Case {
    const char* name;
    bool item;  // the item form, else the requisition form
    uint8_t request;
    const char* message;
  };
  const Case cases[] = {
      {"delete the requisition", false, gxdata::kDelete,
       "No se puede borrar la requisición 00000004: el ítem 0002 tiene asignaciones de "
       "proveedores."},
      {"delete the item", true, gxdata::kDelete,
       "No se puede borrar el ítem 0002: tiene asignaciones de proveedores."},
      {"renumber the item", true, gxdata::kChange,
       "No se puede cambiar el número del ítem 0002: tiene asignaciones de proveedores."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDisplay s;
    if (c.request == gxdata::kDelete) {
      s.expectMessage(kConfirm).answer(rt::Button::Yes).expectMessage(c.message);
      s.answer(rt::Button::Ok);
    } else {
      s.window(kItemChangeTitle).type("?RQUI:ITEM_RQU", "0007").press("?OK");
      s.expectMessage(c.message).caption(kItemChangeTitle).answer(rt::Button::Ok);
      s.window(kItemChangeTitle).expectValue("?RQUI:ITEM_RQU", "0007").press("?Cancel");
    }
    const uint8_t answer =
        c.item ? runItem(s, c.request, "0002") : runRequisition(s, c.request, kRequisition);
    EXPECT_EQ(answer, gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_TRUE(stored(kRequisition).found);
    EXPECT_EQ(storedItems(kRequisition), (Items{"0001", "0002"}));
    EXPECT_EQ(assignments(), assigned);
  }
}

TEST_F(RelationsTest, AnItemWithoutAssignmentsIsRenumberedAndDeleted) {
  assign(kRequisition, "0001", "P1");  // its neighbour's assignment does not hold it
  rt::ScriptDisplay change;
  change.window(kItemChangeTitle).type("?RQUI:ITEM_RQU", "0007").press("?OK");
  EXPECT_EQ(runItem(change, gxdata::kChange, "0002"), gxdata::kCompleted);
  EXPECT_TRUE(change.passed()) << change.report();
  EXPECT_EQ(storedItems(kRequisition), (Items{"0001", "0007"}));

  rt::ScriptDisplay del;
  del.expectMessage(kConfirm).answer(rt::Button::Yes);
  EXPECT_EQ(runItem(del, gxdata::kDelete, "0007"), gxdata::kCompleted);
  EXPECT_TRUE(del.passed()) << del.report();
  EXPECT_EQ(storedItems(kRequisition), Items{"0001"});
  EXPECT_EQ(assignments(), Items{std::string(kRequisition) + "/0001"});
}

// The number field can be typed over: a number the requisition holds is told by its prompt,
// under the window's title, without the statement.
TEST_F(RelationsTest, ADuplicateItemNumberIsToldByItsPromptUnderTheWindowsTitle) {
  RecordingDisplay s;
  s.window(kItemInsertTitle)
      .type("?RQUI:ITEM_RQU", "0001")
      .press("?OK")
      .expectMessage("Ya existe un registro con Item 0001. Escriba otro valor.")
      .caption(kItemInsertTitle)
      .answer(rt::Button::Ok)
      .window(kItemInsertTitle)
      .expectFocus("?RQUI:ITEM_RQU")
      .type("?RQUI:ITEM_RQU", "0003")
      .press("?OK");
  EXPECT_EQ(runItem(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItems(kRequisition), (Items{"0001", "0002", "0003"}));
}

// A comma only groups thousands: "12,5" is refused with the form the field expects, and the
// quantity written that way is saved.
TEST_F(RelationsTest, AQuantityWithADecimalCommaIsRefusedWithTheExpectedForm) {
  RecordingDisplay s;
  s.window(kItemInsertTitle)
      .type("?RQUI:Q_SOLICITADA", "12,5")
      .expectRefused("?RQUI:Q_SOLICITADA")
      .press("?OK")
      .expectMessage(
          "El valor del campo Solicitada no es válido. Use el punto para los "
          "decimales: 12.5")
      .caption(kItemInsertTitle)
      .answer(rt::Button::Ok)
      .window(kItemInsertTitle)
      .expectFocus("?RQUI:Q_SOLICITADA")
      .type("?RQUI:Q_SOLICITADA", "1,234.5")
      .press("?OK");
  EXPECT_EQ(runItem(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  gxdata::RQUI_Table RQUI;
  RQUI.CNSRQU = kRequisition;
  RQUI.ITEM_RQU = "0003";
  ASSERT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok());
  EXPECT_DOUBLE_EQ(RQUI.Q_SOLICITADA, 1234.5);
}

}  // namespace
}  // namespace rqutest
