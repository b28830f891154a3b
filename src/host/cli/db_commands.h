// What `pavrq db init` and `pavrq db describe` do, apart from the command line, so that they can
// be run with any output streams.
#pragma once

#include <ostream>
#include <string>

namespace host {

struct DbOptions {
  std::string connection;  // --db; when empty, PAVRQ_DB, then PAVRQ.INI, then the default
  bool demo = false;       // --demo
};

// Creates the tables that are missing and, with the demo, loads it; prints what it did.
// Answers the exit code.
int runDbInit(const DbOptions& options, std::ostream& out, std::ostream& err);

// Prints the connection (without its password), the rows of every table and a summary of the
// content. Refuses an embedded database that does not exist rather than creating it.
int runDbDescribe(const DbOptions& options, std::ostream& out, std::ostream& err);

}  // namespace host
