// The sibling modules' lookups on a fresh database, driven through ScriptDisplay: each lists
// only the rows its caller may choose from, in its two orders; a chosen row is left in the
// table's buffer with the answer completed; a cancel answers cancelled and gives the caller
// its buffer back; the locator follows the order; a lookup opens at the code in the buffer;
// lists longer than a page page; other requests only browse.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "classlib/browse_list.h"
#include "db/schema.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"
#include "siblings/lookup.h"
#include "siblings/nudaro.h"
#include "siblings/pavent.h"
#include "siblings/pavora.h"
#include "siblings/toblin.h"
#include "siblings/tobran.h"
#include "support/test_database.h"

namespace {

namespace use = siblings::lookup_use;
using Fields = std::vector<std::pair<std::string, std::string>>;

const std::string kList(use::kList);

// Three rows the caller may choose, whose descriptions sort in another order than their codes,
// and rows the lookup must not offer, coded and described to come first in either order.
const std::map<std::string, std::string> kDescriptions = {
    {"00", "Abrazaderas"}, {"01", "Tornillos"}, {"02", "Arandelas"}, {"03", "Martillos"}};
// The two orders differ in every position: Arandelas (02), Martillos (03), Tornillos (01). A tab
// that failed to change the order would therefore show the wrong rows.
const std::vector<std::string> kByCode = {"01", "02", "03"};
const std::vector<std::string> kByDescription = {"02", "03", "01"};
// "00" sorts before "01" and Abrazaderas before Arandelas, so a row offered by mistake would
// appear at the top in both orders.
const std::string kOutsideCode = "00";

// One lookup as data for the parameterized tests: the procedure to call, the window title to wait
// for, the table whose buffer it fills, and the rows to insert. Adding a lookup means adding a
// case, not a test.
struct LookupCase {
  std::string name;
  void (*procedure)();
  std::string title;
  // A function rather than a reference, so the table is fetched when the test runs, not while the
  // cases are being built.
  db::Table& (*table)();
  std::string codeField, descriptionField;
  Fields chosen;                // what the rows on offer hold besides code and description
  std::vector<Fields> outside;  // one row each: `chosen` with these values changed
  // Runs in the test body after the fixture has set its defaults, so a case can override a global
  // such as GLO::STRING. The default does nothing.
  std::function<void()> globals = [] {};
  bool outsideOffered = false;   // the case offers the "outside" rows too
  std::string numberField = "";  // a record number every row needs its own of
};

// Names the case in gtest's messages.
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.name;
}

// Turns a typed table accessor into a plain function returning the base class. With the accessor
// as a template argument nothing has to be captured, so the result fits the function pointer in
// LookupCase.
template <class T, T& (*Get)()>
db::Table& tableOf() {
  return Get();
}

// Sets a column by its label through text, whatever the column's type. A failed ASSERT leaves this
// helper but not the calling test, which goes on with the failure recorded.
void setField(db::Table& t, const std::string& label, const std::string& value) {
  const int c = t.decl().columnIndex(label);
  ASSERT_GE(c, 0) << label;
  t.setFieldText(c, value);
}

// An unknown label gives a text that matches no expected value, so the comparison in the test
// fails and names the label.
std::string field(const db::Table& t, const std::string& label) {
  const int c = t.decl().columnIndex(label);
  return c < 0 ? "no column " + label : t.fieldText(c);
}

// Shared by the tests in this process and never set back, so no two rows inserted through
// insertRow get the same number, whatever their codes.
int recordNumber = 0;

// The order matters: the buffer is cleared first so nothing remains from the previous row, then
// the values are set in sequence, so a label that occurs twice keeps its later value. The code and
// description come last and would override both. The inserted row stays in the buffer, so callers
// clear it before opening a lookup.
void insertRow(db::Table& t, const LookupCase& c, const Fields& values, const std::string& code,
               const std::string& description) {
  t.clear();
  for (const auto& [label, value] : values) setField(t, label, value);
  setField(t, c.codeField, code);
  setField(t, c.descriptionField, description);
  if (!c.numberField.empty()) setField(t, c.numberField, std::to_string(++recordNumber));
  const db::Status st = t.insert();
  ASSERT_TRUE(st.ok()) << st.text();
}

