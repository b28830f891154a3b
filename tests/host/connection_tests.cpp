// Which database a command works on, and what a connection string looks like when it is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "host/common/connection.h"
#include "host/common/host_settings.h"

namespace {

TEST(PrintableConnection, HidesEveryPasswordAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"sqlite:data/pavrq.db", "sqlite:data/pavrq.db"},
      {"postgresql://postgres@127.0.0.1:55432/pavrq",
       "postgresql://postgres@127.0.0.1:55432/pavrq"},
      {"postgresql://ana:secreto@db.local/pavrq", "postgresql://ana:***@db.local/pavrq"},
      // An '@' or ':' inside the password does not leave part of it behind.
      {"postgresql://ana:p@ss:w0rd@db.local:5432/pavrq",
       "postgresql://ana:***@db.local:5432/pavrq"},
      {"postgres://ana:x@h?sslmode=require&password=y&options=z",
       "postgres://ana:***@h?sslmode=require&password=***&options=z"},
      {"postgresql://h/db?password=only", "postgresql://h/db?password=***"},
      // A parameter whose name merely ends in "password" is not one.
      {"postgresql://h/db?oldpassword=kept", "postgresql://h/db?oldpassword=kept"},
      {"postgresql://ana:@h/db", "postgresql://ana:***@h/db"},
  };
  for (const auto& [given, shown] : cases) EXPECT_EQ(host::printableConnection(given), shown);
}

// The command line wins, then PAVRQ_DB, then [Datos] of the settings file, then the default; an
// empty one counts as not given.
TEST(ResolveConnectionString, CommandLineThenEnvironmentThenSettingsThenTheDefault) {
  const std::filesystem::path ini =
      std::filesystem::temp_directory_path() / ("pavrq-ini-" + std::to_string(getpid()));
  const char* saved = std::getenv("PAVRQ_DB");
  const std::optional<std::string> before =
      saved ? std::optional<std::string>(saved) : std::nullopt;
  struct Case {
    const char* commandLine;
    const char* environment;  // nullptr: not set
    const char* settings;     // nullptr: no file
    const char* resolved;
  };
  const Case cases[] = {
      {"sqlite:cli.db", "sqlite:env.db", "[Datos]\nDatabase=sqlite:ini.db\n", "sqlite:cli.db"},
      {"", "sqlite:env.db", "[Datos]\nDatabase=sqlite:ini.db\n", "sqlite:env.db"},
      {"", "", "[datos]\r\n database = postgresql://h/db \r\n", "postgresql://h/db"},
      {"", nullptr, "[Otra]\nDatabase=sqlite:no.db\n[Datos]\nDatabase=sqlite:ini.db\n",
       "sqlite:ini.db"},
      {"", nullptr, "[Datos]\nDatabase=\n", "sqlite:pavrq.db"},
      {"", nullptr, nullptr, "sqlite:pavrq.db"},
  };
  for (const Case& c : cases) {
    if (c.environment)
      setenv("PAVRQ_DB", c.environment, 1);
    else
      unsetenv("PAVRQ_DB");
    std::filesystem::remove(ini);
    if (c.settings) std::ofstream(ini) << c.settings;
    EXPECT_EQ(host::resolveConnectionString(c.commandLine, ini.string()), c.resolved)
        << c.commandLine << " / " << (c.environment ? c.environment : "(unset)");
  }
  std::filesystem::remove(ini);
  if (before)
    setenv("PAVRQ_DB", before->c_str(), 1);
  else
    unsetenv("PAVRQ_DB");
}

}  // namespace
