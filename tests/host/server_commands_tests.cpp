// The administration commands as an administrator runs them: the demo users' passwords,
// `pavrq user` and `pavrq rights`, read back through the system services as the sign-in and
// the procedures read them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "host/server_fixture.h"
#include "host/web/password.h"
#include "keoserv/admin.h"
#include "keoserv/codes.h"
#include "keoserv/keoserv.h"
#include "keoserv/rights.h"
#include "support/test_database.h"

namespace {

using servertest::Outcome;

// GoogleTest builds a new fixture object for each test, so each one starts with its own database
// and folder and nothing a test writes reaches the next. Commands run as separate processes, while
// the checks read the outcome back in the test process through keoserv calls.
class HostCommands : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(database_.ok()) << database_.error(); }

  // Appends `--db` and the connection string after the given arguments, because run() takes
  // PAVRQ_DB out of the environment and the command would otherwise be told of no database. `args`
  // is a copy, so the tables of cases below stay as they were. Tests that need no database call
  // servertest::run directly.
  Outcome pavrq(std::vector<std::string> args, const std::string& input = "",
                const std::string& environment = "") {
    args.push_back("--db");
    args.push_back(database_.connectionString());
    return servertest::run(PAVRQ_BINARY, args, folder_.path(), environment, input);
  }
  // Returns the outcome unchecked, so each test asserts the exit code itself and may call it twice
  // on the same database.
  Outcome init(const std::string& environment = "") {
    return pavrq({"db", "init", "--demo"}, "", environment);
  }
  // An unreadable user gives an empty string, as does one whose CLAVE is blank, so an empty result
  // can stand for "no such user" in the checks.
  static std::string hashOf(const std::string& user) {
    keoserv::KUSR_Record row;
    return keoserv::readUser(user, row).ok() ? std::string(row.CLAVE.clipped()) : "";
  }

  testsupport::TestDatabase database_;
  servertest::Folder folder_;
};

TEST_F(HostCommands, DemoInitPrintsAGeneratedPasswordOnceAndKeepsItAfterwards) {
  const Outcome first = init();
  ASSERT_EQ(first.exitCode, 0) << first.err;
  std::smatch m;
  // The pattern asks for four groups of four lower-case letters or digits joined by hyphens, such
  // as ab12-cd34-ef56-gh78. m[1] is the whole password; m[2] would be just the last repeated
  // group.
  ASSERT_TRUE(std::regex_search(first.out, m,
                                std::regex("  demo: password ([a-z0-9]{4}(-[a-z0-9]{4}){3})")))
      << first.out;
  const std::string password = m[1];
  const std::string hash = hashOf("demo");
  // rfind with position 0 can match at the start alone, which makes it a prefix test.
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
  EXPECT_TRUE(host::verifyPassword(hash, password));
  EXPECT_NE(first.out.find("  compras2: password "), std::string::npos) << first.out;
  // The hint is the whole command: the program's path and the database.
  EXPECT_TRUE(std::regex_search(
      first.out, std::regex("change it with: /\\S*pavrq user passwd demo --db [^\\n]+\\)")))
      << first.out;

  // The second run neither prints nor changes it.
  const Outcome second = init("PAVRQ_DEMO_PASSWORD=another-one-9");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(second.out.find(password), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("demo: already there, its password is kept"), std::string::npos);
  // Comparing the hashes is stricter than verifying the password: a new hash of the same password
  // would carry another salt and differ too.
  EXPECT_EQ(hashOf("demo"), hash);

  // The demo user may run every procedure of the module and the rights window.
  for (const char* procedure : {"pavrq:BrwRQU", "Pavrq:WinSlcRQU", "KEO045"}) {
    const keoserv::Access access = keoserv::accessOf("demo", "PAVRQ", procedure);
    EXPECT_TRUE(access.allowed) << procedure;
    EXPECT_EQ(access.rights.sum(), 4u) << procedure;
  }
  // The two calls differ in the warehouse alone, so the refusal of 01 can't come from the company
  // or the site.
  EXPECT_TRUE(keoserv::checkWorkplace("compras2", "C01", "S01", "02").ok());
  EXPECT_FALSE(keoserv::checkWorkplace("compras2", "C01", "S01", "01").ok());
}

