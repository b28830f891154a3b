// The automatic generation through its window: which articles become items, the requisition it
// writes, the process log and when it is opened, what rolls back, and runs one after another
// or at the same time.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../core/procedure_fixture.h"
#include "../requisitions/session.h"
#include "db/fault_plan.h"
#include "db/transaction.h"
#include "gxdata/tables.h"
#include "pavrq/autoreq/autoreq.h"
#include "pavrq/requisitions/requisitions.h"

namespace {

using pavrqtest::runProcedure;

constexpr const char* kTitle = "Generación de Requisiciones Automáticas";
constexpr const char* kName = "pavrq:WinGenRquAuto";
// The key the generation gives its requisition at the fixed clock (run 1 of the day).
const std::string kKey =
    "C01S101202603154320000"
    "1";

struct ArticleRow {
  const char* code;
  double maximum, minimum, stock;
  const char* group = "FE";
  double reorder = 0;
  const char* reorderType = "";
  const char* kind = "U";
  double leadDays = 0;
};

class GenerationTest : public pavrqtest::ProcedureTest {
 protected:
  void SetUp() override {
    ProcedureTest::SetUp();
    if (HasFatalFailure()) return;
    rqutest::enterWarehouse();
    allow(kName, pavrqtest::kAllRights);
    gxdata::VCO_Table VCO;
    VCO.IDVCO = "";
    VCO.COMPRADOR = "E009";
    VCO.VIA = "TER";
    ok(VCO.insert());
    for (const char* group : {"FE", "EL"}) {
      gxdata::GSA_Table GSA;
      GSA.COMPANIA = "C01";
      GSA.BODEGA = "01";
      GSA.UPG = group;
      ok(GSA.insert());
    }
    gxdata::FUN_Table FUN;
    FUN.IDFUNCIONARIO = "E001";
    FUN.APELLIDOS = "PEREZ";
    FUN.COMPANIA = "C01";
    ok(FUN.insert());
    gxdata::GCSS_Table GCSS;
    GCSS.COMPANIA = "C01";
    GCSS.PREFIJO = "RQU";
    GCSS.ULTIMO = 41;
    GCSS.LONGITUD = 6;
    ok(GCSS.insert());
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  // An article of the warehouse with its stock of this month.
  static void addArticle(const ArticleRow& r) {
    static int32_t number = 0;
    gxdata::ART_Table ART;
    ART.CNSART = ++number;
    ART.COMPANIA = "C01";
    ART.BODEGA = "01";
    ART.ARTICULO = r.code;
    ART.DESCRIPCION = std::string("Articulo ") + r.code;
    ART.MARCA = "Marca";
    ART.TIPO = r.kind;
    ART.UPG = r.group;
    ART.UNIDAD = "UND";
    ART.Q_MAXIMO = r.maximum;
    ART.Q_MINIMO = r.minimum;
    ART.Q_REORDEN = r.reorder;
    ART.TIPO_REORDEN = r.reorderType;
    ART.DIAS_ENTREGA = r.leadDays;
    ok(ART.insert());
    gxdata::SAI_Table SAI;
    SAI.COMPANIA = "C01";
    SAI.BODEGA = "01";
    SAI.ARTICULO = r.code;
    SAI.ANO = "2026";
    SAI.MES = "03";
    SAI.EXIST = r.stock;
    ok(SAI.insert());
  }

  // The window filled in by the requester E001 with 2 quotations, and "Aceptar".
  static rt::ScriptDisplay& accept(rt::ScriptDisplay& s) {
    return s.window(kTitle)
        .expectValue("?GLO:FECHA_HOY", "15.03.2026")
        .type("?LOC:COTIZACIONES", "2")
        .type("?LOC:SOLICITANTE", "E001")
        .press("?OkButton");
  }
  static rt::ScriptDisplay& generated(rt::ScriptDisplay& s) {
    return s.expectMessage("Requisiciones Generadas")
        .caption("Proceso Satisfactorio")
        .icon(rt::Icon::Information)
        .answer(rt::Button::Ok);
  }
  static rt::ScriptDisplay& notGenerated(rt::ScriptDisplay& s) {
    return s.expectMessage("No se generaron Requisiciones")
        .caption("Revise")
        .icon(rt::Icon::Question)
        .answer(rt::Button::Ok);
  }

  static std::vector<std::string> logLines() {
    std::ifstream in(gxdata::RRU_fileName());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  static int count(const char* table) {
    gxdata::WDUM_Table w;
    if (!w.sql(std::string("SELECT COUNT(*) FROM ") + table).ok() || !w.next().ok()) return -1;
    return static_cast<int>(w.fieldNumber(0));
  }
  // The items of the requisition: (item, article, quantity).
  struct Item {
    std::string item, article;
    double quantity;
  };
  static std::vector<Item> items(const std::string& key) {
    gxdata::RQUI_Table RQUI;
    RQUI.CNSRQU = key;
    std::vector<Item> out;
    if (RQUI.set(RQUI.RQUILLAVE, 1).ok())
      while (RQUI.next().ok() && RQUI.CNSRQU == key)
        out.push_back({RQUI.ITEM_RQU.str(), RQUI.ARTICULO.str(), RQUI.Q_SOLICITADA});
    return out;
  }
  static std::vector<std::string> articlesOf(const std::string& key) {
    std::vector<std::string> out;
    for (const Item& i : items(key)) out.push_back(i.article);
    return out;
  }
};

// Only the replenishable articles the query reads, and of those the ones below their threshold,
// become items; nothing is logged, so no program is started.
TEST_F(GenerationTest, OnlyDueArticlesOfTheQueryBecomeItemsAndACleanRunOpensNothing) {
  addArticle({"A01", 100, 20, 5});                    // due
  addArticle({"A02", 100, 20, 20});                   // available equal to the threshold
  addArticle({"A03", 50, 50, 10});                    // threshold equal to the maximum
  addArticle({"A04", 200, 40, 60, "FE", 80, "R"});    // below its reorder level: due
  addArticle({"A05", 200, 40, 20, "FE", 10, "R"});    // below the minimum, above the level
  addArticle({"A06", 100, 20, 5, ""});                // no supply group: never read
  addArticle({"A07", 0, 20, 5});                      // no maximum: never read
  addArticle({"A08", 100, 0, -5});                    // no minimum: never read
  addArticle({"A09", 100, 20, 5, "FE", 0, "", "C"});  // compound: never read
  addArticle({"A10", 20000, 12000, 11000});           // five-digit threshold: due
  rt::ScriptDisplay s;
  generated(accept(s)).expectOpenFile("");
  EXPECT_EQ(runProcedure(s, pavrq::WinGenRquAuto), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(articlesOf(kKey), (std::vector<std::string>{"A01", "A04", "A10"}));
  EXPECT_TRUE(logLines().empty());
}

// Two due articles: one header numbered by the consecutive service, items 0001 and 0002, the
// required date from the lead time of the first; and the figures each item was judged by.
TEST_F(GenerationTest, TwoDueArticlesMakeOneRequisitionWithTwoItems) {
  addArticle({"B01", 100, 30, 10.5, "FE", 0, "", "U", 6.6});
  addArticle({"B02", 40, 10, 2, "EL", 0, "", "U", 30});
  rt::ScriptDisplay s;
  generated(accept(s));
  runProcedure(s, pavrq::WinGenRquAuto);
  ASSERT_TRUE(s.passed()) << s.report();

  gxdata::RQU_Table RQU;
  RQU.CNSRQU = kKey;
  ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
  EXPECT_EQ(RQU.NRO_RQU.str(), "000042");
  EXPECT_EQ(RQU.TIPO_REQ.str(), "S");
  EXPECT_EQ(RQU.ESTADO.str(), "1");
  EXPECT_EQ(RQU.F_SOLICITUD, rqutest::kToday);
  EXPECT_EQ(RQU.F_REQUERIDA, rt::addDays(rqutest::kToday, 7));
  EXPECT_EQ(RQU.NRO_COTIZ, 2);
  EXPECT_EQ(RQU.USUARIO.str(), "E001");
  EXPECT_EQ(count("RQU"), 1);

  const std::vector<Item> got = items(kKey);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].item, "0001");
  EXPECT_EQ(got[1].item, "0002");
  EXPECT_DOUBLE_EQ(got[0].quantity, 89.5);
  gxdata::RQUI_Table RQUI;
  RQUI.CNSRQU = kKey;
  RQUI.ITEM_RQU = "0002";
  ASSERT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok());
  EXPECT_EQ(RQUI.DESCRIPCION.str(), "Articulo B02 Marca");
  EXPECT_EQ(RQUI.UPG.str(), "EL");
  EXPECT_EQ(RQUI.VIA.str(), "TER");
  EXPECT_DOUBLE_EQ(RQUI.Q_BODEGA, 38);
  EXPECT_EQ(RQUI.UNDCIAL.str(), "UND");
  EXPECT_EQ(RQUI.TRAMITE.str(), "");
  EXPECT_EQ(RQUI.COMPRADOR.str(), "E001");

