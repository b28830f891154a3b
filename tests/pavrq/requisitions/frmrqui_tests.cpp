// The requisition item form: numbering, priming from the purchasing parameters, article and
// machine modes, the code fields and their lookups, and the ten cost-allocation dimensions with
// their transaction rules and hierarchy.
#include <gtest/gtest.h>

#include "db/fault_plan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "keoserv/admin.h"
#include "keoserv/settings.h"
#include "pavrq/requisitions/item_dimensions.h"
#include "runtime/window/window.h"

namespace rqutest {
namespace {

// The scripts recognise the form by its window title, so each title also tells under which request
// the form opened. The message that refuses a code without a row carries the insertion title as
// its caption.
constexpr const char* kInsertTitle = "Insertando Items de Requisición";
constexpr const char* kChangeTitle = "Cambiando Items de Requisición";
// The requisition the items belong to, and another one of the same warehouse.
constexpr const char* kRequisition = "C01S1012026031543200001";
// This key differs from kRequisition in one digit and sorts after it, so an item search that ran
// past the end of its own requisition would meet this one's items next.
constexpr const char* kOtherRequisition = "C01S1012026031543200101";
// The transaction code of requisitions in the purchasing parameters.
constexpr const char* kTransaction = "RQ";

// One stock requisition (and another), two articles, a machine, supply groups, a commercial
// unit, employees and a route, and small builders for purchasing parameters and the dimension
// tables.
class FrmRQUITest : public RequisitionTest {
 protected:
  void SetUp() override {
    RequisitionTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only and not from this one.
    // Without this check the inserts below would run against a database that was not set up and
    // bury the first error under others.
    if (HasFatalFailure()) return;
    addRequisition(kRequisition, "000001");
    addRequisition(kOtherRequisition, "000002");
    addArticle("A001", "Tornillo hexagonal", "G1", "KG");
    addArticle("A002", "Tuerca", "G2", "UN");
    // The machine's group G3 gets no row among the supply groups below. An item for M01 is still
    // saved with G3, because that group came from the machine and was not typed into the group
    // field.
    addMachine("M01", "Torno CNC", "G3");
    addGroup("G1");
    addGroup("G2");
    addUnit("KG", "CAJA");
    // The two employees differ in category. The buyer lookup lists E001 alone, while E005 can
    // still be typed and is accepted.
    addEmployee("E001", "PEREZ", "E001", "COMPRADOR");
    addEmployee("E005", "PEREZ", "E005", "ALMACEN");
    addRoute("MAR");
  }

  static void setKind(const char* kind) {
    gxdata::RQU_Table RQU;
    RQU.CNSRQU = kRequisition;
    // The whole row is read first, so the update writes the other columns back as they were. If
    // the read fails, the assertion leaves this helper only; the calling test is marked as failed
    // but goes on.
    ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    RQU.TIPO_REQ = kind;
    ok(RQU.update());
  }
  static void addMachine(const char* code, const char* description, const char* group) {
    gxdata::MAQ_Table MAQ;
    MAQ.COMPANIA = "C01";
    MAQ.MAQUINA = code;
    MAQ.DESCRIPCION = description;
    MAQ.UPG = group;
    ok(MAQ.insert());
  }
  static void addGroup(const char* group) {
    gxdata::GSA_Table GSA;
    GSA.COMPANIA = "C01";
    GSA.BODEGA = "01";
    GSA.UPG = group;
    GSA.DESCRIPCION = std::string("Grupo ") + group;
    ok(GSA.insert());
  }
  // Ties a commercial unit to a base unit. The form offers the units whose base is the one in
  // GLO::UND: after article A001, measured in KG, CAJA is offered and a unit based on UN is not.
  static void addUnit(const char* base, const char* commercial) {
    gxdata::UNC_Table UNC;
    UNC.COMPANIA = "C01";
    UNC.BODEGA = "01";
    UNC.UNIDAD = base;
    UNC.UNDCIAL = commercial;
    UNC.FACTOR = 12;
    ok(UNC.insert());
  }
  static void addRoute(const char* code) {
    gxdata::VIA_Table VIA;
    VIA.VIA = code;
    VIA.DESCRIPCION = "Marítima";
    ok(VIA.insert());
  }
  // The purchasing parameters: default buyer and route, and the requisitions' transaction.
  static void addParameters(const char* buyer, const char* route,
                            const char* transaction = kTransaction) {
    // This adds a row and replaces none, so a test that sets parameters more than once empties VCO
    // first. The transaction code stored here is the one under which carry() writes its rules; the
    // two have to agree for a dimension to become active.
    gxdata::VCO_Table VCO;
    VCO.COMPRADOR = buyer;
    VCO.VIA = route;
    VCO.TRANS_RQU = transaction;
    ok(VCO.insert());
  }

  // ----- Dimensions. -----

