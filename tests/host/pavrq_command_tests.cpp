// The `pavrq` command run as a process, the way scripts/run and an administrator run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "db/database.h"
#include "host/cli/schema_tables.h"
#include "host/cli/table_counts.h"
#include "host/play/play_script.h"
#include "support/files.h"
#include "support/test_database.h"

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

using testsupport::quoted;
using testsupport::slurp;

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

// A table as scripts name it: columns TABLE:COLUMN in row order with their kinds, the keys, and
// the columns that a table made by an older build lacks, which init adds keeping its rows.
TEST_F(PavrqCommand, DescribeATableShowsItsColumnsAndKeysAndInitAddsWhatALaterBuildDeclares) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  const std::string database = tdb.connectionString();
  // VIA as an older build could have made it: without its description.
  ASSERT_TRUE(db::open(database).ok());
  ASSERT_TRUE(db::exec("CREATE TABLE VIA (VIA VARCHAR(3) NOT NULL DEFAULT '')").ok());
  ASSERT_TRUE(db::exec("INSERT INTO VIA (VIA) VALUES ('TER')").ok());
  db::close();

  const std::string missing = "\n  VIA:DESCRIPCION          text 60  missing in the database\n";
  const Outcome before = pavrq({"db", "describe", "--db", database, "--table", "via"});
  ASSERT_EQ(before.exitCode, 0) << before.err;
  EXPECT_NE(before.out.find(missing), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("\n1 columns are missing in the database; pavrq db init adds them"),
            std::string::npos)
      << before.out;

  const Outcome whole = pavrq({"db", "describe", "--db", database});
  ASSERT_EQ(whole.exitCode, 0) << whole.err;
  EXPECT_NE(whole.out.find("Tables made by another build lack columns: VIA (DESCRIPCION); add "
                           "them with: pavrq db init"),
            std::string::npos)
      << whole.out;

  ASSERT_EQ(pavrq({"db", "init", "--demo", "--db", database}).exitCode, 0);
  const Outcome r = pavrq({"db", "describe", "--db", database, "--table", "rqu", "--table", "VIA"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  for (const char* line : {
           "Table RQU (prefix RQU): 11 rows\nColumns in row order:\n  RQU:CNSRQU               "
           "text 40\n",
           "\n  RQU:F_SOLICITUD          date\n",
           "\n  RQU:NRO_COTIZ            short\n",
           "\n  RQU:RQULLAVE0 (CNSRQU), unique\n",
           "\n  RQU:RQULLAVE1 (COMPANIA, BODEGA, ESTADO, NRO_RQU), duplicates allowed\n",
           "\nTable VIA (prefix VIA): 3 rows\n",
           "\n  VIA:DESCRIPCION          text 60\n",
       })
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(r.out.find("missing"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Rows per table"), std::string::npos) << r.out;

  const Outcome unknown = pavrq({"db", "describe", "--db", database, "--table", "RQUX"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("there is no table \"RQUX\""), std::string::npos) << unknown.err;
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

// ---- pavrq play: the examples of docs/protocol.md ----------------------------------------------

// A script of the protocol's examples and how its first line says it ends.
struct Example {
  std::string script;
  std::string header;  // "# passes: ...", "# fails at line 4: ...", "# bad script at line 3: ..."
  int exit = 0;
  int line = 0;
};

std::string scriptsSection() {
  const std::string doc = slurp(PAVRQ_PROTOCOL_DOC);
  const size_t from = doc.find("## Scripts");
  const size_t to = doc.find("\n## ", from + 1);
  return doc.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

std::vector<Example> examples() {
  std::vector<Example> out;
  const std::string doc = scriptsSection();
  const std::regex block("```jsonl\n([^`]*)```");
  const std::regex ending("^# (passes|fails at line ([0-9]+)|bad script at line ([0-9]+))");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), block); it != std::sregex_iterator();
       ++it) {
    Example e;
    e.script = (*it)[1];
    e.header = e.script.substr(0, e.script.find('\n'));
    std::smatch m;
    if (std::regex_search(e.header, m, ending)) {
      e.exit = m[2].matched ? 1 : m[3].matched ? 2 : 0;
      e.line = m[2].matched ? std::stoi(m[2]) : m[3].matched ? std::stoi(m[3]) : 0;
    } else {
      e.exit = -1;  // says nothing: the test fails
    }
    out.push_back(std::move(e));
  }
  return out;
}

// The transcript's last line.
nlohmann::json resultOf(const std::string& out) {
  const size_t end = out.find_last_not_of('\n');
  const size_t start = out.rfind('\n', end);
  return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1), nullptr,
                               false);
}

TEST_F(PavrqCommand, EveryExampleScriptOfTheProtocolEndsAsItsFirstLineSays) {
  const std::vector<Example> all = examples();
  ASSERT_GE(all.size(), 4u);
  for (const Example& e : all) {
    testsupport::TestDatabase tdb;
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_EQ(pavrq({"db", "init", "--demo", "--db", tdb.connectionString()}).exitCode, 0);
    std::ofstream(dir_ / "example.jsonl") << e.script;
    const Outcome r = pavrq({"play", "example.jsonl", "--db", tdb.connectionString(), "--user",
                             "demo", "--company", "C01", "--site", "S01", "--warehouse", "01"});
    ASSERT_NE(e.exit, -1) << "the example does not say how it ends: " << e.header;
    EXPECT_EQ(r.exitCode, e.exit) << e.header << "\n" << r.out << r.err;
    const nlohmann::json result = resultOf(r.out);
    if (e.line) {
      EXPECT_EQ(result.value("line", 0), e.line) << e.header << "\n" << r.out;
    }
  }
}

// Every line the section shows in backticks as a JSON object reads as a line of a script.
TEST_F(PavrqCommand, EveryScriptLineTheProtocolShowsReads) {
  const std::string doc = scriptsSection();
  const std::regex quotedLine("`(\\{\"[^`]*\\})`");
  int lines = 0;
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), quotedLine);
       it != std::sregex_iterator(); ++it) {
    const std::string line = (*it)[1];
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (line.find("...}") != std::string::npos) continue;  // abridged
    ASSERT_FALSE(j.is_discarded()) << line;
    // Transcript lines are not script lines.
    if (j.contains("seen") || j.contains("result") || j.contains("dump") || j.contains("returns") ||
        (j.contains("line") && !j.contains("event") && !j.contains("expect")))
      continue;
    std::string before = "{\"open\": \"&Solicitudes\"}\n";
    if (j.value("expect", "") == "returns")
      before = "{\"call\": \"PAVRQ:VALIDATRARQUI\", \"args\": [\"C01\", \"1\", \">\", \"\"]}\n";
    if (j.contains("session") && !j.contains("user"))  // a switch to a session opened before
      before += "{\"session\": \"b\", \"user\": \"compras2\"}\n";
    std::istringstream script(before + line + "\n");
    std::string error;
    EXPECT_TRUE(host::readPlayScript(script, error).has_value()) << line << "\n" << error;
    ++lines;
  }
  EXPECT_GE(lines, 40);
}