// Each expected row holds just its first cell, the code. The codes are enough to identify the rows
// and their order, and the other columns can differ between lookups.
std::vector<std::vector<std::string>> firstCells(const std::vector<std::string>& codes) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& code : codes) rows.push_back({code});
  return rows;
}

// An expectation on the code of the highlighted row.
std::function<std::string(rt::Window&)> highlighted(const std::string& code) {
  // The code is captured by value because the script runs this later, inside play(), when the
  // argument may be gone. An empty result means success; other text is the failure message.
  return [code](rt::Window& w) -> std::string {
    const rt::ListRow* row = w.find(kList)->list.selectedRow();
    if (!row) return "no row is highlighted";
    return row->cells.at(0) == code ? "" : "the highlighted row is " + row->cells.at(0);
  };
}

// Runs the procedure under the script and tells whether the script passed. The response is reset
// first, so an answer left by an earlier play in the same test cannot be taken for this one's.
bool play(rt::ScriptDisplay& s, void (*procedure)(), uint8_t request = gxdata::kSelect) {
  gxdata::GLOBALREQUEST = request;
  gxdata::GLOBALRESPONSE = gxdata::kNoResponse;
  {
    // The script takes the place of the display only within this block, so it is released before
    // the result is read.
    rt::ScopedDisplay shown(s);
    procedure();
  }
  return s.passed();
}

// Not derived from testing::Test: TestWithParam already is, and a second Test base would make the
// parameterized class ambiguous. Each concrete class adds its own gtest base and calls prepare()
// from SetUp.
class LookupFixture {
 protected:
  // A failed ASSERT here counts as a fatal failure of SetUp, and gtest then skips the test body,
  // so no test runs without its schema.
  void prepare() {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema(gxdata::allTables()).ok());
    // These globals are what the lookups filter by, and they match the `chosen` values of the
    // cases: company C1, warehouse 01, unit KG, index CCOSTO. Changing one here means changing the
    // cases too.
    GLO::CIAUSR = "C1";
    GLO::BODEGA = "01";
    GLO::UND = "KG";
    GLO::INDICE = "CCOSTO";
    // Globals outlive a test, so the category set by one SLCFUNCATG case must be emptied before
    // the next test.
    GLO::STRING = "";
  }
  // A member, so each test gets its own database and rows from one test cannot show up in another.
  testsupport::TestDatabase tdb;
};

class Lookups : public LookupFixture, public ::testing::TestWithParam<LookupCase> {
 protected:
  void SetUp() override { prepare(); }
};

TEST_P(Lookups, OffersItsRowsInBothOrdersAndAnswersCompletedOrCancelled) {
  const LookupCase& c = GetParam();
  c.globals();
  db::Table& t = c.table();
  for (const std::string& code : kByCode) insertRow(t, c, c.chosen, code, kDescriptions.at(code));
  for (const Fields& changed : c.outside) {
    // The changes are appended, not merged: COMPANIA C1, BODEGA 01, COMPANIA C2 ends as company C2
    // in warehouse 01, because insertRow keeps the later value. Each outside row thus differs from
    // an offered one in the one value under test.
    Fields values = c.chosen;
    for (const auto& [label, value] : changed) values.emplace_back(label, value);
    insertRow(t, c, values, kOutsideCode, kDescriptions.at(kOutsideCode));
  }
  std::vector<std::string> byCode = kByCode, byDescription = kByDescription;
  // With no filter the "00" rows belong to the list and come first in both orders, which also
  // shifts the row picked below by one.
  if (c.outsideOffered) {
    byCode.insert(byCode.begin(), kOutsideCode);
    byDescription.insert(byDescription.begin(), kOutsideCode);
  }

  // The last row inserted is still in the buffer, and the lookup would open at its code instead of
  // at the top.
  t.clear();
  rt::ScriptDisplay s;
  // Rows count from 1 in pickRow, so row 2 is byDescription[1]: "03" normally, "02" when the
  // outside row is offered. Picking after the change of tab also shows that the selection follows
  // the order on display.
  s.window(c.title)
      .expectRows(kList, firstCells(byCode))
      .expectHidden(std::string(use::kSelect), false)
      .selectTab(std::string(use::kByDescription))
      .expectRows(kList, firstCells(byDescription))
      .pickRow(kList, 2)
      .press(std::string(use::kSelect));
  EXPECT_TRUE(play(s, c.procedure)) << s.report();
  EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCompleted);
  // The lookup has used up the request, so a procedure called next does not inherit kSelect.
  EXPECT_EQ(gxdata::GLOBALREQUEST, gxdata::kNoRequest);
  EXPECT_EQ(field(t, c.codeField), byDescription[1]);
  EXPECT_EQ(field(t, c.descriptionField), kDescriptions.at(byDescription[1]));

  // Cancelled after moving the highlight: the caller's buffer is as it left it.
  t.clear();
  // The description is filled but the code left blank: the list still opens at the top, and the
  // text tells a restored buffer from one that was merely cleared.
  setField(t, c.descriptionField, "Sin tocar");
  rt::ScriptDisplay cancel;
  // Moving the highlight first matters, since it may bring another row into the buffer, which the
  // cancel then has to undo.
  cancel.window(c.title).pickRow(kList, 3).press(std::string(use::kClose));
  EXPECT_TRUE(play(cancel, c.procedure)) << cancel.report();
  EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCancelled);
  EXPECT_EQ(field(t, c.codeField), "");
  EXPECT_EQ(field(t, c.descriptionField), "Sin tocar");
}

