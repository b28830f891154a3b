/*
 * Keeps the log in the RRU file on disk and lets that file's size, not the line count, decide
 * whether there is anything to show. The usual order is reset, then add per message, then show.
 */
#include "pavrq/autoreq/process_log.h"

#include <filesystem>

#include "gxdata/tables/rru.h"
#include "pavrq/autoreq/program_launcher.h"
#include "runtime/text.h"

namespace pavrq::autoreq {

ProcessLog::ProcessLog() : path_(gxdata::RRU_fileName()) {}

db::Status ProcessLog::reset() {
  auto& RRU = gxdata::RRU();
  RRU.close();
  lines_ = 0;
  if (path_.empty())
    return db::Status(db::Code::SqlError, "no folder for the process log could be made");
  std::error_code ec;
  // A failed removal is not reported by itself; the status of the create below is the answer.
  std::filesystem::remove(path_, ec);
  return RRU.create(path_);
}

db::Status ProcessLog::add(std::string_view message) {
  auto& RRU = gxdata::RRU();
  RRU.LINEA = rt::upper(rt::clip(message));
  const db::Status st = RRU.add();
  if (st.ok()) ++lines_;
  return st;
}

void ProcessLog::show() {
  auto& RRU = gxdata::RRU();
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  if (!ec && size == 0) {
    reset();
    return;
  }
  if (ec || !std::filesystem::exists(path_, ec)) return;
  RRU.close();
  launchProgram(path_);
  RRU.open(path_);
}

}  // namespace pavrq::autoreq