TEST_F(HostCommands, DemoPasswordsComeFromTheSettingsWhenGiven) {
  // The temporary stream closes at the end of this statement, so the settings are on disk before
  // init() starts the command in the same folder. demo takes its password from here and compras2
  // from the environment, which covers both sources in one run.
  std::ofstream(folder_.path() / "PAVRQ.INI") << "[Demo]\nPassword=desde-el-ini\n";
  const Outcome r = init("PAVRQ_DEMO_PASSWORD2=desde-el-entorno");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Both passwords start with "desde-el", so one search covers the two.
  EXPECT_EQ(r.out.find("desde-el"), std::string::npos) << r.out;  // never printed
  EXPECT_TRUE(host::verifyPassword(hashOf("demo"), "desde-el-ini"));
  EXPECT_TRUE(host::verifyPassword(hashOf("compras2"), "desde-el-entorno"));
}

TEST_F(HostCommands, UserAddPasswdAndList) {
  ASSERT_EQ(init().exitCode, 0);
  Outcome r =
      pavrq({"user", "add", "ana", "--name", "Ana Gómez", "--password-stdin"}, "clave-de-ana\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The input ended in a newline; verifying without it shows that the line end is not taken into
  // the password.
  EXPECT_TRUE(host::verifyPassword(hashOf("ana"), "clave-de-ana"));

  r = pavrq({"user", "passwd", "ana", "--password-stdin"}, "otra-clave-de-ana\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(host::verifyPassword(hashOf("ana"), "otra-clave-de-ana"));
  // The old password has to fail as well, or a command that changed nothing but the report would
  // go unnoticed.
  EXPECT_FALSE(host::verifyPassword(hashOf("ana"), "clave-de-ana"));

  struct Refused {
    std::vector<std::string> args;
    std::string input, message;
  };
  // Each row is wrong in one respect, so that its message can be tied to that cause: "corta" has
  // five characters, below the minimum of 8, while empty input must be reported as no password and
  // not as a short one.
  const Refused refused[] = {
      {{"user", "add", "ana"}, "una-clave-mas\n", "already a user \"ana\""},
      {{"user", "add", "luis", "--group", "NOPE"}, "clave-de-luis\n", "no group \"NOPE\""},
      {{"user", "add", "luis"}, "corta\n", "shorter than 8"},
      {{"user", "add", "luis"}, "", "no password"},
      {{"user", "passwd", "nadie"}, "clave-de-nadie\n", "no user \"nadie\""},
  };
  for (const Refused& c : refused) {
    r = pavrq(c.args, c.input);
    EXPECT_NE(r.exitCode, 0) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Three of the refused commands tried to add luis; none may leave a user behind.
  EXPECT_TRUE(hashOf("luis").empty());
  r = servertest::run(PAVRQ_BINARY, {"user"}, folder_.path());
  EXPECT_NE(r.err.find("add, passwd or list"), std::string::npos) << r.err;

  r = pavrq({"user", "list"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // ana was added without `--group`, which the list shows as "-".
  EXPECT_NE(r.out.find("ana  group -  active yes  Ana Gómez"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("works at C01 Industrias del Valle S.A. / S01 / 02 Bodega Planta"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("$argon2"), std::string::npos) << r.out;
}

TEST_F(HostCommands, RightsCommandsWriteWhatTheFrameReads) {
  ASSERT_EQ(init().exitCode, 0);
  ASSERT_EQ(pavrq({"user", "add", "ana", "--password-stdin"}, "clave-de-ana\n").exitCode, 0);
  // The starting point: without a grant ana has no access, so the access found further down must
  // come from the grant.
  EXPECT_FALSE(keoserv::accessOf("ana", "PAVRQ", "pavrq:BrwRQU").allowed);

  // An export's name stands for its procedure name.
  Outcome r = pavrq({"rights", "grant", "--procedure", "BrwRQU", "--user", "ana", "--add"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  keoserv::Access access = keoserv::accessOf("ana", "PAVRQ", "pavrq:BrwRQU");
  EXPECT_TRUE(access.allowed);
  // `--add` was the one right asked for, so A_ADI is set while A_MOD stays 0.
  EXPECT_EQ(access.rights.A_ADI, 1);
  EXPECT_EQ(access.rights.A_MOD, 0);
  // The grant used the short name and this uses the full one; access goes away only if both lead
  // to the same entry.
  ASSERT_EQ(pavrq({"rights", "revoke", "--procedure", "pavrq:BrwRQU", "--user", "ana"}).exitCode,
            0);
  EXPECT_FALSE(keoserv::accessOf("ana", "PAVRQ", "pavrq:BrwRQU").allowed);

  ASSERT_EQ(pavrq({"rights", "workplace", "add", "ana", "C01", "S01", "01"}).exitCode, 0);
  EXPECT_TRUE(keoserv::checkWorkplace("ana", "C01", "S01", "01").ok());

  ASSERT_EQ(pavrq({"rights", "field", "--table", "RQU", "--field", "?RQU:USUARIO", "--group",
                   "COMP", "--caption", "Solicitante", "--hidden"})
                .exitCode,
            0);
  const std::string setting = keoserv::LEERSFC("RQU", "?RQU:USUARIO", "COMP");
  // chars() takes positions counted from 1 with both ends included: 1 to 11 are the eleven letters
  // of "Solicitante", and 24 to 24 is the single character expected to be "1" for the hidden
  // field.
  EXPECT_EQ(keoserv::chars(setting, 1, 11), "Solicitante");
  EXPECT_EQ(keoserv::chars(setting, 24, 24), "1");
  ASSERT_EQ(pavrq({"rights", "flags", "--table", "RQU", "--settings", "--by-group"}).exitCode, 0);
  // Two flags were given and two positions read "1"; the third must stay blank.
  EXPECT_EQ(keoserv::chars(keoserv::LEERSFL("RQU", 0), 19, 21), "11 ");

  ASSERT_EQ(pavrq({"rights", "restrict", "--procedure", "FrmRQU", "--control", "?OK", "--group",
                   "COMP", "--disable"})
                .exitCode,
            0);
  EXPECT_EQ(keoserv::LEERSCC("PAVRQ", "pavrq:FrmRQU", "?OK", "COMP"), "1D");
  ASSERT_EQ(pavrq({"rights", "flags", "--procedure", "FrmRQU", "--restrictions"}).exitCode, 0);
  EXPECT_EQ(keoserv::LEERSPR("PAVRQ", "pavrq:FrmRQU"), "1");

  // grant needs exactly one of `--group` and `--user`, so giving neither and giving both end in
  // the same message. The last name has 30 letters, which must be refused as too long.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"rights", "grant", "--procedure", "BrwRQU"}, "either --group or --user"},
      {{"rights", "grant", "--procedure", "BrwRQU", "--group", "COMP", "--user", "ana"},
       "either --group or --user"},
      {{"rights", "workplace", "add", "nadie", "C01", "S01", "01"}, "no user \"nadie\""},
      {{"rights", "restrict", "--procedure", "FrmRQU", "--control", "?OK"}, "name one of"},
      {{"rights", "flags", "--settings"}, "either --table or --procedure"},
      {{"rights", "grant", "--procedure", "ProcedimientoConNombreMuyLargo", "--group", "COMP"},
       "más largo"},
  };
  for (const auto& [args, message] : refused) {
    r = pavrq(args);
    EXPECT_NE(r.exitCode, 0) << message;
    EXPECT_NE(r.err.find(message), std::string::npos) << message << ": " << r.err;
  }
  r = servertest::run(PAVRQ_BINARY, {"rights"}, folder_.path());
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("grant, revoke"), std::string::npos) << r.err;
}

TEST_F(HostCommands, EveryCommandHasHelp) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "serve"},
      {{"serve", "--help"}, "--listen"},
      {{"play", "--help"}, "--warehouse"},
      {{"user", "--help"}, "passwd"},
      {{"user", "add", "--help"}, "--password-stdin"},
      {{"user", "passwd", "--help"}, "--password-stdin"},
      {{"user", "list", "--help"}, "--db"},
      {{"rights", "--help"}, "workplace"},
      {{"rights", "grant", "--help"}, "--view-only"},
      {{"rights", "revoke", "--help"}, "--procedure"},
      {{"rights", "group", "add", "--help"}, "--description"},
      {{"rights", "workplace", "add", "--help"}, "WAREHOUSE"},
      {{"rights", "field", "--help"}, "--disabled-on-change"},
      {{"rights", "restrict", "--help"}, "--hide"},
      {{"rights", "flags", "--help"}, "--close-forms"},
  };
  for (const auto& [args, mentions] : cases) {
    // Runs without `--db`, and run() removes PAVRQ_DB, so help has to be answered with exit code 0
    // when no database is named.
    const Outcome r = servertest::run(PAVRQ_BINARY, args, folder_.path());
    EXPECT_EQ(r.exitCode, 0) << args.front();
    EXPECT_NE(r.out.find(mentions), std::string::npos) << r.out;
  }
  // The worker is started by the server only: not offered in the help.
  EXPECT_EQ(servertest::run(PAVRQ_BINARY, {"--help"}, folder_.path()).out.find("worker"),
            std::string::npos);
}

}  // namespace
