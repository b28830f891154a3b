/*
 * Turns a failed status into a stored error and a message box. The error is stored before the box
 * opens, so the error status is already up to date while the user reads. Table failures pass
 * through throwTableError, which builds the context and hands over to throwMessage. Neither mutex
 * is held while a box is open, since the stored error and the name are each copied under a short
 * lock.
 */
#include "classlib/error_object.h"

#include "classlib/standard_messages.h"
#include "db/table.h"
#include "runtime/window/display.h"

namespace classlib {

void ErrorStatus::set(Error e) {
  std::lock_guard<std::mutex> lock(mutex_);
  last_ = std::move(e);
}

void ErrorStatus::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  last_ = Error{};
}

// Answers a copy made under the lock. code() and text() each take their own copy, so a matching
// pair needs one call to last().
ErrorStatus::Error ErrorStatus::last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

void ErrorObject::setProcedureName(std::string name) {
  std::lock_guard<std::mutex> lock(mutex_);
  procedureName_ = std::move(name);
}

void ErrorObject::clearProcedureName() {
  std::lock_guard<std::mutex> lock(mutex_);
  procedureName_.clear();
}

std::string ErrorObject::procedureName() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return procedureName_;
}

// Takes no lock itself: procedureName() locks the same non-recursive mutex, and holding it here
// would deadlock.
std::string ErrorObject::caption() const {
  std::string name = procedureName();
  return name.empty() ? "Error" : name;
}

Level ErrorObject::throwMessage(const db::Status& status, std::string_view context) {
  if (status.ok()) return Level::Benign;
  const std::string driverText = status.text().empty() ? errorText(status.code()) : status.text();
  status_->set({status.number(), driverText, std::string(context)});
  // The bar is the line break of the message: context "Leer RQU" and text "No existe" give "Leer
  // RQU|No existe".
  const std::string text = context.empty() ? driverText : std::string(context) + "|" + driverText;
  rt::message(text, caption(), rt::Icon::Exclamation, rt::Button::Ok);
  return Level::Notify;
}

Level ErrorObject::tell(const db::Status& status, std::string_view context, std::string_view text,
                        std::string_view caption) {
  if (status.ok()) return Level::Benign;
  const std::string driverText = status.text().empty() ? errorText(status.code()) : status.text();
  status_->set({status.number(), driverText, std::string(context)});
  rt::message(std::string(text), std::string(caption), rt::Icon::Exclamation, rt::Button::Ok);
  return Level::Notify;
}

Level ErrorObject::throwTableError(const db::Table& table, std::string_view action) {
  std::string context(action);
  if (!context.empty()) context += ' ';
  context += table.decl().name();
  return throwMessage(table.lastStatus(), context);
}

Level ErrorObject::throwError(std::string_view text) {
  // Not a table's failure: reported under the code of a refused request.
  status_->set({db::Status(db::Code::BadRequest, "").number(), std::string(text), ""});
  rt::message(std::string(text), caption(), rt::Icon::Exclamation, rt::Button::Ok);
  return Level::Notify;
}

ErrorObject& ErrorObject::fallback() {
  static ErrorObject errors;
  return errors;
}

ErrorObject& ErrorObject::of(const db::Table& table) {
  // The cast gives null for a table without a sink and for a sink of another type, so both end at
  // the fallback.
  auto* errors = dynamic_cast<ErrorObject*>(table.errorSink());
  return errors ? *errors : fallback();
}

void ErrorObject::attach(db::Table& table, ErrorObject* errors) {
  table.setErrorSink(errors);
}

}  // namespace classlib
