#include "db/detail/write_counters.h"

namespace db::detail {

std::vector<std::string> writeCounterDdl() {
  // The counts only grow, so that equal sums mean nothing was committed between them; rows of
  // ended sessions are added into the row of pid 0 now and then (outside_writes.cpp).
  std::string table = std::string("CREATE TABLE IF NOT EXISTS ") + kWriteCounters +
                      " (tbl TEXT NOT NULL, pid INTEGER NOT NULL, n BIGINT NOT NULL, "
                      "PRIMARY KEY (tbl, pid))";
  // The first write of a transaction to a table bumps the session's row; a transaction-local
  // setting keeps the others from bumping it again, and a savepoint rolled back takes the
  // bump and the setting back together. The bump commits with the write, so a reader sees
  // both or neither. The function runs as its owner with the schema written in, so that a
  // role that may write a table needs no right on the counters, and a search path or a
  // temporary table of the writer's cannot send the count elsewhere.
  std::string function =
      "DO $do$ BEGIN EXECUTE format($fn$"
      "CREATE OR REPLACE FUNCTION %1$I.pavrq_note_write() RETURNS trigger LANGUAGE plpgsql "
      "SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $body$ "
      "BEGIN "
      "IF current_setting('pavrq_wrote.t' || TG_RELID, true) IS DISTINCT FROM '1' THEN "
      "INSERT INTO %1$I." +
      std::string(kWriteCounters) +
      " AS w (tbl, pid, n) VALUES (TG_TABLE_NAME, pg_backend_pid(), 1) "
      "ON CONFLICT (tbl, pid) DO UPDATE SET n = w.n + 1; "
      "PERFORM set_config('pavrq_wrote.t' || TG_RELID, '1', true); "
      "END IF; "
      "RETURN NULL; "
      "END $body$$fn$, current_schema()); END $do$";
  return {table, function};
}

std::string writeCounterTrigger(const TableDecl& d) {
  // Names come from the declaration, never from outside input.
  return "CREATE OR REPLACE TRIGGER pavrq_writes AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON " +
         d.name() + " FOR EACH STATEMENT EXECUTE FUNCTION pavrq_note_write()";
}

}  // namespace db::detail
