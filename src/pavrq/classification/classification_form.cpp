#include "pavrq/classification/classification_form.h"

#include <string>

#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "keoserv/keoserv.h"
#include "runtime/text.h"
#include "runtime/window/control.h"

namespace pavrq::classification {

namespace {

constexpr const char* kTitle = "Asignar Clasificacion";

constexpr const char* kFrom = "?QCL:DESDE";
constexpr const char* kFromLookup = "?Button3";
constexpr const char* kTo = "?QCL:HASTA";
constexpr const char* kToLookup = "?Button4";
constexpr const char* kAccept = "?Button2";
constexpr const char* kCancel = "?Cancel";

using classlib::Level;

rt::Date dayNumber(std::string_view bound) {
  try {
    return static_cast<rt::Date>(std::stol(std::string(rt::clip(bound))));
  } catch (...) {
    return 0;
  }
}

}  // namespace

bool select(void (*lookup)()) {
  if (!lookup) return false;
  gxdata::GLOBALREQUEST = gxdata::kSelect;
  lookup();
  return gxdata::GLOBALRESPONSE == gxdata::kCompleted;
}

ClassificationForm::ClassificationForm(std::string procedureName,
                                       std::span<const BoundCheck> checks)
    : Frame(std::move(procedureName), kTitle), checks_(checks), row_(GLO::QCLROW) {
  window_.add(rt::Control::prompt("?QCL:CLASIFICA:Prompt", "Clasificacion :"));
  window_.add(
      rt::Control::displayText("?QCL:CLASIFICA", "", rt::Binding::of(row_.CLASIFICA), "@s20"));
  window_.add(rt::Control::prompt("?QCL:CNS:Prompt", "Prioridad"));
  window_.add(rt::Control::entry("?QCL:CNS", "@n3", rt::Binding::of(row_.CNS)));
  window_.add(rt::Control::displayText("?QCL:CAMPO", "", rt::Binding::of(row_.CAMPO), "@s40"));
  window_.add(rt::Control::prompt("?QCL:DESDE:Prompt", "Desde"));
  from_ = window_.add(rt::Control::entry(kFrom, "@s20", rt::Binding::of(row_.DESDE)));
  fromLookup_ = window_.add(rt::Control::button(kFromLookup, "..."));
  window_.add(rt::Control::prompt("?QCL:HASTA:Prompt", "Hasta"));
  to_ = window_.add(rt::Control::entry(kTo, "@s20", rt::Binding::of(row_.HASTA)));
  toLookup_ = window_.add(rt::Control::button(kToLookup, "..."));
  window_.add(rt::Control::displayText("?LOC:FECHAD", "", rt::Binding::of(fromDate_), "@d6."));
  window_.add(rt::Control::displayText("?LOC:FECHAH", "", rt::Binding::of(toDate_), "@d6."));
  accept_ = window_.add(rt::Control::button(kAccept, "Aceptar"));
  window_.add(rt::Control::button(kCancel, "Cancelar"));
  setCancelControl(window_.idOf(kCancel));
  setControls({kFrom, kFromLookup, kTo, kToLookup, kAccept, kCancel});
}

const BoundCheck* ClassificationForm::checkOf(std::string_view name) const {
  const std::string wanted = rt::upper(rt::clip(name));
  for (const BoundCheck& c : checks_)
    if (rt::upper(c.name) == wanted) return &c;
  return nullptr;
}

Level ClassificationForm::setup() {
  window_.enable(kFrom);
  window_.enable(kTo);
  window_.setText(kFromLookup, "...");
  window_.setText(kToLookup, "...");
  if (rt::upper(row_.CLASIFICA.clipped()) == "TIPO REQUISICION") {
    window_.hide(kFromLookup);
    window_.hide(kToLookup);
  }
  if (const BoundCheck* c = checkOf(row_.CLASIFICA.view()); c && c->date) {
    fromDate_ = dayNumber(row_.DESDE.view());
    toDate_ = dayNumber(row_.HASTA.view());
  }
  return Frame::setup();
}

Level ClassificationForm::takeAccepted(rt::ControlId control) {
  if (control == from_) return takeBound(row_.DESDE, from_, fromDate_, true);
  if (control == to_) return takeBound(row_.HASTA, to_, toDate_, false);
  if (control == fromLookup_ || control == toLookup_) {
    window_.update();
    lookUp(control == fromLookup_);
    window_.display();
    return Level::Benign;
  }
  if (control == accept_) {
    window_.update();
    row_.SORTPRIO = row_.CNS;
    row_.SORTNAME = row_.CLASIFICA.clipped().substr(0, 20);
    if (GLO::QCLPOS >= 1 && GLO::QCLPOS <= GLO::QCL.size()) GLO::QCL.at(GLO::QCLPOS - 1) = row_;
    close(classlib::response::kCompleted);
    return Level::Benign;
  }
  return Frame::takeAccepted(control);
}

// A typed bound: accepted when it is blank (and not required) or its row exists, else
// replaced by the lookup's choice; refused, with the focus kept on it, when the lookup is
// cancelled. "Desde" also gives a blank "Hasta" its value.
Level ClassificationForm::takeBound(rt::Text<20>& bound, rt::ControlId field, rt::Date& date,
                                    bool from) {
  date = 0;
  if (!bound.blank() || window_.at(field).required) {
    const BoundCheck* c = checkOf(row_.CLASIFICA.view());
    if (c && !c->date) {
      c->prime(bound.clipped());
      if (!c->read()) {
        if (!select(c->lookup())) {
          window_.select(field);
          return Level::Notify;
        }
        bound = c->chosen();
      }
    }
  }
  if (from && row_.HASTA.blank()) row_.HASTA = row_.DESDE;
  window_.display();
  return Level::Benign;
}

// "...": the lookup of the field primed with the bound (the calendar for a date); a choice
// goes into the bound, and "Desde" also gives a blank "Hasta" its value.
void ClassificationForm::lookUp(bool from) {
  rt::Text<20>& bound = from ? row_.DESDE : row_.HASTA;
  if (const BoundCheck* c = checkOf(row_.CLASIFICA.view())) {
    if (c->date) {
      const rt::Date chosen = keoserv::O_CALENDAR(dayNumber(bound.view()));
      if (chosen != 0) {
        bound = std::to_string(chosen);
        (from ? fromDate_ : toDate_) = chosen;
      }
    } else {
      c->prime(bound.clipped());
      if (select(c->lookup())) bound = c->chosen();
    }
  }
  if (from && row_.HASTA.blank()) {
    row_.HASTA = row_.DESDE;
    toDate_ = fromDate_;
  }
}

}  // namespace pavrq::classification
