/*
 * Gives the commands one way to take a connection and open it, with failures reported under the
 * command's own name.
 */
#include "host/cli/admin_database.h"

#include <CLI/CLI.hpp>

#include "db/database.h"
#include "host/common/connection.h"
#include "host/common/host_settings.h"

namespace host {

void addDatabaseOption(CLI::App& command, std::string& connection) {
  // CLI11 keeps a reference to `connection` and writes to it during parsing, so the string must
  // outlive the parse.
  command.add_option("--db", connection,
                     "The database: sqlite:PATH or postgresql://user@host:port/name (default: "
                     "PAVRQ_DB, then Database= in [Datos] of PAVRQ.INI, then sqlite:pavrq.db)");
}

bool openExistingDatabase(const std::string& connection, const std::string& command,
                          std::ostream& err) {
  const db::Status st = openDatabase(resolveConnectionString(connection), true);
  if (st.ok()) return true;
  err << "pavrq " << command << ": " << st.text() << "\n";
  return false;
}

}  // namespace host