  gxdata::RQUG_Table RQUG;
  RQUG.CNSRQU = kKey;
  RQUG.ITEM_RQU = "0001";
  ASSERT_TRUE(RQUG.get(RQUG.RQUGLLAVE).ok());
  EXPECT_EQ(RQUG.ARTICULO.str(), "B01");
  EXPECT_EQ(RQUG.ANO.str() + RQUG.MES.str(), "202603");
  EXPECT_DOUBLE_EQ(RQUG.EXIST, 10.5);
  EXPECT_DOUBLE_EQ(RQUG.Q_DISPONIBLE, 10.5);
  EXPECT_DOUBLE_EQ(RQUG.UMBRAL, 30);
  EXPECT_DOUBLE_EQ(RQUG.Q_MAXIMO, 100);
  EXPECT_DOUBLE_EQ(RQUG.Q_SOLICITADA, 89.5);
}

// The item form of a generated item shows why it was asked for; other items have no such button.
TEST_F(GenerationTest, TheItemFormOfAGeneratedItemShowsWhyItWasAskedFor) {
  addArticle({"W01", 200, 40, 30, "FE", 80, "R"});
  rt::ScriptDisplay run;
  generated(accept(run));
  runProcedure(run, pavrq::WinGenRquAuto);
  ASSERT_TRUE(run.passed()) << run.report();
  allow("pavrq:FrmRQUI", pavrqtest::kAllRights);
  gxdata::RQUI_Table other;
  other.CNSRQU = kKey;
  other.ITEM_RQU = "0002";
  other.ARTICULO = "W01";
  ok(other.insert());  // an item entered by hand

  auto openItem = [](const char* item, rt::ScriptDisplay& s) {
    auto& RQU = gxdata::RQU();
    RQU.CNSRQU = kKey;
    ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
    auto& RQUI = gxdata::RQUI();
    RQUI.CNSRQU = kKey;
    RQUI.ITEM_RQU = item;
    ASSERT_TRUE(RQUI.get(RQUI.RQUILLAVE).ok());
    runProcedure(s, pavrq::FrmRQUI, gxdata::kView);
  };
  rt::ScriptDisplay generatedItem;
  generatedItem.window("View Record")
      .expectHidden("?PorQue", false)
      .press("?PorQue")
      .window("¿Por qué se generó?")
      .expectValue("?RQUG:ARTICULO", "W01")
      .expectValue("?LOC:PERIODO", "03/2026")
      .expectValue("?RQUG:EXIST", "30.00")
      .expectValue("?RQUG:UMBRAL", "80.00")
      .expectText("?RQUG:UMBRAL:Prompt", "Nivel de reorden :")
      .expectValue("?RQUG:Q_SOLICITADA", "170.00")
      .press("?Close")
      .window("View Record")
      .press("?Cancel");
  openItem("0001", generatedItem);
  EXPECT_TRUE(generatedItem.passed()) << generatedItem.report();

  rt::ScriptDisplay handItem;
  handItem.window("View Record").expectHidden("?PorQue").press("?Cancel");
  openItem("0002", handItem);
  EXPECT_TRUE(handItem.passed()) << handItem.report();
}

// The first requisition counts as on order: a second run right after it has nothing to ask for.
TEST_F(GenerationTest, ASecondRunRightAfterTheFirstGeneratesNothing) {
  addArticle({"C01", 100, 20, 5});
  rt::ScriptDisplay first;
  generated(accept(first));
  runProcedure(first, pavrq::WinGenRquAuto);
  ASSERT_TRUE(first.passed()) << first.report();
  rt::setFixedClock(rqutest::kToday, rqutest::kNoon + 100);
  rt::ScriptDisplay second;
  notGenerated(accept(second)).expectOpenFile("");
  runProcedure(second, pavrq::WinGenRquAuto);
  EXPECT_TRUE(second.passed()) << second.report();
  EXPECT_EQ(count("RQU"), 1);
  EXPECT_EQ(count("RQUI"), 1);
}

// An article whose supply group is not defined is logged and skipped; the others are generated
// and the log is opened.
TEST_F(GenerationTest, AnArticleWithoutItsSupplyGroupIsLoggedAndSkipped) {
  addArticle({"D01", 100, 20, 5, "XX"});
  addArticle({"d02", 100, 20, 5});
  rt::ScriptDisplay s;
  generated(accept(s)).expectOpenFile(gxdata::RRU_fileName());
  runProcedure(s, pavrq::WinGenRquAuto);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(articlesOf(kKey), std::vector<std::string>{"d02"});
  EXPECT_EQ(logLines(),
            std::vector<std::string>{"GRUPO DE SUMINISTROS NO DEFINIDO PARA EL ARTICULO D01"});
}

// A refused item rolls the whole requisition back, and its number with it; the log keeps every
// line of the run.
TEST_F(GenerationTest, ARefusedItemRollsEverythingBackButTheLogKeepsItsLines) {
  addArticle({"E01", 100, 20, 5, "XX"});
  addArticle({"E02", 100, 20, 5});
  addArticle({"E03", 100, 20, 5});
  db::FaultPlan plan;
  plan.fail("RQUI", db::FaultOp::Insert, 2, db::Code::SqlError);
  rt::ScriptDisplay s;
  notGenerated(accept(s)).expectOpenFile(gxdata::RRU_fileName());
  runProcedure(s, pavrq::WinGenRquAuto);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(plan.injected(), 1);
  EXPECT_EQ(count("RQU"), 0);
  EXPECT_EQ(count("RQUI"), 0);
  EXPECT_EQ(count("RQUG"), 0);
  const std::vector<std::string> log = logLines();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "GRUPO DE SUMINISTROS NO DEFINIDO PARA EL ARTICULO E01");
  EXPECT_EQ(log[1].rfind("ERROR AL INSERTAR EN TABLA RQUI ", 0), 0u) << log[1];
  gxdata::GCSS_Table GCSS;
  GCSS.COMPANIA = "C01";
  GCSS.PREFIJO = "RQU";
  ASSERT_TRUE(GCSS.get(GCSS.GCSSLLAVE).ok());
  EXPECT_EQ(GCSS.ULTIMO, 41);
}

