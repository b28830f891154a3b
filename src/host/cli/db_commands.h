// What `pavrq db init` and `pavrq db describe` do, apart from the command line, so that they can
// be run with any output streams.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct DbOptions {
  std::string connection;           // --db; when empty, PAVRQ_DB, then PAVRQ.INI, then the default
  bool demo = false;                // --demo
  std::vector<std::string> tables;  // --table of describe: describe these tables only
};

// Opens the database the options name (an embedded one that must exist when `mustExist`) and
// prints which it is, without its password; the connection string, or nullopt with the reason
// on `err` after "pavrq COMMAND: ".
std::optional<std::string> openForDbCommand(const DbOptions& options, bool mustExist,
                                            std::string_view command, std::ostream& out,
                                            std::ostream& err);

// Creates the tables that are missing and, with the demo, loads it; prints what it did.
// Answers the exit code.
int runDbInit(const DbOptions& options, std::ostream& out, std::ostream& err);

// Prints the connection (without its password), the rows of every table and a summary of the
// content; with tables named, each of those with its columns and keys instead. Refuses an
// embedded database that does not exist rather than creating it.
int runDbDescribe(const DbOptions& options, std::ostream& out, std::ostream& err);

}  // namespace host
