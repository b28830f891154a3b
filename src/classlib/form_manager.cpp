/*
 * Carries one record from request to write: init() prepares the buffer, takeCompleted() moves the
 * screen values into it, checks and writes them, and kill() settles what the buffer holds
 * afterwards. The copy in saved_, taken under change and view, links these steps. rowAsRead() and
 * clashingFields() swap it into the buffer briefly and must put the typed values back before going
 * on. A delete runs to its end inside init().
 */
#include "classlib/form_manager.h"

#include "classlib/error_object.h"
#include "classlib/form_fields.h"
#include "classlib/relations.h"
#include "classlib/row_count.h"
#include "classlib/standard_messages.h"
#include "runtime/picture.h"
#include "runtime/window/display.h"

namespace classlib {

namespace {

constexpr const char* kViewTitle = "View Record";
constexpr const char* kConfirmDelete = "¿Confirma que desea borrar este registro?";
constexpr const char* kDeleteCaption = "Borrar";

}  // namespace

FormManager::FormManager(std::string title, db::Table& table)
    : WindowManager(std::move(title)), table_(table) {}

Level FormManager::init() {
  if (const Level l = WindowManager::init(); l != Level::Benign) return l;
  if (okControl() == rt::kNoControl) setOkControl(window_.idOf("?OK"));
  if (cancelControl() == rt::kNoControl) setCancelControl(window_.idOf("?Cancel"));
  switch (request()) {
    case request::kInsert:
      table_.clear();
      return primeFields();
    case request::kChange:
      // Must be taken before the user's values reach the buffer: it is the old row for the
      // relations, for the comparison before saving and for the undo in kill().
      saved_ = RecordCopy::of(table_);
      // Only a buffer that is a stored row can tell later whether another user changed it.
      watched_ = countRows(countStatementForRow(table_)) == 1;
      return Level::Benign;
    case request::kView:
      saved_ = RecordCopy::of(table_);
      window_.setTitle(kViewTitle);
      return Level::Benign;
    case request::kDelete:
      return confirmDelete();
    default:
      close(response::kCancelled);
      return Level::Notify;
  }
}

Level FormManager::confirmDelete() {
  const rt::Button answer = rt::message(kConfirmDelete, kDeleteCaption, rt::Icon::Question,
                                        rt::Button::Yes | rt::Button::No, rt::Button::No);
  if (answer != rt::Button::Yes) {
    close(response::kCancelled);
    return Level::Notify;
  }
  // write() goes through the relations, so it can refuse. There is no open form to return to, so a
  // failure closes as cancelled.
  if (const db::Status st = write(); !st.ok()) {
    tellWriteFailure(st);
    close(response::kCancelled);
    return Level::Notify;
  }
  close(response::kCompleted);
  return Level::Notify;
}

Level FormManager::takeAccepted(rt::ControlId control) {
  // Without the kNoControl test, a window with no ok control would match an event that carries no
  // control, and would close.
  if (viewOnly() && control != rt::kNoControl && control == okControl()) {
    close(response::kCancelled);
    return Level::Notify;
  }
  return WindowManager::takeAccepted(control);
}

Level FormManager::takeCompleted() {
  if (viewOnly()) {
    close(response::kCancelled);
    return Level::Notify;
  }
  // Take the screen values; one that does not parse keeps its variable and its field.
  rt::ControlId unparsed = rt::kNoControl;
  // The loop goes on after a failure, so the other fields still reach their variables; the first
  // failing one in window order is remembered.
  for (const rt::ControlId id : window_.controls())
    if (!window_.update(id) && unparsed == rt::kNoControl) unparsed = id;
  // Components hand over their values before the checks below, so that validate() and write() see
  // them.
  for (Component* c : components()) c->update();
  if (unparsed != rt::kNoControl) {
    const rt::Control& field = window_.at(unparsed);
    rt::message(refusedValueText(window_, unparsed, field.screen, field.picture), window_.title(),
                rt::Icon::Exclamation);
    window_.select(unparsed);
    return Level::Notify;
  }
  if (const rt::ControlId missing = missingRequired(); missing != rt::kNoControl) {
    rt::message("El campo " + promptOf(window_, missing) + " es requerido", window_.title(),
                rt::Icon::Exclamation);
    window_.select(missing);
    return Level::Notify;
  }
  // Any answer but Benign skips the write and goes to the caller unchanged, which keeps Notify and
  // Fatal apart.
  if (const Level l = validate(); l != Level::Benign) return l;
  if (const db::Status st = write(); !st.ok()) {
    // Nothing is lost: the form stays open with what the user typed.
    tellWriteFailure(st);
    return Level::Notify;
  }
  close(response::kCompleted);
  return Level::Benign;
}

rt::ControlId FormManager::missingRequired() const {
  for (const rt::ControlId id : window_.controls()) {
    const rt::Control& c = window_.at(id);
    if (c.required && window_.usable(id) && holdsNothing(c)) return id;
  }
  return rt::kNoControl;
}

// The count statement is built from the buffer, so the saved copy stands in while the stored row
// is looked up, then the typed values return. A count of 0 means the row no longer matches what
// was read. When no single row matched at the start there is nothing to compare, and the answer is
// true.
bool FormManager::rowAsRead() {
  if (!watched_) return true;
  const RecordCopy typed = RecordCopy::of(table_);
  saved_.restore(table_);
  const int64_t n = countRows(countStatementForRow(table_));
  typed.restore(table_);
  return n != 0;  // a count that failed is no proof of a change: the update will tell
}

db::Status FormManager::write() {
  // A retry that stops before reaching the relations would otherwise show the reason left by the
  // previous attempt.
  refusal_.clear();
  switch (request()) {
    case request::kInsert:
      return table_.insert();
    case request::kChange: {
      if (!rowAsRead())
        return db::Status(db::Code::NotFound, "the " + table_.decl().name() +
                                                  " row changed or was deleted since it was read");
      // The buffer holds the new values and saved_ the old ones, so a changed key can be followed
      // into the related tables.
      RelatedWrite w = updateRelated(table_, saved_);
      refusal_ = w.refusal;
      return w.status;
    }
    case request::kDelete: {
      RelatedWrite w = removeRelated(table_);
      refusal_ = w.refusal;
      return w.status;
    }
    default:
      return db::Status(db::Code::BadRequest, "the form writes nothing under this request");
  }
}

std::string FormManager::writeContext() const {
  const std::string& name = table_.decl().name();
  switch (request()) {
    case request::kInsert:
      return "No se pudo agregar el registro a " + name;
    case request::kDelete:
      return "No se pudo borrar el registro de " + name;
    default:
      return "No se pudo cambiar el registro de " + name;
  }
}

// Picks the most specific text there is: the relation's refusal, then the clashing fields of a
// duplicate key, then a general message for the status. The focus moves after the box closes, and
// stays put when no usable field was found.
void FormManager::tellWriteFailure(const db::Status& status) {
  std::string text = refusal_;
  rt::ControlId focus = rt::kNoControl;
  if (text.empty() && status.code() == db::Code::DuplicateKey)
    text = duplicateKeyMessage(clashingFields(focus));
  if (text.empty()) text = writeFailureMessage(status, request() == request::kDelete);
  errorObject().tell(status, writeContext(), text, window_.title());
  if (focus != rt::kNoControl) window_.select(focus);
}

// Answers for the first unique key found to clash: a key on two columns may give "Item 0001" and
// "Bodega 02". The list is empty when no key clashes or none of its columns is shown on the
// window.
std::vector<std::string> FormManager::clashingFields(rt::ControlId& first) {
  const db::TableDecl& d = table_.decl();
  for (const auto& key : d.keys()) {
    if (!key->unique) continue;
    const int parts = static_cast<int>(key->parts.size());
    if (request() == request::kChange) {
      // A key the change leaves as it was is the row's own.
      const RecordCopy typed = RecordCopy::of(table_);
      // Typed key values are kept as literals and compared with those of the saved row. The buffer
      // must get the typed values back before the count below, or it would look for the old key
      // and find the row itself.
      std::vector<std::string> now;
      for (const db::KeyPart& p : key->parts) now.push_back(columnLiteral(table_, p.column));
      saved_.restore(table_);
      bool same = true;
      for (int i = 0; i < parts; ++i)
        same = same && columnLiteral(table_, key->parts[i].column) == now[i];
      typed.restore(table_);
      if (same) continue;
    }
    // Zero means no stored row has this key and a negative count is a failure; neither shows a
    // clash.
    if (countRows(countStatementFor(table_, *key, parts)) <= 0) continue;
    std::vector<std::string> fields;
    for (const db::KeyPart& p : key->parts) {
      const void* address = table_.fieldAddress(p.column);
      for (const rt::ControlId id : window_.controls()) {
        const rt::Control& c = window_.at(id);
        // A column and its control are matched by the address of the variable, so a control bound
        // to another variable is not found even if it shows the same value.
        if (!c.isInput() || c.binding.target() != address || !window_.shown(id)) continue;
        std::string value(rt::clip(c.screen));
        // For a value of blanks the search finds nothing and the whole text is erased.
        value.erase(0, value.find_first_not_of(' '));
        fields.push_back(promptOf(window_, id) + " " + value);
        if (first == rt::kNoControl && window_.usable(id)) first = id;
        break;
      }
    }
    return fields;
  }
  return {};
}

Level FormManager::kill() {
  // saved_ is empty under insert and delete, so those leave the buffer as it stands. A completed
  // change keeps the new values.
  if (response() != response::kCompleted && !saved_.empty()) saved_.restore(table_);
  return WindowManager::kill();
}

// An error object set on the form comes before the one attached to its table.
ErrorObject& FormManager::errorObject() {
  return errors ? *errors : ErrorObject::of(table_);
}

}  // namespace classlib