// --dump: the state of the window at the failure, before the result.
TEST_F(PavrqCommand, PlayDumpsTheWindowThatWaitedAtTheFailure) {
  testsupport::TestDatabase tdb;
  ASSERT_TRUE(tdb.ok()) << tdb.error();
  ASSERT_EQ(pavrq({"db", "init", "--demo", "--db", tdb.connectionString()}).exitCode, 0);
  std::ofstream(dir_ / "dump.jsonl")
      << "{\"call\": \"PAVRQ:FRMRQU\", \"request\": \"insert\"}\n"
         "{\"expect\": \"value\", \"control\": \"?RQU:ESTADO\", \"value\": \"2\"}\n";
  const Outcome r =
      pavrq({"play", "dump.jsonl", "--db", tdb.connectionString(), "--user", "demo", "--dump"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  std::vector<nlohmann::json> lines;
  std::istringstream out(r.out);
  for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_GE(lines.size(), 2u) << r.out;
  const nlohmann::json& dump = lines[lines.size() - 2];
  ASSERT_TRUE(dump.contains("dump")) << r.out;
  EXPECT_EQ(dump["dump"]["title"], "Insertando Requisición");
  bool estado = false;
  for (const nlohmann::json& c : dump["dump"]["controls"])
    if (c["use"] == "?RQU:ESTADO") estado = c["value"] == "1";
  EXPECT_TRUE(estado) << dump.dump();
}

}  // namespace
