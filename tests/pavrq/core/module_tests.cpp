// INIT and KILL act on their first call only, start and end the libraries in the module's order
// with INIT's two arguments as received, and give every table manager, on every thread, the
// current error object: the host's, or the module's own when the host passes none.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "classlib/error_object.h"
#include "classlib/settings.h"
#include "gxdata/gxdata.h"
#include "gxdata/tables.h"
#include "pavrq/core/module.h"
#include "siblings/nudaro.h"
#include "siblings/pavent.h"
#include "siblings/pavora.h"
#include "siblings/toblin.h"
#include "siblings/tobran.h"

namespace {

using pavrq::core::moduleState;

const char* const kOrder[] = {"TOBLIN", "GXDATA", "PAVENT", "NUDARO",
                              "BRIX",   "TOBRAN", "PAVORA", "BRIXAL"};

std::vector<std::string> callsOf(const char* verb) {
  std::vector<std::string> out;
  for (const char* library : kOrder) out.push_back(std::string(verb) + " " + library);
  return out;
}

// The start records of the libraries that keep one, by name.
struct Started {
  const char* name;
  siblings::StartRecord record;
};
std::vector<Started> siblingRecords() {
  return {{"TOBLIN", toblin::startRecord()},
          {"PAVENT", pavent::startRecord()},
          {"NUDARO", nudaro::startRecord()},
          {"TOBRAN", tobran::startRecord()},
          {"PAVORA", pavora::startRecord()}};
}

// The error object a table manager of a new thread reports through.
db::ErrorSink* sinkOnAnotherThread() {
  db::ErrorSink* sink = nullptr;
  std::thread([&] { sink = gxdata::GRA().errorSink(); }).join();
  return sink;
}

// The host's objects live for the whole run: the table managers keep pointing at them.
classlib::ErrorObject& hostErrors() {
  static classlib::ErrorObject errors;
  return errors;
}
classlib::Settings& hostSettings() {
  static classlib::Settings settings(::testing::TempDir() + "host.ini");
  return settings;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { pavrq::core::resetForTests(); }
  void TearDown() override { pavrq::core::resetForTests(); }
};

TEST_F(ModuleTest, InitAndKillRunOnceEachInTheModulesOrderWithTheArgumentsAsReceived) {
  const std::vector<Started> before = siblingRecords();
  const gxdata::StartRecord gxBefore = gxdata::startRecord();

  pavrq::INIT(&hostErrors(), &hostSettings());
  EXPECT_EQ(moduleState().calls, callsOf("start"));
  const std::vector<Started> after = siblingRecords();
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(after[i].name);
    EXPECT_EQ(after[i].record.starts, before[i].record.starts + 1);
    EXPECT_EQ(after[i].record.errorObject, &hostErrors());
    EXPECT_EQ(after[i].record.settingsObject, &hostSettings());
  }
  EXPECT_EQ(gxdata::startRecord().starts, gxBefore.starts + 1);
  EXPECT_EQ(gxdata::startRecord().errorObject, &hostErrors());
  EXPECT_EQ(gxdata::startRecord().settingsObject, &hostSettings());
  EXPECT_EQ(&pavrq::core::errors(), &hostErrors());
  EXPECT_EQ(&pavrq::core::settings(), &hostSettings());

  // A second INIT with other objects changes nothing at all.
  classlib::ErrorObject otherErrors;
  classlib::Settings otherSettings(::testing::TempDir() + "other.ini");
  pavrq::INIT(&otherErrors, &otherSettings);
  EXPECT_EQ(moduleState().calls, callsOf("start"));
  EXPECT_EQ(toblin::startRecord().starts, before[0].record.starts + 1);
  EXPECT_EQ(toblin::startRecord().errorObject, &hostErrors());
  EXPECT_EQ(gxdata::startRecord().starts, gxBefore.starts + 1);
  EXPECT_EQ(&pavrq::core::errors(), &hostErrors());
  EXPECT_EQ(&pavrq::core::settings(), &hostSettings());
  EXPECT_EQ(gxdata::VIA().errorSink(), &hostErrors());

  pavrq::KILL();
  std::vector<std::string> expected = callsOf("start");
  for (const std::string& c : callsOf("end")) expected.push_back(c);
  EXPECT_EQ(moduleState().calls, expected);
  pavrq::KILL();
  EXPECT_EQ(moduleState().calls, expected) << "a second KILL calls no library";
  const std::vector<Started> ended = siblingRecords();
  for (size_t i = 0; i < ended.size(); ++i) {
    SCOPED_TRACE(ended[i].name);
    EXPECT_EQ(ended[i].record.ends, before[i].record.ends + 1);
  }
  EXPECT_EQ(gxdata::startRecord().ends, gxBefore.ends + 1);
}

TEST_F(ModuleTest, TableManagersOnEveryThreadGetTheHostsErrorObject) {
  pavrq::INIT(&hostErrors(), nullptr);
  EXPECT_EQ(gxdata::VIA().errorSink(), &hostErrors());
  EXPECT_EQ(gxdata::RQU().errorSink(), &hostErrors());
  EXPECT_EQ(sinkOnAnotherThread(), &hostErrors());
  EXPECT_NE(&pavrq::core::settings(), nullptr);
  EXPECT_EQ(gxdata::startRecord().settingsObject, nullptr) << "passed on as received";
}

TEST_F(ModuleTest, InitWithoutAnErrorObjectKeepsTheModulesOwnForEveryTableManager) {
  classlib::ErrorObject* own = &pavrq::core::errors();
  // A manager of this thread that already reported elsewhere is handed the module's own too.
  classlib::ErrorObject::attach(gxdata::VIA(), &hostErrors());

  pavrq::INIT(nullptr, nullptr);
  EXPECT_EQ(&pavrq::core::errors(), own);
  for (db::Table* t : gxdata::tablesOfThisThread()) {
    SCOPED_TRACE(t->decl().name());
    ASSERT_EQ(t->errorSink(), own);
  }
  EXPECT_EQ(sinkOnAnotherThread(), own);
  // The libraries get what INIT received: nothing, not the module's own objects.
  EXPECT_EQ(toblin::startRecord().errorObject, nullptr);
  EXPECT_EQ(gxdata::startRecord().errorObject, nullptr);
}

}  // namespace