// Codes and descriptions as users write them: mixed case, accents. Folded, the descriptions
// sort "guantes", "toner", "tuerca"; in byte order "Tóner" would come after "Tuerca" and
// "a2" after "C3".
TEST_P(Lookups, LocatorsIgnoreCaseAndAccentsAndSortInSpanishOrder) {
  const LookupCase& c = GetParam();
  c.globals();
  db::Table& t = c.table();
  // Inserted in neither order, so a list that showed rows as they were stored would fail both
  // expectations.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"B1", "Tuerca"}, {"a2", "Tóner negro"}, {"C3", "Guantes de cuero"}};
  for (const auto& [code, description] : rows) insertRow(t, c, c.chosen, code, description);
  t.clear();
  const std::string locator(use::kLocator);
  rt::ScriptDisplay s;
  // Each locator finds the first row at or after the folded text: "b" reaches "b1", "TONER" and
  // "tóner n" both reach "toner negro", and "tu" passes it to reach "tuerca". That last move
  // leaves B1 highlighted for the select.
  s.window(c.title)
      .expectRows(kList, firstCells({"a2", "B1", "C3"}))
      .type(locator, "b")
      .expect(highlighted("B1"))
      .type(locator, "c3")
      .expect(highlighted("C3"))
      .selectTab(std::string(use::kByDescription))
      .expectRows(kList, firstCells({"C3", "a2", "B1"}))
      .type(locator, "guantes")
      .expect(highlighted("C3"))
      .type(locator, "TONER")
      .expect(highlighted("a2"))
      .type(locator, "tóner n")
      .expect(highlighted("a2"))
      .type(locator, "tu")
      .expect(highlighted("B1"))
      .press(std::string(use::kSelect));
  EXPECT_TRUE(play(s, c.procedure)) << s.report();
  EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCompleted);
  EXPECT_EQ(field(t, c.codeField), "B1");
}

using gxdata::ART_Table, gxdata::DTS_Table, gxdata::DTX_Table, gxdata::FUN_Table, gxdata::GRA_Table,
    gxdata::GSA_Table, gxdata::MAQ_Table, gxdata::PRO_Table, gxdata::UNC_Table, gxdata::VIA_Table;

const Fields kCompanyAndWarehouse = {{"COMPANIA", "C1"}, {"BODEGA", "01"}};
// Two rows with one change each, not one row with two: company C2 in warehouse 01, and company C1
// in warehouse 02. A lookup that filtered by just one of the two would offer one of them.
const std::vector<Fields> kOtherCompanyOrWarehouse = {{{"COMPANIA", "C2"}}, {{"BODEGA", "02"}}};

