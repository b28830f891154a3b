// The error object: reports table and program errors to the user and keeps the last one in
// its error-status object. A procedure writes its name into it while it runs; messages take
// that name as their caption ("Error" when none is set). The module keeps one for the whole
// process, so its state is guarded: procedures on several threads may report at once.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "classlib/level.h"
#include "db/error_sink.h"
#include "db/status.h"

namespace db {
class Table;
}

namespace classlib {

// The last error reported: its code (db::Status::number(), 0 = none), its text and what was
// being done.
class ErrorStatus {
 public:
  struct Error {
    int code = 0;
    std::string text;
    std::string context;
  };
  void set(Error e);
  void clear();
  Error last() const;
  int code() const { return last().code; }
  std::string text() const { return last().text; }

 private:
  mutable std::mutex mutex_;
  Error last_;
};

class ErrorObject : public db::ErrorSink {
 public:
  // Over an error-status object of its own, or over the one given (which must outlive it).
  ErrorObject() : status_(&own_) {}
  explicit ErrorObject(ErrorStatus& status) : status_(&status) {}
  ErrorObject(const ErrorObject&) = delete;
  ErrorObject& operator=(const ErrorObject&) = delete;

  void setProcedureName(std::string name);
  void clearProcedureName();
  std::string procedureName() const;
  // The caption of the messages: the procedure name, or "Error".
  std::string caption() const;

  // Reports a failed operation: a message box with the exclamation icon whose text is
  // `context` ("No se pudo agregar el registro a RQU"), a line break and the driver's text.
  // The error goes into the error status. Answers Notify (the failure was reported); an ok
  // status reports nothing and answers Benign.
  Level throwMessage(const db::Status& status, std::string_view context);
  // Reports a failure in the user's words: the error status keeps the status and `context` as
  // throwMessage does, and the message box shows `text` under `caption` with the exclamation
  // icon, without the driver's text. Answers Notify, or Benign for an ok status.
  Level tell(const db::Status& status, std::string_view context, std::string_view text,
             std::string_view caption);
  // The table's last failure (lastStatus()), with `action` and the table's name as context.
  Level throwTableError(const db::Table& table, std::string_view action);
  // A program error that no table reported.
  Level throwError(std::string_view text);

  ErrorStatus& status() { return *status_; }

  // The error object of last resort: used when a window or a table has none, so that a
  // failure is never lost.
  static ErrorObject& fallback();
  // The error object attached to the table (db::Table::errorSink()), else the fallback.
  static ErrorObject& of(const db::Table& table);
  // Attaches an error object to a table (INIT does this for every table manager).
  static void attach(db::Table& table, ErrorObject* errors);

 private:
  ErrorStatus own_;
  ErrorStatus* status_;
  mutable std::mutex mutex_;
  std::string procedureName_;
};

}  // namespace classlib