// A commit the database refuses is no success: the log says so and nothing is stored.
TEST_F(GenerationTest, ARefusedCommitIsReportedAsNothingGenerated) {
  addArticle({"E11", 100, 20, 5});
  db::FaultPlan plan;
  plan.fail("", db::FaultOp::Commit, 1, db::Code::SqlError);
  rt::ScriptDisplay s;
  notGenerated(accept(s)).expectOpenFile(gxdata::RRU_fileName());
  runProcedure(s, pavrq::WinGenRquAuto);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(count("RQU"), 0);
  const std::vector<std::string> log = logLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("ERROR AL CONFIRMAR LA TRANSACCION ", 0), 0u) << log[0];
}

// Item numbers have four digits: the 10,000th due article starts a second requisition of the run
// instead of failing the whole run on a cut item number.
TEST_F(GenerationTest, PastItem9999TheRunGoesOnInASecondRequisition) {
  gxdata::WDUM_Table w;
  const std::string numbers =
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 10000) ";
  ok(w.sql("INSERT INTO ART (CNSART, COMPANIA, BODEGA, ARTICULO, TIPO, UPG, Q_MAXIMO, Q_MINIMO) " +
           numbers + "SELECT I, 'C01', '01', 'Z' || (100000 + I), 'U', 'FE', 10, 5 FROM N"));
  rt::ScriptDisplay s;
  generated(accept(s));
  runProcedure(s, pavrq::WinGenRquAuto);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(count("RQU"), 2);
  EXPECT_EQ(count("RQUI"), 10000);
  const std::string second =
      "C01S101202603154320000"
      "2";
  EXPECT_EQ(items(kKey).size(), 9999u);
  const std::vector<Item> rest = items(second);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].item, "0001");
}

