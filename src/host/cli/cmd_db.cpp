// `pavrq db`: the database subcommands.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "host/cli/commands.h"
#include "host/cli/db_commands.h"

namespace host {

void addDbCommand(CLI::App& app, int& exitCode) {
  CLI::App* dbCommand = app.add_subcommand("db", "Create, fill and describe the database");
  // Not required by the parser, so that a mistyped subcommand is named in the error.
  dbCommand->require_subcommand(0, 1);
  dbCommand->callback([dbCommand, &exitCode] {
    if (!dbCommand->get_subcommands().empty()) return;
    std::cerr << "pavrq db: name what to do: init or describe (see pavrq db --help)\n";
    exitCode = 2;
  });
  const char* dbHelp =
      "The database: sqlite:PATH or postgresql://user@host:port/name (default: PAVRQ_DB, "
      "then Database= in [Datos] of PAVRQ.INI, then sqlite:pavrq.db)";

  // The options live as long as the app, which runs the callbacks while it parses.
  auto init = std::make_shared<DbOptions>();
  CLI::App* initCommand =
      dbCommand->add_subcommand("init", "Create the tables that are missing (and load the demo)");
  initCommand->add_option("--db", init->connection, dbHelp);
  initCommand->add_flag("--demo", init->demo,
                        "Load the demo data set; rows already there are left as they are");
  initCommand->callback([init, &exitCode] { exitCode = runDbInit(*init, std::cout, std::cerr); });

  auto describe = std::make_shared<DbOptions>();
  CLI::App* describeCommand = dbCommand->add_subcommand(
      "describe", "Show the database, the rows of every table and a summary of the content");
  describeCommand->add_option("--db", describe->connection, dbHelp);
  describeCommand->add_option("--table", describe->tables,
                              "Describe this table (RQU, RQUI...): its columns in row order, "
                              "their kinds, the keys; may be given more than once");
  describeCommand->callback(
      [describe, &exitCode] { exitCode = runDbDescribe(*describe, std::cout, std::cerr); });
}

}  // namespace host
