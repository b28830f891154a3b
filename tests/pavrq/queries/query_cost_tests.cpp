// What the item query shows and reads when it opens under each state word, over 4,000
// requisitions with 40,000 items (query_data.h): the first page of the requisitions in the
// state, as the state tests would pick them one by one, at the cost of one page of each list.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../core/procedure_fixture.h"
#include "db/database.h"
#include "pavrq/queries/queries.h"
#include "pavrq/queries/requisition_state.h"
#include "query_data.h"
#include "support/test_database.h"

namespace querytest {
namespace {

using pavrq::queries::StateWord;
using pavrq::queries::stateWordOf;

constexpr int kRequisitions = 4000;
constexpr int kPage = 20;

bool itemInState(const querydata::ItemFacts& f, StateWord w) {
  switch (w) {
    case StateWord::Generadas:
      return !f.quoted;
    case StateWord::Asignadas:
      return f.assigned && !f.quoted;
    case StateWord::ConCotizacion:
      return f.quoted;
    case StateWord::ConOrdenDeCompra:
      return f.ordered;
    case StateWord::Recibidas:
      return f.received;
    case StateWord::Generales:
    case StateWord::None:
      return true;
  }
  return true;
}

// The numbers of the first page of requisitions in the state, as the pattern says.
std::vector<std::string> firstPage(StateWord w) {
  std::vector<std::string> page;
  for (int i = 0; i < kRequisitions && static_cast<int>(page.size()) < kPage; ++i) {
    if (!pavrq::queries::StateTests::headerInState(w, querydata::stateOf(i))) continue;
    bool in = !pavrq::queries::filters(w);
    for (int k = 0; k < querydata::kItems && !in; ++k)
      in = itemInState(querydata::factsOf(i, k), w);
    char number[16];
    std::snprintf(number, sizeof number, "%06d", i + 1);
    if (in) page.emplace_back(number);
  }
  return page;
}

class ItemQueryCost : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tdb_ = new testsupport::TestDatabase;
    if (!tdb_->ok()) return;
    db::Status st = pavrqtest::createTables();
    if (st.ok()) st = pavrqtest::addUser();
    if (st.ok()) st = pavrqtest::grant(querydata::kItemQueryName, pavrqtest::kAllRights);
    if (st.ok()) st = querydata::loadQueryData(kRequisitions);
    built_ = st.ok();
    buildError_ = st.text();
  }
  static void TearDownTestSuite() {
    delete tdb_;
    tdb_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(tdb_->ok()) << tdb_->error();
    ASSERT_TRUE(built_) << buildError_;
    pavrqtest::signIn();
    GLO::CIAUSR = "C01";
    GLO::BODEGA = "01";
  }
  void TearDown() override { GLO::ESTADORQU = ""; }

  static testsupport::TestDatabase* tdb_;
  static bool built_;
  static std::string buildError_;
};
testsupport::TestDatabase* ItemQueryCost::tdb_ = nullptr;
bool ItemQueryCost::built_ = false;
std::string ItemQueryCost::buildError_;

TEST_F(ItemQueryCost, OpeningReadsOnePageOfEachListWhateverShareOfRowsIsInTheState) {
  for (const char* word : {"Generales", "Generadas", "Asignadas", "Con Cotizacion",
                           "Con Orden de Compra", "Recibidas"}) {
    SCOPED_TRACE(word);
    GLO::ESTADORQU = word;
    const std::vector<std::string> expected = firstPage(stateWordOf(word));
    uint64_t read = 0;
    const uint64_t mark = db::rowsReadOnThisThread();
    rt::ScriptDisplay s;
    s.window("Consulta de Requisiciones")
        .expect([&](rt::Window& w) {
          read = db::rowsReadOnThisThread() - mark;
          const rt::Control* list = w.find("?Browse:1");
          std::string shown;
          for (size_t r = 1; list && r <= list->list.rows.size(); ++r)
            shown += std::string(rt::clip(list->list.shownCells(static_cast<int>(r)).at(0))) + " ";
          std::string want;
          for (const std::string& n : expected) want += n + " ";
          return shown == want ? std::string() : "shown " + shown + "\nnot   " + want;
        })
        .press("?Close");
    pavrqtest::runProcedure(s, pavrq::SlcRQURQUI, gxdata::kNoRequest);
    EXPECT_TRUE(s.passed()) << s.report();
    // A page of requisitions, the first one's items, and its first item's assignment with its
    // supplier, quotation, order item, order, receipt item and receipt; the rest is the row
    // that tells a page is the last, and the like.
    constexpr uint64_t kAssignmentRows = 7, kSlack = 5;
    EXPECT_LE(read, kPage + querydata::kItems + kAssignmentRows + kSlack);
    RecordProperty(std::string("rows_read_") + word, static_cast<int>(read));
  }
}

// The open-for-quotation query tests each requisition read by reading its items and their
// assignments in key order, stopping at the first open item: here every requisition up to
// state "2" has one, so a page costs the page and, for each requisition, its first item and
// that item's assignment (rows read count what the reader takes, not what a batch holds).
TEST_F(ItemQueryCost, OpenForQuotationReadsAPageAndTheFirstOpenItemOfEachRequisition) {
  ASSERT_TRUE(pavrqtest::grant("pavrq:SlcRQURQUZ", pavrqtest::kAllRights).ok());
  uint64_t read = 0;
  const uint64_t mark = db::rowsReadOnThisThread();
  rt::ScriptDisplay s;
  s.window("Consulta de Requisiciones")
      .expect([&](rt::Window&) {
        read = db::rowsReadOnThisThread() - mark;
        return std::string();
      })
      // Requisition 4 is in state "3"; 3's first items are not quoted.
      .expectRows("?Browse:1", {{"000001"}, {"000002"}, {"000003"}, {"000005"}, {"000006"},
                                {"000007"}, {"000009"}, {"000010"}, {"000011"}, {"000013"},
                                {"000014"}, {"000015"}, {"000017"}, {"000018"}, {"000019"},
                                {"000021"}, {"000022"}, {"000023"}, {"000025"}, {"000026"}})
      .expectRowCount("?List", querydata::kItems)
      .press("?Close");
  pavrqtest::runProcedure(s, pavrq::SlcRQURQUZ, gxdata::kNoRequest);
  EXPECT_TRUE(s.passed()) << s.report();
  // Per requisition: itself, its first item, that item's assignment and the row past it; then
  // the first requisition's items, each with its assignment and the row past it.
  constexpr uint64_t kSlack = 5;
  EXPECT_LE(read, kPage * 4 + querydata::kItems * 3 + kSlack);
  RecordProperty("rows_read_open_for_quotation", static_cast<int>(read));
}

}  // namespace
}  // namespace querytest