// SLCFUNCATG appears three times: with the category as stored, in another letter case, which must
// offer the same rows, and empty, which offers every category. The suppliers and articles name a
// record number field because their rows need distinct ones. The last argument turns the case name
// into the test name, so names must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Siblings, Lookups,
    ::testing::Values(LookupCase{"BRWGSA", toblin::BRWGSA, "Grupos de Suministro",
                                 tableOf<GSA_Table, gxdata::GSA>, "GSA:UPG", "GSA:DESCRIPCION",
                                 kCompanyAndWarehouse, kOtherCompanyOrWarehouse},
                      LookupCase{"BRWUNC",
                                 toblin::BRWUNC,
                                 "Unidades Comerciales",
                                 tableOf<UNC_Table, gxdata::UNC>,
                                 "UNC:UNDCIAL",
                                 "UNC:DESCRIPCION",
                                 {{"COMPANIA", "C1"}, {"BODEGA", "01"}, {"UNIDAD", "KG"}},
                                 {{{"UNIDAD", "LB"}}, {{"BODEGA", "02"}}, {{"COMPANIA", "C2"}}}},
                      LookupCase{"SLCFUNCATG_COMPRADOR",
                                 toblin::SLCFUNCATG,
                                 "Empleados",
                                 tableOf<FUN_Table, gxdata::FUN>,
                                 "FUN:IDFUNCIONARIO",
                                 "FUN:APELLIDOS",
                                 {{"CATEGORIA", "COMPRADOR"}},
                                 {{{"CATEGORIA", "SOLICITANTE"}}},
                                 [] { GLO::STRING = "COMPRADOR"; }},
                      LookupCase{"SLCFUNCATG_Comprador",
                                 toblin::SLCFUNCATG,
                                 "Empleados",
                                 tableOf<FUN_Table, gxdata::FUN>,
                                 "FUN:IDFUNCIONARIO",
                                 "FUN:APELLIDOS",
                                 {{"CATEGORIA", "COMPRADOR"}},
                                 {{{"CATEGORIA", "SOLICITANTE"}}},
                                 [] { GLO::STRING = "Comprador"; }},
                      LookupCase{"SLCFUNCATG_any",
                                 toblin::SLCFUNCATG,
                                 "Empleados",
                                 tableOf<FUN_Table, gxdata::FUN>,
                                 "FUN:IDFUNCIONARIO",
                                 "FUN:APELLIDOS",
                                 {{"CATEGORIA", "COMPRADOR"}},
                                 {{{"CATEGORIA", "SOLICITANTE"}}},
                                 [] { GLO::STRING = ""; },
                                 /*outsideOffered=*/true},
                      LookupCase{"SLCPROCATG",
                                 toblin::SLCPROCATG,
                                 "Proveedores",
                                 tableOf<PRO_Table, gxdata::PRO>,
                                 "PRO:IDTERCERO",
                                 "PRO:RAZONSOCIAL",
                                 {},
                                 {},
                                 [] {},
                                 false,
                                 "PRO:CNSPRO"},
                      LookupCase{"SLCART", toblin::SLCART, "Artículos",
                                 tableOf<ART_Table, gxdata::ART>, "ART:ARTICULO", "ART:DESCRIPCION",
                                 kCompanyAndWarehouse, kOtherCompanyOrWarehouse, [] {}, false,
                                 "ART:CNSART"},
                      LookupCase{"SLCARTRLP", pavora::SLCARTRLP, "Artículos",
                                 tableOf<ART_Table, gxdata::ART>, "ART:ARTICULO", "ART:DESCRIPCION",
                                 kCompanyAndWarehouse, kOtherCompanyOrWarehouse, [] {}, false,
                                 "ART:CNSART"},
                      LookupCase{"BRWVIA",
                                 pavent::BRWVIA,
                                 "Vías",
                                 tableOf<VIA_Table, gxdata::VIA>,
                                 "VIA:VIA",
                                 "VIA:DESCRIPCION",
                                 {},
                                 {}},
                      LookupCase{"SLCMAQ",
                                 nudaro::SLCMAQ,
                                 "Máquinas",
                                 tableOf<MAQ_Table, gxdata::MAQ>,
                                 "MAQ:MAQUINA",
                                 "MAQ:DESCRIPCION",
                                 {{"COMPANIA", "C1"}},
                                 {{{"COMPANIA", "C2"}}}},
                      LookupCase{"BRWDTS",
                                 tobran::BRWDTS,
                                 "Valores de Dimensión",
                                 tableOf<DTS_Table, gxdata::DTS>,
                                 "DTS:CODIGO",
                                 "DTS:DESCRIPCION",
                                 {{"INDICE", "CCOSTO"}},
                                 {{{"INDICE", "DPTO"}}}},
                      LookupCase{"BRWDTX",
                                 tobran::BRWDTX,
                                 "Valores de Dimensión",
                                 tableOf<DTX_Table, gxdata::DTX>,
                                 "DTX:CODIGO",
                                 "DTX:DESCRIPCION",
                                 {{"INDICE", "CCOSTO"}, {"COMPANIA", "C1"}},
                                 {{{"INDICE", "DPTO"}}, {{"COMPANIA", "C2"}}}},
                      LookupCase{"BRWGRA",
                                 tobran::BRWGRA,
                                 "Grupos de Artículos",
                                 tableOf<GRA_Table, gxdata::GRA>,
                                 "GRA:GRUPOART",
                                 "GRA:DESCRIPCION",
                                 {},
                                 {}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// --- Behaviours of the shared list, each shown on one lookup. ---

class LookupList : public LookupFixture, public ::testing::Test {
 protected:
  void SetUp() override { prepare(); }
  // Routes "01".."n" described "Vía 01".. in code order, and the expected first cells.
  void seedRoutes(int n) {
    auto& VIA = gxdata::VIA();
    for (int i = 1; i <= n; ++i) {
      VIA.clear();
      VIA.VIA = code(i);
      VIA.DESCRIPCION = "Vía " + code(i);
      ASSERT_TRUE(VIA.insert().ok());
    }
    VIA.clear();  // else the lookup opens at the last code inserted
  }
  // Pads to two digits so that text order equals number order: 7 gives "07", 45 stays "45". From
  // 100 on this breaks, as "100" sorts before "20", so seed at most 99 rows.
  static std::string code(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }
  // Both ends are included: codes(26, 45) gives 20 codes, one page.
  static std::vector<std::string> codes(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(code(i));
    return out;
  }
};

TEST_F(LookupList, TheLocatorFollowsTheOrderAndEnterSelects) {
  auto& ART = gxdata::ART();
  int n = 0;
  // The map runs in code order, so "00" to "03" get the numbers 1 to 4. Here "00" is an ordinary
  // row of the company and warehouse, and four rows are on offer.
  for (const auto& [code, description] : kDescriptions) {
    ART.clear();
    ART.CNSART = ++n;
    ART.COMPANIA = "C1";
    ART.BODEGA = "01";
    ART.ARTICULO = code;
    ART.DESCRIPCION = description;
    ASSERT_TRUE(ART.insert().ok());
  }
  ART.clear();
  const std::string locator(use::kLocator);
  rt::ScriptDisplay s;
  // By description the rows are Abrazaderas, Arandelas, Martillos, Tornillos. "Mar" finds
  // Martillos (03), "Zzz" stops at Tornillos (01), and "B", which no description begins with, goes
  // to the next one after it, Martillos again. The list takes the focus before Enter so that the
  // key reaches the list and not the locator.
  s.window("Artículos")
      .type(locator, "02")
      .expect(highlighted("02"))
      .selectTab(std::string(use::kByDescription))
      .type(locator, "Mar")  // now the description
      .expect(highlighted("03"))
      .type(locator, "Zzz")  // past the end: the last row
      .expect(highlighted("01"))
      .type(locator, "B")
      .expect(highlighted("03"))
      .focus(kList)
      .alertKey(classlib::browse_key::kEnter);
  EXPECT_TRUE(play(s, pavora::SLCARTRLP)) << s.report();
  EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCompleted);
  EXPECT_EQ(ART.ARTICULO.str(), "03");
  EXPECT_EQ(ART.DESCRIPCION.str(), "Martillos");
}

TEST_F(LookupList, OpensAtTheCodeTheCallerLeftInTheBuffer) {
  // Supply groups 01..30 of the warehouse and of another one; the caller typed 17.
  auto& GSA = gxdata::GSA();
  // Both warehouses hold the same 30 codes, so opening at "17" has to respect the warehouse as
  // well as the code.
  for (const char* warehouse : {"01", "02"})
    for (int i = 1; i <= 30; ++i) {
      GSA.clear();
      GSA.COMPANIA = "C1";
      GSA.BODEGA = warehouse;
      GSA.UPG = code(i);
      // The warehouse is part of the text: "Grupo 0117" is group 17 of warehouse 01 and "Grupo
      // 0217" that of 02, so the final check tells which row was chosen.
      GSA.DESCRIPCION = std::string("Grupo ") + warehouse + code(i);
      ASSERT_TRUE(GSA.insert().ok());
    }
  GSA.clear();
  GSA.COMPANIA = "C1";
  GSA.BODEGA = "01";
  GSA.UPG = "17";
  rt::ScriptDisplay s;
  // From 17 to 30 there are 14 rows, six short of a page of 20, so the rows 11 to 16 are added in
  // front. The highlight must stay on 17, now the seventh row.
  s.window("Grupos de Suministro")
      .expect(highlighted("17"))
      .expectValue(std::string(use::kLocator), "17")
      .expectRows(kList, firstCells(codes(11, 30)))  // near the end the page fills backward
      .press(std::string(use::kSelect));
  EXPECT_TRUE(play(s, toblin::BRWGSA)) << s.report();
  EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCompleted);
  EXPECT_EQ(GSA.UPG.str(), "17");
  EXPECT_EQ(GSA.DESCRIPCION.str(), "Grupo 0117");
}

