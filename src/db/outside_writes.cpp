#include "db/outside_writes.h"

#include <exception>

#include "db/detail/session.h"

namespace db {

std::string outsideWriteMark() {
  Status err;
  detail::Session* s = detail::session(err);
  if (!s) return "";
  try {
    if (s->backend == Backend::Sqlite) {
      long long version = 0;
      s->sql << "PRAGMA data_version", soci::into(version);
      return std::to_string(version);
    }
    // The whole snapshot, not its upper bound alone: a transaction that began before the mark
    // and commits after it changes the list of those in progress even when the bound stays.
    std::string snapshot;
    s->sql << "SELECT pg_current_snapshot()::text", soci::into(snapshot);
    return snapshot;
  } catch (const std::exception&) {
    return "";
  }
}

}  // namespace db
