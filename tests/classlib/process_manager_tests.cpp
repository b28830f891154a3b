// The process: every row of a key range or a statement reaches takeRecord(), the bar moves by
// the count, Cancel stops the run between rows, and a failed statement is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/error_object.h"
#include "classlib/process_manager.h"
#include "item_table.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"

namespace {

using classlib::Level;
using cltest::Item;
namespace response = classlib::response;

// Runs a ProcessManager subclass over thirty rows of a test database and checks it from two sides:
// the codes its per-record hook gathered and what its progress window showed. The process and the
// fixture share one Item buffer, so takeRecord() finds the current row in the item the process was
// built on. Each test sets a key or a statement, installs a scripted display for the length of
// run(), and compares the codes once that scope has closed.
class CollectCodes : public classlib::ProcessManager {
 public:
  explicit CollectCodes(Item& item) : ProcessManager(item), item_(item) {}
  Level takeRecord() override {
    codes.push_back(item_.CODE.str());
    return Level::Benign;
  }
  std::vector<std::string> codes;

 private:
  Item& item_;
};

// A script that also keeps the bar's value at each refresh.
class WatchingDisplay : public rt::ScriptDisplay {
 public:
  // Values are kept as the text on screen, so the tests compare strings such as "40"; userText
  // holds just the latest refresh.
  void refresh(rt::Window& w) override {
    bars.push_back(w.find("?Progress:Thermometer")->screen);
    userText = w.find("?Progress:UserString")->screen;
  }
  std::vector<std::string> bars;
  std::string userText;
};

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema({&cltest::itemDecl()}).ok());
    ASSERT_TRUE(cltest::fillItems(item, 30).ok());
  }
  // Declared before the item, so the database is built first and destroyed last.
  testsupport::TestDatabase tdb;
  Item item;
};

TEST_F(ProcessTest, AKeyRangeReadsEachRowOfTheRangeInKeyOrder) {
  CollectCodes p(item);
  item.clear();
  item.GRUPO = 2;
  p.setKey(item.ITMLLAVE1, 1);
  // Four does not divide the ten rows, so the closing 100 has to come from the end of the run, not
  // from a regular refresh.
  p.setRefreshEvery(4);
  p.setUserText("Procesando artículos");
  WatchingDisplay s;
  uint8_t answer = 0;
  {
    rt::ScopedDisplay use(s);
    answer = p.run();
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(answer, response::kCompleted);
  std::vector<std::string> expected;
  for (int i = 1; i < 30; i += 3)
    expected.push_back("I" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
  EXPECT_EQ(p.codes, expected);
  EXPECT_EQ(p.total(), 10);
  EXPECT_EQ(s.userText, "Procesando artículos");
  // At the start, after 4 and 8 of the 10 rows, and at the end.
  EXPECT_EQ(s.bars, (std::vector<std::string>{"0", "40", "80", "100"}));
}

TEST_F(ProcessTest, AStatementReadsEveryRowAndMayBeCountedFirst) {
  for (const bool countFirst : {true, false}) {
    SCOPED_TRACE(countFirst ? "counted" : "not counted");
    CollectCodes p(item);
    p.setStatement("SELECT * FROM CLITEM WHERE VALOR >= 5 ORDER BY CODE DESC", countFirst);
    WatchingDisplay s;
    {
      rt::ScopedDisplay use(s);
      EXPECT_EQ(p.run(), response::kCompleted);
    }
    ASSERT_EQ(p.codes.size(), 25u);
    EXPECT_EQ(p.codes.front(), "I029");
    EXPECT_EQ(p.codes.back(), "I005");
    // Without the count the total stays at -1, yet the bar must still finish at 100.
    EXPECT_EQ(p.total(), countFirst ? 25 : -1);
    ASSERT_FALSE(s.bars.empty());
    EXPECT_EQ(s.bars.back(), "100");
  }
}

TEST_F(ProcessTest, CancelStopsTheRunBetweenRows) {
  CollectCodes p(item);
  item.clear();
  p.setKey(item.ITMLLAVE);
  rt::ScriptDisplay s;
  // The press is scripted before the run starts, and I000 is still processed before it takes
  // effect.
  s.window("Progress...").press("?Progress:Cancel");
  uint8_t answer = 0;
  {
    rt::ScopedDisplay use(s);
    answer = p.run();
  }
  EXPECT_TRUE(s.passed()) << s.report();
  EXPECT_EQ(answer, response::kCancelled);
  EXPECT_TRUE(p.stoppedByUser());
  EXPECT_EQ(p.codes, std::vector<std::string>{"I000"});
}

TEST_F(ProcessTest, AStatementTheDatabaseRefusesIsReported) {
  CollectCodes p(item);
  classlib::ErrorObject errors;
  p.errors = &errors;
  p.setStatement("SELECT * FROM NO_SUCH_TABLE", true);
  rt::ScriptDisplay s;
  s.answer(rt::Button::Ok);  // the driver's text differs by backend: checked below
  uint8_t answer = 0;
  {
    rt::ScopedDisplay use(s);
    answer = p.run();
  }
  EXPECT_TRUE(s.passed()) << s.report();
  // A failed statement gives the same answer as a user's Cancel; the error object tells them
  // apart.
  EXPECT_EQ(answer, response::kCancelled);
  EXPECT_TRUE(p.codes.empty());
  // The context names the table of the process's item, not the one in the statement.
  EXPECT_EQ(errors.status().last().context, "No se pudo leer la tabla CLITEM");
  EXPECT_EQ(errors.status().code(), static_cast<int>(db::Code::SqlError));
}

}  // namespace