TEST_F(GenerationTest, WithoutPurchasingParametersNothingIsGenerated) {
  addArticle({"F01", 100, 20, 5});
  gxdata::VCO_Table VCO;
  VCO.IDVCO = "";
  ASSERT_TRUE(VCO.get(VCO.VCOLLAVE).ok());
  ok(VCO.remove());
  rt::ScriptDisplay s;
  notGenerated(accept(s)).expectOpenFile(gxdata::RRU_fileName());
  runProcedure(s, pavrq::WinGenRquAuto);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(count("RQU"), 0);
  EXPECT_EQ(logLines(),
            std::vector<std::string>{"ERROR NO SE ENCONTRARON LOS PARAMETROS DE COMPRAS"});
}

// The article query refused: the log names the statement and the table's error, and nothing is
// generated.
TEST_F(GenerationTest, ARefusedArticleQueryIsLoggedWithItsStatementAndNothingIsGenerated) {
  addArticle({"F01", 100, 20, 5});
  db::FaultPlan plan;
  plan.fail("ART", db::FaultOp::Sql, 1, db::Code::SqlError);
  rt::ScriptDisplay s;
  notGenerated(accept(s)).expectOpenFile(gxdata::RRU_fileName());
  runProcedure(s, pavrq::WinGenRquAuto);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(count("RQU"), 0);
  EXPECT_EQ(logLines(),
            std::vector<std::string>{
                "ERROR EN SENTENCIA SQL  SELECT * FROM ART  WHERE  ART.COMPANIA =  'C01' AND  "
                "ART.BODEGA   =  '01' AND  ART.TIPO     =  'U' AND  ART.UPG      >  '' AND  "
                "ART.Q_MAXIMO >  '0' AND  ART.Q_MINIMO >  '0' SQL ERROR (FAULT PLAN): SQL "
                "STATEMENT ON ART"});
}