  static void addDimension(const char* index, bool perCompany) {
    // PORCIA decides where the values of the dimension are looked for: 1 means the per-company
    // table DTX, 0 the general table DTS. The values added later have to go to the matching table.
    gxdata::DTR_Table DTR;
    DTR.INDICE = index;
    DTR.NOMBRE = index;
    DTR.PORCIA = perCompany ? 1 : 0;
    ok(DTR.insert());
  }
  // A value of a general dimension (DTS), or of a per-company one (DTX) when `company` is given.
  static void addValue(const char* index, const char* code, const char* description,
                       const char* company = nullptr) {
    // The flag given to addDimension is not consulted here, so the caller has to keep both in
    // step. Depto is defined per company and its value D1 is added with "C01"; Ccosto is general
    // and its value C1 is added without a company.
    if (company) {
      gxdata::DTX_Table DTX;
      DTX.INDICE = index;
      DTX.CODIGO = code;
      DTX.COMPANIA = company;
      DTX.DESCRIPCION = description;
      ok(DTX.insert());
    } else {
      gxdata::DTS_Table DTS;
      DTS.INDICE = index;
      DTS.CODIGO = code;
      DTS.DESCRIPCION = description;
      ok(DTS.insert());
    }
  }
  // The requisition transaction of C01 carries the dimension `index`.
  static void carry(const char* index) {
    // The index need not have a DTR row: a rule for an undefined dimension can be written too, and
    // KnownDimensionsTest relies on that with "Fantasma".
    gxdata::TRR_Table TRR;
    TRR.COMPANIA = "C01";
    TRR.BODEGA = "01";
    TRR.TRANS = kTransaction;
    TRR.INDICE = index;
    ok(TRR.insert());
  }
  // Values of `index` decide other dimensions (TRC flag "1").
  static void decidesOthers(const char* index) {
    // This flag works together with the rows of addHierarchy: the flag marks the index as one that
    // decides others, and the rows say which value of which dimension follows from each of its
    // values.
    gxdata::TRC_Table TRC;
    TRC.COMPANIA = "C01";
    TRC.INDICE = index;
    TRC.JERARQUIA = "1";
    ok(TRC.insert());
  }
  static void addHierarchy(const char* parentIndex, const char* parentValue, const char* childIndex,
                           const char* childValue) {
    // One row is one step of the hierarchy. With the parent Ccosto/C1 and the child Depto/D1,
    // accepting cost centre C1 puts D1 into the department, provided that the transaction carries
    // Depto.
    gxdata::DTUP_Table DTUP;
    DTUP.COMPANIA = "C01";
    DTUP.INDICEPAPA = parentIndex;
    DTUP.CODIGOPAPA = parentValue;
    DTUP.INDICEHIJO = childIndex;
    DTUP.CODIGOHIJO = childValue;
    ok(DTUP.insert());
  }

  // ----- What the table holds. -----

  static std::optional<gxdata::RQUI_Record> storedItem(const char* item) {
    // Reads through a table object of its own, so the shared RQUI buffer that the form works on is
    // left as the form left it. It looks in kRequisition alone and answers nullopt when that item
    // has no row.
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = kRequisition;
    RQUI.ITEM_RQU = item;
    if (!RQUI.get(RQUI.RQUILLAVE).ok()) return std::nullopt;
    return RQUI.record();
  }

  // Runs the form under `request` with the requisition in the RQU buffer; for change, view and
  // delete the item `item` is read into the RQUI buffer first, as the browse leaves it.
  // Answers GLOBALRESPONSE.
  static uint8_t runForm(rt::ScriptDisplay& s, uint8_t request, const char* item = "") {
    return runItemForm(s, request, kRequisition, item);
  }
};

using Items = std::vector<std::string>;

// A check on a process-wide variable at the moment the script gets there.
rt::ScriptDisplay& expectGlobal(rt::ScriptDisplay& s, const rt::TextBase& variable,
                                std::string value) {
  // The variable is captured by reference and read when the script reaches this step, so it has to
  // outlive the script, as the globals do. The expected value is copied, since the parameter is
  // gone by then. An empty answer means the check passed and other text is the failure. Trailing
  // blanks do not count in the comparison, but the failure text shows them.
  return s.expect([&variable, value](rt::Window&) -> std::string {
    if (variable.clipped() == value) return "";
    return "expected \"" + value + "\", the variable holds \"" + std::string(variable.view()) +
           "\"";
  });
}

// ----- Numbering. -----

TEST_F(FrmRQUITest, NewItemIsNumberedAfterTheHighestItemOfItsRequisition) {
  // The third case tells the highest number from the count: with 0001 and 0003 stored, counting
  // would give 0003, which is taken, while the highest plus one gives 0004.
  const struct {
    const char* name;
    Items existing;
    const char* expected;
  } cases[] = {
      {"first item", {}, "0001"},
      {"three items", {"0001", "0002", "0003"}, "0004"},
      {"0002 of three deleted", {"0001", "0003"}, "0004"},
  };
  addItem(kOtherRequisition, "0009");  // another requisition's items do not count
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears this requisition alone. Item 0009 of the other one stays through all the cases, so a
    // numbering that looked across requisitions would give 0010 instead of the expected number.
    ok(gxdata::RQUI().sql("DELETE FROM RQUI WHERE CNSRQU = '" + std::string(kRequisition) + "'"));
    for (const std::string& item : c.existing) addItem(kRequisition, item.c_str());
    rt::ScriptDisplay s;
    s.window(kInsertTitle)
        .expectValue("?RQUI:ITEM_RQU", c.expected)
        .expectValue("?RQUI:TRAMITE", "")
        .press("?OK");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    // The new item is expected at the end of the list that was there before, which also shows that
    // the form neither renumbered the existing items nor filled the gap left by 0002.
    Items expected = c.existing;
    expected.push_back(c.expected);
    EXPECT_EQ(storedItems(kRequisition), expected);
  }
  EXPECT_EQ(storedItems(kOtherRequisition), Items{"0009"});
}

TEST_F(FrmRQUITest, DeletingAnItemAndAddingOneRepeatsNoNumber) {
  for (const char* item : {"0001", "0002", "0003"}) addItem(kRequisition, item);
  // Deleting opens no form window: the script starts with the confirmation, and Yes alone
  // completes the request.
  rt::ScriptDisplay del;
  del.expectMessage("¿Confirma que desea borrar este registro?").answer(rt::Button::Yes);
  EXPECT_EQ(runForm(del, gxdata::kDelete, "0002"), gxdata::kCompleted);
  EXPECT_TRUE(del.passed()) << del.report();
  ASSERT_EQ(storedItems(kRequisition), (Items{"0001", "0003"}));

  rt::ScriptDisplay s;
  s.window(kInsertTitle).expectValue("?RQUI:ITEM_RQU", "0004").press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItems(kRequisition), (Items{"0001", "0003", "0004"}));
}

