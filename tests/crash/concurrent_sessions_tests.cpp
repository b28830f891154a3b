// Eight sessions, each a `pavrq play` process of its own with its own connection, enter twenty
// requisitions each at the same warehouse at the same time: every one is saved, with a number
// and an internal key of its own, and no session is shown an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crash/invariants.h"
#include "crash/play_process.h"
#include "crash/workloads.h"
#include "support/test_database.h"

namespace {

using crashtest::count;
using crashtest::Ending;

constexpr int kSessions = 8;
constexpr int kRequisitions = 20;

TEST(ConcurrentSessions, EveryRequisitionIsSavedWithItsOwnNumberAndKey) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  char tmpl[] = "/tmp/pavrq-sessions-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const Ending init = crashtest::wait(
      crashtest::start({"db", "init", "--demo", "--db", tdb.connectionString()}, dir, "init"));
  ASSERT_EQ(init.code, 0) << init.out << init.err;

  std::vector<crashtest::Process> sessions;
  for (int s = 0; s < kSessions; ++s) {
    std::string script;
    for (int n = 0; n < kRequisitions; ++n)
      script += crashtest::requisitionLines("S" + std::to_string(s) + "-" + std::to_string(n), 0);
    const std::string name = "session" + std::to_string(s);
    sessions.push_back(crashtest::start(
        crashtest::playArgs(crashtest::writeScript(dir, name, script), tdb.connectionString()), dir,
        name));
    ASSERT_GT(sessions.back().pid, 0);
  }
  // Every session passes its script: a message box (a lock, a key already held) would stop it.
  for (int s = 0; s < kSessions; ++s) {
    const Ending end = crashtest::wait(sessions[s]);
    EXPECT_EQ(end.code, 0) << "session " << s << "\n" << end.out << end.err;
  }

  const std::string ours = " FROM RQU WHERE RQU.OBSERVACIONES LIKE 'S%'";
  EXPECT_EQ(count("SELECT COUNT(*)" + ours), kSessions * kRequisitions);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT RQU.NRO_RQU)" + ours), kSessions * kRequisitions);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT RQU.CNSRQU)" + ours), kSessions * kRequisitions);
  EXPECT_EQ(count("SELECT COUNT(*)" + ours + " AND RQU.BODEGA = '01'"), kSessions * kRequisitions);
  EXPECT_EQ(crashtest::brokenInvariants(), std::vector<std::string>{});

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