TEST_F(GenerationTest, WithoutArticlesTheWindowSaysSoAndCloses) {
  rt::ScriptDisplay s;
  accept(s).expectMessage("NO Existen ARTICULOS - REVISE").answer(rt::Button::Ok);
  EXPECT_EQ(runProcedure(s, pavrq::WinGenRquAuto), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(count("RQU"), 0);
}

// Without a consecutive the user is told, and the requisition takes today's day number and the
// clock as its number.
TEST_F(GenerationTest, WithoutAConsecutiveTheNumberIsMadeFromTheDayAndClock) {
  gxdata::GCSS_Table GCSS;
  GCSS.COMPANIA = "C01";
  GCSS.PREFIJO = "RQU";
  ASSERT_TRUE(GCSS.get(GCSS.GCSSLLAVE).ok());
  ok(GCSS.remove());
  addArticle({"G01", 100, 20, 5});
  rt::ScriptDisplay s;
  accept(s)
      .expectMessage("Revise Consecutivos para Prefijo RQU")
      .caption(" Revise GCSP")
      .icon(rt::Icon::Information)
      .answer(rt::Button::Ok);
  generated(s);
  runProcedure(s, pavrq::WinGenRquAuto);
  EXPECT_TRUE(s.passed()) << s.report();
  gxdata::RQU_Table RQU;
  RQU.CNSRQU = kKey;
  ASSERT_TRUE(RQU.get(RQU.RQULLAVE0).ok());
  EXPECT_EQ(RQU.NRO_RQU.str(),
            (std::to_string(rqutest::kToday) + std::to_string(rqutest::kNoon)).substr(0, 16));
}

TEST_F(GenerationTest, CancelGeneratesNothing) {
  addArticle({"H01", 100, 20, 5});
  rt::ScriptDisplay s;
  s.window(kTitle).press("?Close");
  EXPECT_EQ(runProcedure(s, pavrq::WinGenRquAuto), gxdata::kCancelled);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(count("RQU"), 0);
}

// While another writer holds the requisition tables longer than the wait, the run writes
// nothing and the log says why.
TEST_F(GenerationTest, TablesHeldByAnotherWriterAreReportedAndNothingIsWritten) {
  addArticle({"J01", 100, 20, 5});
  std::barrier held(2), done(2);
  std::thread other([&] {
    db::Transaction tx({&gxdata::RQU(), &gxdata::RQUI()}, 1000);
    held.arrive_and_wait();
    done.arrive_and_wait();
  });
  held.arrive_and_wait();
  rt::ScriptDisplay s;
  notGenerated(accept(s)).expectOpenFile(gxdata::RRU_fileName());
  runProcedure(s, pavrq::WinGenRquAuto);
  done.arrive_and_wait();
  other.join();
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(count("RQU"), 0);
  const std::vector<std::string> log = logLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("NO SE GENERO NADA"), std::string::npos) << log[0];
}