TEST_F(LookupList, PagesOverMoreRowsThanAPage) {
  seedRoutes(45);
  // The ranges below are worked out for pages of 20. If the page size changes, this stops the test
  // here with a clear reason.
  ASSERT_EQ(siblings::kLookupPageSize, 20);
  rt::ScriptDisplay s;
  // After rows 1 to 20 and 21 to 40 just five remain, so the second page down shows 26 to 45 and
  // not a short page. Home and End then jump to either end, and End also moves the highlight to
  // the last row, which the select takes.
  s.window("Vías")
      .expectRows(kList, firstCells(codes(1, 20)))
      .focus(kList)
      .alertKey(classlib::browse_key::kPageDown)
      .expectRows(kList, firstCells(codes(21, 40)))
      .alertKey(classlib::browse_key::kPageDown)  // near the end: the last full page
      .expectRows(kList, firstCells(codes(26, 45)))
      .alertKey(classlib::browse_key::kHome)
      .expectRows(kList, firstCells(codes(1, 20)))
      .alertKey(classlib::browse_key::kEnd)
      .expect(highlighted("45"))
      .press(std::string(use::kSelect));
  EXPECT_TRUE(play(s, pavent::BRWVIA)) << s.report();
  EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCompleted);
  EXPECT_EQ(gxdata::VIA().VIA.str(), "45");
}

