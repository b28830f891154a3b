// What the administration commands (`pavrq user`, `pavrq rights`) share: the database option
// and opening a database that must exist.
#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace host {

// Adds --db to a command, with the help every command gives for it.
void addDatabaseOption(CLI::App& command, std::string& connection);

// Opens the database named by --db (or PAVRQ_DB, or PAVRQ.INI) that must exist; false with a
// message "pavrq COMMAND: ..." on `err`.
bool openExistingDatabase(const std::string& connection, const std::string& command,
                          std::ostream& err);

}  // namespace host