// Two generations started at the same moment for the same warehouse: the second waits for the
// first, sees its requisition as on order, and asks for nothing again.
// A requisition entered in the form within the same hundredth holds the key the run makes
// first: the run takes the next free one instead of failing.
TEST_F(GenerationTest, AKeyHeldByARequisitionOfTheSameHundredthIsSkipped) {
  addArticle({"A01", 100, 20, 5});
  gxdata::RQU_Table other;
  other.CNSRQU = kKey;
  other.COMPANIA = "C01";
  other.BODEGA = "01";
  other.NRO_RQU = "000900";
  ok(other.insert());
  rt::ScriptDisplay s;
  generated(accept(s));
  EXPECT_EQ(runProcedure(s, pavrq::WinGenRquAuto), gxdata::kCompleted);
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(articlesOf("C01S10120260315" + std::to_string(rqutest::kNoon + 1) + "1"),
            std::vector<std::string>{"A01"});
  EXPECT_EQ(count("RQU"), 2);
}

TEST_F(GenerationTest, TwoGenerationsAtOnceMakeOneRequisition) {
  for (int i = 0; i < 40; ++i) {
    const std::string code = "K" + std::to_string(100 + i);
    addArticle({code.c_str(), 100, 20, 5});
  }
  std::barrier start(2);
  std::vector<std::string> messages(2), reports(2);
  std::vector<bool> passed(2);
  auto generation = [&](int n) {
    pavrqtest::RecordingDisplay s;
    s.window(kTitle).type("?LOC:SOLICITANTE", "E001").expect([&](rt::Window&) {
      start.arrive_and_wait();
      return std::string();
    });
    s.press("?OkButton").answer(rt::Button::Ok);
    {
      rt::ScopedDisplay use(s);
      // Each run its own clock, so the two keys differ.
      pavrq::WinGenRquAuto();
    }
    passed[n] = s.passed();
    reports[n] = s.report();
    if (!s.boxes.empty()) messages[n] = s.boxes.back().text;
  };
  std::thread a(generation, 0), b(generation, 1);
  a.join();
  b.join();
  for (int n = 0; n < 2; ++n) EXPECT_TRUE(passed[n]) << reports[n];
  EXPECT_EQ(count("RQU"), 1);
  EXPECT_EQ(count("RQUI"), 40);
  std::sort(messages.begin(), messages.end());
  EXPECT_EQ(messages,
            (std::vector<std::string>{"No se generaron Requisiciones", "Requisiciones Generadas"}));
}

}  // namespace
