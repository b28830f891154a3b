// The `pavrq` command run as a process, the way scripts/run and an administrator run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "db/database.h"
#include "host/schema_tables.h"
#include "host/table_counts.h"
#include "support/test_database.h"

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PavrqCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pavrq-cmd-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs pavrq with the arguments (each quoted for the shell) in the test's own folder, so that
  // no PAVRQ.INI of the caller is read; `environment` is put before the command as it is.
  Outcome pavrq(const std::vector<std::string>& args, const std::string& environment = "") {
    std::string command = "cd " + quoted(dir_.string()) + " && env -u PAVRQ_DB " + environment +
                          " " + quoted(PAVRQ_BINARY);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " >" + quoted((dir_ / "out").string()) + " 2>" + quoted((dir_ / "err").string());
    Outcome r;
    const int status = std::system(command.c_str());
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir_ / "out");
    r.err = slurp(dir_ / "err");
    return r;
  }

  std::filesystem::path dir_;
};

// On the backend of the test run: init with the demo, describe, init again.
TEST_F(PavrqCommand, InitLoadsTheDemoAndDescribePrintsEveryTablesCount) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  const std::string database = tdb.connectionString();

  const Outcome init = pavrq({"db", "init", "--demo", "--db", database});
  ASSERT_EQ(init.exitCode, 0) << init.err;
  EXPECT_NE(init.out.find("tables created"), std::string::npos) << init.out;
  EXPECT_TRUE(std::regex_search(init.out, std::regex("Demo data: [1-9][0-9]* rows added")))
      << init.out;

  const Outcome describe = pavrq({"db", "describe", "--db", database});
  ASSERT_EQ(describe.exitCode, 0) << describe.err;
  EXPECT_NE(describe.out.find("Database: " + database), std::string::npos) << describe.out;
  // Each count printed is the table's count as this process reads it.
  ASSERT_TRUE(db::open(database).ok());
  for (const host::TableCount& c : host::countRows(host::schemaTables())) {
    ASSERT_TRUE(c.exists) << c.table;
    const std::regex line("\\n  " + c.table + " +" + std::to_string(c.rows) + "\\n");
    EXPECT_TRUE(std::regex_search(describe.out, line)) << c.table << " " << c.rows << "\n"
                                                       << describe.out;
  }
  EXPECT_TRUE(
      std::regex_search(describe.out, std::regex("C01/01: [0-9]+ articles, [1-9][0-9]* below")))
      << describe.out;
  EXPECT_NE(describe.out.find("annulled"), std::string::npos) << describe.out;

  const Outcome again = pavrq({"db", "init", "--demo", "--db", database});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("0 tables created"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Demo data: 0 rows added"), std::string::npos) << again.out;
}

TEST_F(PavrqCommand, TakesTheDatabaseFromTheEnvironmentWithoutDb) {
  const std::string database = "sqlite:" + (dir_ / "env.db").string();
  ASSERT_EQ(pavrq({"db", "init", "--db", database}).exitCode, 0);
  const Outcome describe = pavrq({"db", "describe"}, "PAVRQ_DB=" + quoted(database));
  ASSERT_EQ(describe.exitCode, 0) << describe.err;
  EXPECT_NE(describe.out.find("Database: " + database), std::string::npos) << describe.out;
}

TEST_F(PavrqCommand, FailuresExitNonZeroAndSayWhatIsWrong) {
  const std::string missingFile = (dir_ / "missing.db").string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"db", "describe", "--db", "nonsense"}, "unknown database \"nonsense\""},
      {{"db", "init", "--db", "mysql://somewhere/x"}, "unknown database"},
      {{"db", "init", "--db", "sqlite:/nonexistent-folder/sub/x.db"}, "cannot open the database"},
      {{"db", "describe", "--db", "sqlite:" + missingFile}, "no database at " + missingFile},
      {{"db", "frobnicate"}, "frobnicate"},
      {{"db"}, "init or describe"},
  };
  for (const Case& c : cases) {
    const Outcome r = pavrq(c.args);
    EXPECT_NE(r.exitCode, 0) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args.back() << ": " << r.err;
  }
  // Describing does not create the database it was asked about.
  EXPECT_FALSE(std::filesystem::exists(missingFile));
}

TEST_F(PavrqCommand, NeverPrintsThePassword) {
  // Nothing listens on port 1: the connection is refused at once.
  const Outcome r =
      pavrq({"db", "describe", "--db",
             "postgresql://demo:s3cret-pw@127.0.0.1:1/nothing?password=other-s3cret"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_FALSE(r.err.empty());
  for (const std::string& text : {r.out, r.err}) {
    EXPECT_EQ(text.find("s3cret-pw"), std::string::npos) << text;
    EXPECT_EQ(text.find("other-s3cret"), std::string::npos) << text;
  }
}

TEST_F(PavrqCommand, EveryCommandHasHelp) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "db"},
      {{"db", "--help"}, "describe"},
      {{"db", "init", "--help"}, "--demo"},
      {{"db", "describe", "--help"}, "--db"},
  };
  for (const auto& [args, mentions] : cases) {
    const Outcome r = pavrq(args);
    EXPECT_EQ(r.exitCode, 0) << args.front();
    EXPECT_NE(r.out.find(mentions), std::string::npos) << r.out;
  }
}

}  // namespace