TEST_F(FrmRQUITest, RefusedItemsStatementIsCopiedAndTheItemIsNumberedOne) {
  // With the table gone, the statement that looks for the highest item is refused. The form then
  // numbers the item as if the requisition had none, and still opens.
  ok(gxdata::RQUI().sql("DROP TABLE RQUI"));
  // The text is compared character for character, including its doubled blanks, so a change in how
  // the form puts the statement together has to be repeated here.
  const std::string statement = "SELECT * FROM RQUI  WHERE  RQUI.CNSRQU =  '" +
                                std::string(kRequisition) + "' ORDER BY RQUI.CNSRQU";
  rt::ScriptDisplay s;
  // The refusal comes before the window opens, so the script has to be told to go on before its
  // first window step. The clipboard is checked after the form is cancelled, when the statement
  // must still be there.
  s.goOn()
      .window(kInsertTitle)
      .expectValue("?RQUI:ITEM_RQU", "0001")
      .press("?Cancel")
      .expectClipboard(statement);
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_NE(s.report().find(statement), std::string::npos) << "the stop message shows it";
}

// ----- Priming and titles. -----

TEST_F(FrmRQUITest, NewItemTakesBuyerAndRouteFromThePurchasingParameters) {
  const struct {
    bool parameters;
    const char* buyer;
    const char* route;
  } cases[] = {{true, "E001", "MAR"}, {false, "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameters ? "with parameters" : "without parameters");
    // Run in both cases, so that the second one really finds no parameters and not the row left by
    // the first. Buyer and route must then open blank.
    ok(gxdata::VCO().sql("DELETE FROM VCO"));
    if (c.parameters) addParameters(c.buyer, c.route);
    rt::ScriptDisplay s;
    s.window(kInsertTitle)
        .expectValue("?RQUI:COMPRADOR", c.buyer)
        .expectValue("?RQUI:VIA", c.route)
        .press("?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
  EXPECT_TRUE(storedItems(kRequisition).empty());
}

TEST_F(FrmRQUITest, ChangeKeepsTheNumberAndViewSavesNothing) {
  addItem(kRequisition, "0002");
  rt::ScriptDisplay change;
  change.window(kChangeTitle)
      .expectValue("?RQUI:ITEM_RQU", "0002")
      .type("?RQUI:Q_SOLICITADA", "12.5")
      .press("?OK");
  EXPECT_EQ(runForm(change, gxdata::kChange, "0002"), gxdata::kCompleted);
  EXPECT_TRUE(change.passed()) << change.report();
  EXPECT_EQ(storedItem("0002")->Q_SOLICITADA, 12.5);

  rt::ScriptDisplay view;
  // A view accepts typing and the OK button, but it answers kCancelled and leaves the row alone:
  // the 99 typed here is dropped and the 12.5 saved by the change above remains.
  view.window("View Record").type("?RQUI:Q_SOLICITADA", "99").press("?OK");
  EXPECT_EQ(runForm(view, gxdata::kView, "0002"), gxdata::kCancelled);
  EXPECT_TRUE(view.passed()) << view.report();
  EXPECT_EQ(storedItem("0002")->Q_SOLICITADA, 12.5);
  EXPECT_EQ(storedItems(kRequisition), Items{"0002"});
}

// ----- Articles and machines. -----

TEST_F(FrmRQUITest, TypedArticleReplacesAnEditedDescriptionAndTheGroup) {
  // Description and group are filled by hand first, so there is something for the article to
  // replace. A001 then brings its own description, group G1 and unit KG. The commercial unit has
  // to be typed after the article, because CAJA is found through that KG. The description edited
  // last is the one saved, so the article is not applied again on saving.
  rt::ScriptDisplay s;
  s.window(kInsertTitle)
      .type("?RQUI:DESCRIPCION", "Mi descripción")
      .type("?RQUI:UPG", "G2")
      .window(kInsertTitle)  // an existing group opens no lookup
      .type("?RQUI:ARTICULO", "A001")
      .expectValue("?RQUI:DESCRIPCION", "Tornillo hexagonal")
      .expectValue("?RQUI:UPG", "G1");
  // The check on the global is a free function, so it breaks the chain of calls here; it returns
  // the same display, and the steps after it continue the script in order.
  expectGlobal(s, GLO::UND, "KG")
      // The commercial unit is checked against the units of the article's unit.
      .type("?RQUI:UNDCIAL", "CAJA")
      .window(kInsertTitle)
      // The user may edit the description afterwards.
      .type("?RQUI:DESCRIPCION", "Tornillo hexagonal 1/4")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  const auto item = storedItem("0001");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->ARTICULO.clipped(), "A001");
  EXPECT_EQ(item->DESCRIPCION.clipped(), "Tornillo hexagonal 1/4");
  EXPECT_EQ(item->UPG.clipped(), "G1");
  EXPECT_EQ(item->UNDCIAL.clipped(), "CAJA");
}

TEST_F(FrmRQUITest, DescriptionKeepsAllItsCharacters) {
  // The text is compared in full after the save, so a cut at any point between the entry field and
  // the stored column shows up as a shorter value.
  const std::string longText(120, 'x');
  rt::ScriptDisplay s;
  s.window(kInsertTitle).type("?RQUI:DESCRIPCION", longText).press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->DESCRIPCION.clipped(), longText);
}

TEST_F(FrmRQUITest, FixedAssetRequisitionAsksForMachines) {
  // An article with the machine's code shows the code is read in MAQ, not in ART.
  addArticle("M01", "Artículo M01", "G1", "KG");
  // Both spellings of the kind have to switch the form to machines. Read in ART, the code M01
  // would bring "Artículo M01", G1 and KG; read in MAQ, it brings "Torno CNC" and G3.
  for (const char* kind : {"A", "a"}) {
    SCOPED_TRACE(kind);
    setKind(kind);
    ok(gxdata::RQUI().sql("DELETE FROM RQUI"));
    // Cleared so that the "UND" expected below was written by this run and not left over from the
    // previous kind. It is checked both on opening and after the machine is typed, as a machine
    // sets no other unit.
    GLO::UND = "";
    rt::ScriptDisplay s;
    s.window(kInsertTitle);
    expectGlobal(s, GLO::UND, "UND")
        .type("?RQUI:DESCRIPCION", "Otra cosa")
        .type("?RQUI:ARTICULO", "M01")
        .expectValue("?RQUI:DESCRIPCION", "Torno CNC")
        .expectValue("?RQUI:UPG", "G3");
    expectGlobal(s, GLO::UND, "UND").press("?OK");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(storedItem("0001")->ARTICULO.clipped(), "M01");
  }
}

TEST_F(FrmRQUITest, OpeningAnItemReadsItsArticleForTheUnit) {
  addItem(kRequisition, "0001", "A001");
  addItem(kRequisition, "0002", "GONE");  // an article that no longer exists
  const struct {
    const char* item;
    const char* unit;
  } cases[] = {{"0001", "KG"}, {"0002", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // A value that neither case expects. For the item whose article is gone the form has to blank
    // the variable itself; if it left the variable alone, "XX" would remain and later unit lookups
    // would use a stale unit.
    GLO::UND = "XX";
    rt::ScriptDisplay s;
    s.window(kChangeTitle);
    expectGlobal(s, GLO::UND, c.unit).press("?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kChange, c.item), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

// ----- The other code fields. -----

TEST_F(FrmRQUITest, AnyExistingEmployeeIsAcceptedAsBuyer) {
  rt::ScriptDisplay s;
  // The second window step shows that the form is back in front without a lookup: E005 is accepted
  // because the employee exists, although its category is ALMACEN. The category in GLO::STRING
  // narrows the lookup list, not what may be typed.
  s.window(kInsertTitle).type("?RQUI:COMPRADOR", "E005").window(kInsertTitle);
  expectGlobal(s, GLO::STRING, "COMPRADOR")
      .expectValue("?RQUI:COMPRADOR", "E005")
      .type("?RQUI:VIA", "MAR")
      .window(kInsertTitle)
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->COMPRADOR.clipped(), "E005");
  EXPECT_EQ(storedItem("0001")->VIA.clipped(), "MAR");
}

TEST_F(FrmRQUITest, BlankCodeFieldsAreAcceptedUnlessRequired) {
  const struct {
    const char* field;
    const char* prompt;
  } fields[] = {{"?RQUI:UPG", "Grupo"},
                {"?RQUI:UNDCIAL", "Undcial"},
                {"?RQUI:VIA", "Via"},
                {"?RQUI:COMPRADOR", "Comprador"}};
  ok(keoserv::setTableFlags("RQUI", keoserv::TableFlags{true, false, false}));
  keoserv::FieldFlags required;
  required.required = true;
  for (const auto& f : fields) {
    SCOPED_TRACE(f.field);
    // Not required: blanking the default opens no lookup and the item is saved.
    ok(gxdata::VCO().sql("DELETE FROM VCO"));
    // The parameters prime buyer and route with E001 and MAR, so for those two fields typing an
    // empty text really removes a value.
    addParameters("E001", "MAR");
    ok(gxdata::RQUI().sql("DELETE FROM RQUI"));
    rt::ScriptDisplay free;
    free.window(kInsertTitle).type(f.field, "").window(kInsertTitle).press("?OK");
    EXPECT_EQ(runForm(free, gxdata::kInsert), gxdata::kCompleted);
    EXPECT_TRUE(free.passed()) << free.report();

    // Required by the screen settings: the form does not save it blank.
    ok(gxdata::VCO().sql("DELETE FROM VCO"));
    // The parameters were deleted again just before, so buyer and route open blank. With their
    // defaults in place the required check would be satisfied and no message would come.
    ok(keoserv::setFieldSetting("RQUI", f.field, "", keoserv::fieldSettingText("", required)));
    rt::ScriptDisplay held;
    held.window(kInsertTitle)
        .expectRequired(f.field)
        .press("?OK")
        .expectMessage(std::string("El campo ") + f.prompt + " es requerido")
        .answer(rt::Button::Ok)
        .window(kInsertTitle)
        .expectFocus(f.field)
        .press("?Cancel");
    EXPECT_EQ(runForm(held, gxdata::kInsert), gxdata::kCancelled);
    EXPECT_TRUE(held.passed()) << held.report();
    // Takes the requirement back before the next field's turn; otherwise the next run, which
    // leaves this field blank, would be refused. The one stored item is the one from the run
    // without the requirement.
    ok(keoserv::setFieldSetting("RQUI", f.field, "", ""));
    EXPECT_EQ(storedItems(kRequisition), Items{"0001"});
  }
}

// ----- Lookups. -----

TEST_F(FrmRQUITest, CodesWithoutARowOpenTheirLookupAndTakeTheChosenRow) {
  addRoute("AER");
  addUnit("UN", "PAQ");  // a unit of another base unit
  using Rows = std::vector<std::vector<std::string>>;
  // The typed texts match no code, so each opens its lookup. Rows are picked counting from 1: in
  // the first case the list is A001, A002, and picking row 2 puts A002 into the field. The buyer
  // cases expect E001 alone, since E005 is of another category.
  const struct {
    const char* name;
    const char* article;  // typed first, for the unit of the article
    const char* control;  // typed into, or pressed when `typed` is null
    const char* typed;
    const char* title;
    Rows rows;
    int pick;
    const char* field;
    const char* chosen;
  } cases[] = {
      {"article", nullptr, "?RQUI:ARTICULO", "A0", "Artículos",
       Rows{{"A001", "Tornillo hexagonal"}, {"A002", "Tuerca"}}, 2, "?RQUI:ARTICULO", "A002"},
      {"group", nullptr, "?RQUI:UPG", "G", "Grupos de Suministro", Rows{{"G1"}, {"G2"}}, 2,
       "?RQUI:UPG", "G2"},
      {"unit of the article", "A001", "?RQUI:UNDCIAL", "X", "Unidades Comerciales", Rows{{"CAJA"}},
       1, "?RQUI:UNDCIAL", "CAJA"},
      {"route", nullptr, "?RQUI:VIA", "X", "Vías", Rows{{"AER"}, {"MAR"}}, 1, "?RQUI:VIA", "AER"},
      {"buyer typed", nullptr, "?RQUI:COMPRADOR", "X", "Empleados", Rows{{"E001"}}, 1,
       "?RQUI:COMPRADOR", "E001"},
      {"buyer button", nullptr, "?CallLookup", nullptr, "Empleados", Rows{{"E001"}}, 1,
       "?RQUI:COMPRADOR", "E001"},
      {"group button", nullptr, "?CallLookup:2", nullptr, "Grupos de Suministro",
       Rows{{"G1"}, {"G2"}}, 1, "?RQUI:UPG", "G1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each case, so the category that narrows the employee list has to be set by
    // the lookup in the same run and cannot be left over from an earlier one.
    GLO::STRING = "";
    rt::ScriptDisplay s;
    s.window(kInsertTitle);
    // The article comes first because it sets the unit that narrows the commercial units. With
    // A001 the unit is KG, so the list holds CAJA and not PAQ, which belongs to UN.
    if (c.article) s.type("?RQUI:ARTICULO", c.article);
    if (c.typed)
      s.type(c.control, c.typed);
    else
      s.press(c.control);
    s.window(c.title)
        .expectRows("?Browse:1", c.rows)
        .pickRow("?Browse:1", c.pick)
        .press("?Select")
        .window(kInsertTitle)
        .expectValue(c.field, c.chosen)
        .press("?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

// An article or machine code without a row opens its lookup at the typed code, as every other
// code field does, not at the first row.
TEST_F(FrmRQUITest, ArticleAndMachineLookupsOpenAtTheTypedCode) {
  addMachine("M02", "Fresadora", "G3");
  // "A001X" sorts after A001 and before A002, so a lookup that opens at the typed code stands on
  // A002, and Select takes it without a row being picked. A lookup opening at its first row would
  // give A001. The machines work alike, with M01X between M01 and M02.
  const struct {
    const char* kind;
    const char* title;
    const char* typed;
    const char* chosen;  // the first row after the typed code
  } cases[] = {{"S", "Artículos", "A001X", "A002"}, {"A", "Máquinas", "M01X", "M02"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    setKind(c.kind);
    rt::ScriptDisplay s;
    s.window(kInsertTitle)
        .type("?RQUI:ARTICULO", c.typed)
        .window(c.title)
        .press("?Select")
        .window(kInsertTitle)
        .expectValue("?RQUI:ARTICULO", c.chosen)
        .press("?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

TEST_F(FrmRQUITest, MachineLookupCancelledKeepsTheTypedCodeAndTheFocus) {
  setKind("A");
  addMachine("M02", "Fresadora", "G3");
  // Closing the lookup changes nothing on the form: M9 stays, the description stays blank and the
  // focus returns to the code. The button then opens the same list, and choosing M02 fills
  // description and group just as typing the code would.
  rt::ScriptDisplay s;
  s.window(kInsertTitle)
      .type("?RQUI:ARTICULO", "M9")
      .window("Máquinas")
      .expectRows("?Browse:1", {{"M01", "Torno CNC"}, {"M02", "Fresadora"}})
      .press("?Close")
      .window(kInsertTitle)
      .expectFocus("?RQUI:ARTICULO")
      .expectValue("?RQUI:ARTICULO", "M9")
      .expectValue("?RQUI:DESCRIPCION", "")
      .press("?Button7")
      .window("Máquinas")
      .pickRow("?Browse:1", 2)
      .press("?Select")
      .window(kInsertTitle)
      .expectValue("?RQUI:ARTICULO", "M02")
      .expectValue("?RQUI:DESCRIPCION", "Fresadora")
      .expectValue("?RQUI:UPG", "G3")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->ARTICULO.clipped(), "M02");
}

// A code typed that has no row and whose lookup was closed stays in its field, but the item is
// not saved with it: completion names the field and puts the focus on it.
TEST_F(FrmRQUITest, ATypedCodeWithoutARowIsNotSaved) {
  const struct {
    const char* field;
    const char* typed;
    const char* lookup;
    const char* message;
  } cases[] = {
      {"?RQUI:ARTICULO", "ZZ-9999", "Artículos",
       "El valor \"ZZ-9999\" del campo Articulo no existe"},
      {"?RQUI:UPG", "G9", "Grupos de Suministro", "El valor \"G9\" del campo Grupo no existe"},
      {"?RQUI:UNDCIAL", "X", "Unidades Comerciales", "El valor \"X\" del campo Undcial no existe"},
      {"?RQUI:VIA", "X", "Vías", "El valor \"X\" del campo Via no existe"},
      {"?RQUI:COMPRADOR", "X", "Empleados", "El valor \"X\" del campo Comprador no existe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The quantity is typed after the lookup is closed, so the focus has left the bad code by the
    // time OK is pressed. The check at completion therefore cannot depend on the current field,
    // and it answers with a message instead of opening the lookup again.
    rt::ScriptDisplay s;
    s.window(kInsertTitle)
        .type(c.field, c.typed)
        .window(c.lookup)
        .press("?Close")
        .window(kInsertTitle)
        .type("?RQUI:Q_SOLICITADA", "3")  // the focus moves on
        .press("?OK")
        .expectMessage(c.message)
        .caption(kInsertTitle)
        .answer(rt::Button::Ok)
        .window(kInsertTitle)
        .expectFocus(c.field)
        .expectValue(c.field, c.typed)
        .press("?Cancel");
    EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_TRUE(storedItems(kRequisition).empty());
  }
}

// An old item whose article has gone since is saved as before when the article is left alone;
// typing it again is checked.
TEST_F(FrmRQUITest, AStoredCodeLeftAloneIsSavedAsItWas) {
  // "GONE" has no row among the articles. Changing only the quantity must still complete, so the
  // check at completion applies to codes typed in this run and not to those read from the table.
  addItem(kRequisition, "0001", "GONE");
  rt::ScriptDisplay s;
  s.window(kChangeTitle).type("?RQUI:Q_SOLICITADA", "7").press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kChange, "0001"), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->Q_SOLICITADA, 7);
  EXPECT_EQ(storedItem("0001")->ARTICULO.clipped(), "GONE");
}

// No item without its requisition: an empty requisition list leaves none in the buffer, and a
// requisition deleted while its item form is open takes the item's save with it.
TEST_F(FrmRQUITest, NoItemIsWrittenWithoutItsRequisition) {
  const std::string noRequisition =
      "No hay requisición a la cual agregar el item: inserte o escoja primero una requisición";
  gxdata::RQU().clear();
  gxdata::RQUI().clear();
  rt::ScriptDisplay none;
  none.expectMessage(noRequisition).answer(rt::Button::Ok);
  // The procedure is run directly, because runForm would first read kRequisition into the buffer.
  // With both buffers empty, the message comes before any window and the request ends as
  // cancelled.
  EXPECT_EQ(runProcedure(none, pavrq::FrmRQUI, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(none.passed()) << none.report();

  rt::ScriptDisplay gone;
  // The requisition is deleted through another table object while the form is open, so the form's
  // own buffer still holds it. The refusal shows that the save looks for the row in the table and
  // does not rely on the buffer.
  gone.window(kInsertTitle)
      .type("?RQUI:Q_SOLICITADA", "2")
      .expect(meanwhile([] { (void)gxdata::RQU_Table().sql("DELETE FROM RQU"); }))
      .press("?OK")
      .expectMessage(noRequisition)
      .answer(rt::Button::Ok)
      .window(kInsertTitle)
      .press("?Cancel");
  EXPECT_EQ(runForm(gone, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(gone.passed()) << gone.report();
  // Reads the whole table and not just the items of kRequisition: an item written without its
  // requisition might carry another key or a blank one, and storedItems would not find it.
  ok(gxdata::RQUI().sql("SELECT * FROM RQUI"));
  EXPECT_FALSE(gxdata::RQUI().next().ok()) << "no item was written";
  // Ends the statement opened above, as the RQUI buffer is shared by the whole process and
  // outlasts this test.
  gxdata::RQUI().endStatement();
}

// ----- Dimensions. -----

TEST_F(FrmRQUITest, WithoutTransactionRulesTheDimensionsAreFreeText) {
  addParameters("", "");
  addDimension("Ccosto", false);  // defined, but the transaction carries no dimension
  // A dimension needs a rule of the transaction to become active; its definition alone is not
  // enough. The field therefore takes "LIBRE" without a lookup and shows no description for it.
  rt::ScriptDisplay s;
  s.window(kInsertTitle)
      .expectEnabled("?RQUI:CCOSTO")
      .expectRequired("?RQUI:CCOSTO", false)
      .type("?RQUI:CCOSTO", "LIBRE")
      .press("?Button11")  // does nothing
      .window(kInsertTitle)
      .expectValue("?RQUI:CCOSTO", "LIBRE")
      .expectValue("?LOC:DSCCCOSTO", "")
      .type("?RQUI:UBICACION", "NORTE")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->CCOSTO.clipped(), "LIBRE");
  EXPECT_EQ(storedItem("0001")->UBICACION.clipped(), "NORTE");
}

// The transaction carries a cost centre written in capitals, an index the dimension library
// does not know and a known one that is none of the ten: only the cost centre is active.
class KnownDimensionsTest : public FrmRQUITest {
 protected:
  void SetUp() override {
    FrmRQUITest::SetUp();
    addParameters("", "");
    addDimension("CCOSTO", false);
    addDimension("Vehiculo", false);
    addValue("CCOSTO", "C1", "Centro Uno");
    // Three rules are written and each meets a different end: CCOSTO is defined and has a field on
    // the item, Fantasma has no DTR row and drops out, and Vehiculo is defined but dimensionNamed
    // answers -1 for it, so no field is enabled.
    carry("CCOSTO");
    carry("Fantasma");
    carry("Vehiculo");
  }
};

TEST_F(KnownDimensionsTest, OnlyKnownDimensionsOfTheTenAreActive) {
  // The row is written directly to the table, because the form would not let a value be typed into
  // an inactive dimension. AREA holds A9 to show that such a value is still displayed and does not
  // prevent saving.
  gxdata::RQUI_Table stored;
  stored.CNSRQU = kRequisition;
  stored.ITEM_RQU = "0001";
  stored.CCOSTO = "C1";
  stored.AREA = "A9";
  ok(stored.insert());
  rt::ScriptDisplay s;
  s.window(kChangeTitle)
      .expectEnabled("?RQUI:CCOSTO")
      .expectEnabled("?RQUI:CCOSTO:Prompt")
      .expectEnabled("?Button11")
      .expectRequired("?RQUI:CCOSTO")
      .expectValue("?LOC:DSCCCOSTO", "Centro Uno");
  for (const pavrq::DimensionSpec& d : pavrq::kItemDimensions) {
    // The entry is recognised by the item column it points to, not by its name or position, so the
    // loop goes on covering the other dimensions if the table is put in another order.
    if (d.field == &gxdata::RQUI_Record::CCOSTO) continue;
    s.expectEnabled(d.fieldUse, false)
        .expectEnabled(std::string(d.fieldUse) + ":Prompt", false)
        .expectEnabled(d.button, false)
        .expectRequired(d.fieldUse, false);
  }
  s.expectValue("?RQUI:AREA", "A9").press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kChange, "0001"), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(KnownDimensionsTest, TheTransactionListKeepsEveryKnownIndex) {
  rt::Window w("Referencias");
  gxdata::RQUI_Record item;
  // The dimensions are tried here without the form, on a bare window. The callback receives
  // refused statements; none is expected, so it just answers true. setup() has to run before the
  // list of the transaction is read.
  pavrq::ItemDimensions dims(item, [](std::string_view, const db::Status&) { return true; });
  dims.attach(w);
  ASSERT_TRUE(dims.setup());
  std::vector<std::string> indexes;
  for (const pavrq::TransactionDimension& d : dims.transactionDimensions())
    indexes.emplace_back(d.row.INDICE.clipped());
  // Sorted because the order of the list is not part of what is checked. Vehiculo appears here
  // although it has no field on the item: the list keeps what is known, while the screen enables
  // only what has a field.
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(indexes, (std::vector<std::string>{"CCOSTO", "Vehiculo"}));
}

TEST_F(KnownDimensionsTest, AnActiveDimensionLeftBlankCannotBeSaved) {
  rt::ScriptDisplay s;
  s.window(kInsertTitle)
      .press("?OK")
      .expectMessage("El campo Ccosto es requerido")
      .answer(rt::Button::Ok)
      .window(kInsertTitle)
      .expectFocus("?RQUI:CCOSTO")
      .type("?RQUI:CCOSTO", "C1")
      .expectValue("?LOC:DSCCCOSTO", "Centro Uno")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->CCOSTO.clipped(), "C1");
}

TEST_F(KnownDimensionsTest, ATypedDimensionValueWithoutARowIsNotSaved) {
  rt::ScriptDisplay s;
  // After the refusal, typing a code that exists clears the earlier one: C1 replaces C9 and the
  // same run completes, with no need to cancel and start again.
  s.window(kInsertTitle)
      .type("?RQUI:CCOSTO", "C9")
      .window("Valores de Dimensión")
      .press("?Close")
      .window(kInsertTitle)
      .press("?OK")
      .expectMessage("El valor \"C9\" del campo Ccosto no existe")
      .answer(rt::Button::Ok)
      .window(kInsertTitle)
      .expectFocus("?RQUI:CCOSTO")
      .type("?RQUI:CCOSTO", "C1")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->CCOSTO.clipped(), "C1");
}

TEST_F(KnownDimensionsTest, RefusedTransactionStatementLeavesTheFieldsFree) {
  // Without the table the rules cannot be read, and the form treats the transaction as one without
  // rules. "CUALQUIERA" has no row among the values and is still saved.
  ok(gxdata::TRR().sql("DROP TABLE TRR"));
  rt::ScriptDisplay s;
  s.goOn()
      .window(kInsertTitle)
      .expectEnabled("?RQUI:AREA")
      .expectRequired("?RQUI:CCOSTO", false)
      .type("?RQUI:CCOSTO", "CUALQUIERA")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(storedItem("0001")->CCOSTO.clipped(), "CUALQUIERA");
}

// A cost centre decides the department, which decides the area; a project that the transaction
// does not carry is never filled. Department and project have values per company (DTX).
class HierarchyTest : public FrmRQUITest {
 protected:
  void SetUp() override {
    FrmRQUITest::SetUp();
    addParameters("", "");
    addDimension("Ccosto", false);
    addDimension("Depto", true);
    addDimension("Area", false);
    addDimension("Proyecto", true);
    addValue("Ccosto", "C1", "Centro Uno");
    addValue("Depto", "D1", "Depto Uno", "C01");
    addValue("Area", "A1", "Area Uno");
    addValue("Proyecto", "P1", "Proyecto Uno", "C01");
    // Proyecto is left out here although C1 leads to P1 below. That separates the two conditions:
    // a hierarchy row alone fills nothing if the transaction does not carry the child.
    for (const char* index : {"Ccosto", "Depto", "Area"}) carry(index);
    decidesOthers("Ccosto");
    decidesOthers("Depto");
    addHierarchy("Ccosto", "C1", "Depto", "D1");
    addHierarchy("Ccosto", "C1", "Proyecto", "P1");
    addHierarchy("Depto", "D1", "Area", "A1");
  }
};

TEST_F(HierarchyTest, CostCentreFillsTheDepartmentOneLevelDeep) {
  // Accepting C1 fills D1 and stops there, since a filled value does not fill its own dependents.
  // Only when D1 is itself accepted does A1 reach the area. The project has a row under C1 but
  // remains blank and disabled.
  rt::ScriptDisplay s;
  s.window(kInsertTitle)
      .expectEnabled("?RQUI:PROYECTO", false)
      .type("?RQUI:CCOSTO", "C1")
      .expectValue("?LOC:DSCCCOSTO", "Centro Uno")
      .expectValue("?RQUI:DPTO", "D1")
      .expectEnabled("?RQUI:DPTO")
      .expectRequired("?RQUI:DPTO")
      .expectValue("?LOC:DSCDPTO", "Depto Uno")
      .expectValue("?RQUI:AREA", "")  // the department's own dependents wait
      .expectValue("?RQUI:PROYECTO", "")
      // Accepted again, the cost centre keeps its own kind of values (general), although the
      // walk read dimensions per company last.
      .type("?RQUI:CCOSTO", "C1")
      .expectValue("?LOC:DSCCCOSTO", "Centro Uno")
      .type("?RQUI:DPTO", "D1")
      .expectValue("?RQUI:AREA", "A1")
      .expectValue("?LOC:DSCAREA", "Area Uno")
      .press("?OK");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  const auto item = storedItem("0001");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->CCOSTO.clipped(), "C1");
  EXPECT_EQ(item->DPTO.clipped(), "D1");
  EXPECT_EQ(item->AREA.clipped(), "A1");
  EXPECT_EQ(item->PROYECTO.clipped(), "");
}

TEST_F(HierarchyTest, ValuesWithoutARowAreChosenFromTheDimensionsValues) {
  addValue("Ccosto", "C2", "Centro Dos");
  addValue("Depto", "D2", "Depto Otra", "C02");  // another company's
  // A cost centre chosen from the list fills the department just as a typed one does. D2 is
  // missing from the department's list because it belongs to C02 and the user's company is C01.
  rt::ScriptDisplay s;
  s.window(kInsertTitle)
      .type("?RQUI:CCOSTO", "X")
      .window("Valores de Dimensión")
      .expectRows("?Browse:1", {{"C1", "Centro Uno"}, {"C2", "Centro Dos"}})
      .pickRow("?Browse:1", 1)
      .press("?Select")
      .window(kInsertTitle)
      .expectValue("?RQUI:CCOSTO", "C1")
      .expectValue("?LOC:DSCCCOSTO", "Centro Uno")
      .expectValue("?RQUI:DPTO", "D1")
      // The department's values are the company's; a cancelled button still walks.
      .press("?Button10")
      .window("Valores de Dimensión")
      .expectRows("?Browse:1", {{"D1", "Depto Uno"}})
      .press("?Close")
      .window(kInsertTitle)
      .expectValue("?RQUI:AREA", "A1")
      // A value without a row and a cancelled lookup: back on the field.
      .type("?RQUI:AREA", "ZZ")
      .window("Valores de Dimensión")
      .press("?Close")
      .window(kInsertTitle)
      .expectFocus("?RQUI:AREA")
      .expectValue("?RQUI:AREA", "ZZ")
      .press("?Cancel");
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST_F(HierarchyTest, RefusedHierarchyStatementIsShownCopiedAndTheFormGoesOn) {
  ok(gxdata::DTUP().sql("DROP TABLE DTUP"));
  // The statement shows what the walk asks for: the children of one value, here C1 of Ccosto, in
  // the user's company. The text has to match the form's exactly, as both the message and the
  // clipboard are compared with it.
  const std::string statement =
      "SELECT * FROM DTUP WHERE DTUP.COMPANIA = 'C01' AND DTUP.INDICEPAPA = 'Ccosto' AND "
      "DTUP.CODIGOPAPA = 'C1'";
  rt::ScriptDisplay s;
  // Two boxes follow each other, first the table's own error and then the statement. The cost
  // centre was accepted before the walk began, so it keeps its description, and the department is
  // simply not filled.
  s.window(kInsertTitle)
      .type("?RQUI:CCOSTO", "C1")
      .answer(rt::Button::Ok)  // the table's error text
      .expectMessage(statement)
      .answer(rt::Button::Ok)
      .window(kInsertTitle)
      .expectValue("?LOC:DSCCCOSTO", "Centro Uno")
      .expectValue("?RQUI:DPTO", "")
      .press("?Cancel")
      .expectClipboard(statement);
  EXPECT_EQ(runForm(s, gxdata::kInsert), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST(ItemDimensionNames, MatchWithoutRegardToCase) {
  EXPECT_EQ(pavrq::dimensionNamed("CCOSTO"), pavrq::dimensionNamed("Ccosto"));
  // Trailing blanks are ignored as well as case, so values read from fixed-width columns match.
  // The result is a position in kItemDimensions; an unknown name gives -1, which has to be ruled
  // out before it is used as an index.
  EXPECT_EQ(pavrq::kItemDimensions[pavrq::dimensionNamed("subgrupo  ")].fieldUse,
            std::string("?RQUI:SUBGRUPO"));
  EXPECT_EQ(pavrq::dimensionNamed("Vehiculo"), -1);
}

}  // namespace
// ----- Failures of the table layer. -----

TEST_F(FrmRQUITest, ASaveUnderALockTimeoutIsToldKeepsTheFormOpenAndWritesNothing) {
  addItem(kRequisition, "0001", "A002", 3);
  const struct {
    const char* name;
    uint8_t request;
    db::FaultOp op;
    const char* title;
    const char* context;
  } cases[] = {
      {"insert", gxdata::kInsert, db::FaultOp::Insert, kInsertTitle,
       "Otro usuario está guardando estos datos en este momento. Espere un poco y acepte de "
       "nuevo."},
      {"change", gxdata::kChange, db::FaultOp::Update, kChangeTitle,
       "Otro usuario está guardando estos datos en este momento. Espere un poco y acepte de "
       "nuevo."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The plan is made after the fixture's own writes and anew for each case, so the first insert
    // or update of RQUI that it counts is the one made by the form.
    db::FaultPlan plan;
    plan.fail("RQUI", c.op, 1, db::Code::LockTimeout);
    RecordingDisplay s;
    s.window(c.title)
        .type("?RQUI:Q_SOLICITADA", "5")
        .press("?OK")
        .answer(rt::Button::Ok)
        .window(c.title)
        .expectValue("?RQUI:Q_SOLICITADA", "5.00")
        .press("?Cancel");
    EXPECT_EQ(runForm(s, c.request, "0001"), gxdata::kCancelled);
    EXPECT_TRUE(s.passed()) << s.report();
    // Shows that the failure was really met. Without this check a case could pass merely because
    // the form never tried to save.
    EXPECT_EQ(plan.injected(), 1);
    ASSERT_EQ(s.boxes.size(), 1u);
    // Finding the text at position 0 means that the message begins with it; more text may follow,
    // so the rest is left open.
    EXPECT_EQ(s.boxes[0].text.rfind(c.context, 0), 0u) << s.boxes[0].text;
    // A write that had slipped through would show in one of these two checks: the insert as a
    // second item, 0002, and the change as a quantity of 5 instead of 3.
    EXPECT_EQ(storedItems(kRequisition), Items{"0001"});
    EXPECT_EQ(storedItem("0001")->Q_SOLICITADA, 3);
  }
}

}  // namespace rqutest
