/*
 * Opens the database for the db commands and says which one it is. The returned string is the
 * resolved one, not the printable form, so callers pass it through printableConnection before
 * showing it, and close the database themselves.
 */
#include "db/database.h"
#include "host/cli/db_commands.h"
#include "host/common/connection.h"
#include "host/common/host_settings.h"

namespace host {

std::optional<std::string> openForDbCommand(const DbOptions& options, bool mustExist,
                                            std::string_view command, std::ostream& out,
                                            std::ostream& err) {
  const std::string connection = resolveConnectionString(options.connection);
  if (db::Status st = openDatabase(connection, mustExist); !st.ok()) {
    err << "pavrq " << command << ": " << st.text() << "\n";
    return std::nullopt;
  }
  out << "Database: " << printableConnection(connection) << " (" << db::backendName(db::backend())
      << ")\n";
  return connection;
}

}  // namespace host