TEST_F(LookupList, AnyOtherRequestOnlyBrowsesAndAnswersCancelled) {
  seedRoutes(3);
  auto& VIA = gxdata::VIA();
  // The routes are seeded once and serve each round, since browsing changes no rows. Buffer and
  // script are renewed in each round.
  for (const uint8_t request : {gxdata::kNoRequest, gxdata::kView, gxdata::kChange}) {
    // Converted to int because a uint8_t would be printed as a character.
    SCOPED_TRACE(int(request));
    VIA.clear();
    rt::ScriptDisplay s;
    s.window("Vías")
        .expectHidden(std::string(use::kSelect))
        .expectRowCount(kList, 3)
        .pickRow(kList, 2)
        .focus(kList)
        .alertKey(classlib::browse_key::kEnter)  // selects nothing: the window stays
        .expect(highlighted("02"))
        .closeWindow();
    EXPECT_TRUE(play(s, pavent::BRWVIA, request)) << s.report();
    EXPECT_EQ(gxdata::GLOBALRESPONSE, gxdata::kCancelled);
    EXPECT_EQ(gxdata::GLOBALREQUEST, gxdata::kNoRequest);
    // Row 2 was highlighted when the window closed, yet its code must not reach the caller's
    // buffer, which was blank before the call.
    EXPECT_TRUE(VIA.VIA.blank());
  }
}

}  // namespace
