// The process log of the automatic generation (RRU): one upper-cased, right-trimmed record per
// message, written straight to its file, so what it says survives a rolled-back transaction.
#pragma once

#include <string>
#include <string_view>

#include "db/status.h"

namespace pavrq::autoreq {

class ProcessLog {
 public:
  // Over this thread's RRU file (gxdata::RRU_fileName()).
  ProcessLog();
  explicit ProcessLog(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  // Empties the log: closes it, deletes its file, creates it anew and opens it.
  db::Status reset();
  // Writes one message.
  db::Status add(std::string_view message);
  int lines() const { return lines_; }
  // Shows the log: nothing when it is empty (it is emptied again) or its file is gone; else it
  // is closed, opened with the program for its type, and reopened.
  void show();

 private:
  std::string path_;
  int lines_ = 0;
};

}  // namespace pavrq::autoreq
