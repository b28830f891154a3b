#include "classlib/form_manager.h"

#include "classlib/error_object.h"
#include "classlib/form_fields.h"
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
      saved_ = RecordCopy::of(table_);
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
  if (const db::Status st = write(); !st.ok()) {
    errorObject().throwMessage(st, writeContext());
    close(response::kCancelled);
    return Level::Notify;
  }
  close(response::kCompleted);
  return Level::Notify;
}

Level FormManager::takeAccepted(rt::ControlId control) {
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
  for (const rt::ControlId id : window_.controls())
    if (!window_.update(id) && unparsed == rt::kNoControl) unparsed = id;
  for (Component* c : components()) c->update();
  if (unparsed != rt::kNoControl) {
    rt::message("El valor del campo " + promptOf(window_, unparsed) + " no es válido",
                window_.title(), rt::Icon::Exclamation);
    window_.select(unparsed);
    return Level::Notify;
  }
  if (const rt::ControlId missing = missingRequired(); missing != rt::kNoControl) {
    rt::message("El campo " + promptOf(window_, missing) + " es requerido", window_.title(),
                rt::Icon::Exclamation);
    window_.select(missing);
    return Level::Notify;
  }
  if (const Level l = validate(); l != Level::Benign) return l;
  if (const db::Status st = write(); !st.ok()) {
    // Nothing is lost: the form stays open with what the user typed.
    errorObject().throwMessage(st, writeContext());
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

db::Status FormManager::write() {
  switch (request()) {
    case request::kInsert:
      return table_.insert();
    case request::kChange:
      return table_.update();
    case request::kDelete:
      return table_.remove();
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

Level FormManager::kill() {
  if (response() != response::kCompleted && !saved_.empty()) saved_.restore(table_);
  return WindowManager::kill();
}

ErrorObject& FormManager::errorObject() {
  return errors ? *errors : ErrorObject::of(table_);
}

}  // namespace classlib
