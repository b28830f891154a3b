// A `pavrq play` run killed with SIGKILL at a random moment while it writes requisitions with
// their items, assigns a requisition, generates quotations or generates requisitions, a dozen
// times on one database: after every kill the tables keep their invariants, and at the end a run
// that is left alone completes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "crash/invariants.h"
#include "crash/play_process.h"
#include "crash/workloads.h"
#include "support/test_database.h"

namespace {

using crashtest::Ending;

class KillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb_.ok()) << tdb_.error();
    char tmpl[] = "/tmp/pavrq-crash-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const Ending init = crashtest::wait(
        crashtest::start({"db", "init", "--demo", "--db", tdb_.connectionString()}, dir_, "init"));
    ASSERT_EQ(init.code, 0) << init.out << init.err;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  testsupport::TestDatabase tdb_;
  std::string dir_;
};

TEST_F(KillTest, EveryKillLeavesTheTablesWhole) {
  ASSERT_EQ(crashtest::brokenInvariants(), std::vector<std::string>{}) << "the demo itself";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Any moment from the start of the process (opening the database, the first window) to well
  // into its writing; an assignment or generation run is over within about a hundred
  // milliseconds of the start, so its kills come early.
  std::uniform_int_distribution<int> anyMoment(20, 2500), early(20, 150);

  constexpr int kRuns = 12;
  for (int run = 0; run < kRuns; ++run) {
    crashtest::Workload workload = crashtest::workloadOf(run);
    if (workload == crashtest::Workload::Assignment && !crashtest::assignmentPossible())
      workload = crashtest::Workload::Items;
    const std::string script = crashtest::writeScript(dir_, "run" + std::to_string(run),
                                                      crashtest::scriptOf(workload, run, 1000));
    const int delay = workload == crashtest::Workload::Items ? anyMoment(random) : early(random);
    SCOPED_TRACE("run " + std::to_string(run) + " (" + crashtest::workloadName(workload) +
                 ") killed after " + std::to_string(delay) + " ms");
    const crashtest::Process p = crashtest::start(
        crashtest::playArgs(script, tdb_.connectionString()), dir_, "run" + std::to_string(run));
    ASSERT_GT(p.pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const Ending end = crashtest::kill(p);
    // A run that ended by itself before the kill failed its script: nothing was tested.
    ASSERT_TRUE(end.killed) << "exit " << end.code << "\n" << end.out << end.err;
    // What the runs have left so far, for the log.
    std::cout << "run " << run << " (" << crashtest::workloadName(workload) << ") killed after "
              << delay << " ms; rows:";
    for (const char* table : {"RQU", "RQUI", "RQUZ", "RQUG", "CTZ", "CTZI"})
      std::cout << " " << table << " "
                << crashtest::count(std::string("SELECT COUNT(*) FROM ") + table);
    std::cout << std::endl;
    EXPECT_EQ(crashtest::brokenInvariants(), std::vector<std::string>{});
  }

  // The runs wrote something between their kills, and the database still takes a whole run.
  EXPECT_GT(crashtest::count("SELECT COUNT(*) FROM RQU WHERE RQU.OBSERVACIONES LIKE 'K%'"), 0);
  const std::string last =
      crashtest::writeScript(dir_, "last", crashtest::scriptOf(crashtest::Workload::Items, 99, 1));
  const Ending end = crashtest::wait(
      crashtest::start(crashtest::playArgs(last, tdb_.connectionString()), dir_, "last"));
  EXPECT_EQ(end.code, 0) << end.out << end.err;
  EXPECT_EQ(crashtest::brokenInvariants(), std::vector<std::string>{});
}

}  // namespace
