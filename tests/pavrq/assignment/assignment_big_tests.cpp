// What opening and paging the working list and the review cost over 100,000 requisitions with
// 1,000,000 items: about a page of each list, because each requisition's check stops at its
// first item that decides it.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "../requisitions/brwrqu_data.h"
#include "../requisitions/fixture.h"
#include "classlib/browse_list.h"
#include "db/database.h"
#include "fixture.h"
#include "support/test_database.h"

namespace asgtest {
namespace {

using rqutest::meanwhile;
using rqutest::runProcedure;

class AssignmentBig : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tdb_ = new testsupport::TestDatabase;
    if (!tdb_->ok()) return;
    db::Status st = pavrqtest::createTables();
    if (st.ok()) st = rqutest::grantAll();
    if (st.ok()) st = grantAssignmentRights();
    if (st.ok()) st = brwrqudata::loadBigData();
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
    rqutest::signIn();
    GLO::TIPASIG = "Global";
  }
  void TearDown() override { rt::setFixedClock(0, 0); }

  static std::function<std::string(rt::Window&)> rowsReadSince(const uint64_t& from,
                                                               uint64_t& read) {
    return [&from, &read](rt::Window&) {
      read = db::rowsReadOnThisThread() - from;
      return std::string();
    };
  }

  struct Cost {
    uint64_t open = 0, pageDown = 0;
  };
  // Opens `procedure`, pages its requisition list down once and closes it.
  static Cost openAndPage(void (*procedure)(), const char* title, const char* itemList, int items) {
    uint64_t mark = 0;
    Cost cost;
    rt::ScriptDisplay s;
    s.window(title)
        .expect(rowsReadSince(mark, cost.open))
        .expectRowCount("?Browse:1", 20)
        .expectRowCount(itemList, items)
        .expect(meanwhile([&] { mark = db::rowsReadOnThisThread(); }))
        .focus("?Browse:1")
        .alertKey(classlib::browse_key::kPageDown)
        .expect(rowsReadSince(mark, cost.pageDown))
        .expectRowCount("?Browse:1", 20)
        .press("?Close");
    mark = db::rowsReadOnThisThread();
    runProcedure(s, procedure, gxdata::kNoRequest);
    EXPECT_TRUE(s.passed()) << s.report();
    return cost;
  }

  static testsupport::TestDatabase* tdb_;
  static bool built_;
  static std::string buildError_;
};
testsupport::TestDatabase* AssignmentBig::tdb_ = nullptr;
bool AssignmentBig::built_ = false;
std::string AssignmentBig::buildError_;

// A page of requisitions, for each its first item (the check), the first item of the
// highlighted one again (the buttons), its ten items, and a row or two that tell a page ends.
constexpr uint64_t kPage = 20, kItems = brwrqudata::kItemsPerRequisition, kSlack = 10;

TEST_F(AssignmentBig, WorkingListOpensAndPagesReadingAboutAPage) {
  const Cost c = openAndPage(pavrq::AsignaRQU, "Asignación de Requisiciones", "?List",
                             static_cast<int>(kItems));
  EXPECT_LE(c.open, 2 * kPage + kItems + kSlack);
  EXPECT_LE(c.pageDown, 2 * kPage + kItems + kSlack);
  RecordProperty("rows_read_open", static_cast<int>(c.open));
  RecordProperty("rows_read_page_down", static_cast<int>(c.pageDown));
}

TEST_F(AssignmentBig, ReviewOpensAndPagesReadingAboutAPage) {
  const Cost c = openAndPage(pavrq::RevAssgRQU, "Revisa Asignaciones de Requisiciones", "?List",
                             static_cast<int>(kItems));
  EXPECT_LE(c.open, 2 * kPage + kItems + kSlack);
  EXPECT_LE(c.pageDown, 2 * kPage + kItems + kSlack);
  RecordProperty("rows_read_open", static_cast<int>(c.open));
  RecordProperty("rows_read_page_down", static_cast<int>(c.pageDown));
}

}  // namespace
}  // namespace asgtest
