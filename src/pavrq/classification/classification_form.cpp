#include "pavrq/classification/classification_form.h"

#include <string>

#include "classlib/form_fields.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "keoserv/keoserv.h"
#include "runtime/date.h"
#include "runtime/picture.h"
#include "runtime/text.h"
#include "runtime/window/control.h"

namespace pavrq::classification {

namespace {

constexpr const char* kFrom = "?QCL:DESDE";
constexpr const char* kFromLookup = "?Button3";
constexpr const char* kTo = "?QCL:HASTA";
constexpr const char* kToLookup = "?Button4";
constexpr const char* kAccept = "?Button2";
constexpr const char* kCancel = "?Cancel";

using classlib::Level;

// The dates a form shows, kept for the thread (a form never nests in another).
struct Dates {
  rt::Date from = 0, to = 0;
};
Dates& dates() {
  static thread_local Dates d;
  return d;
}

rt::Date dayNumber(std::string_view bound) {
  try {
    return static_cast<rt::Date>(std::stol(std::string(rt::clip(bound))));
  } catch (...) {
    return 0;
  }
}

// A date bound as typed: a day number (what the calendar leaves) or a date in the picture the
// form shows it in ("20.03.2026", "20/03/2026"); false for anything else.
bool typedDate(std::string_view bound, std::string_view picture, rt::Date& day) {
  const std::string_view b = rt::clip(bound);
  if (!b.empty() && b.find_first_not_of("0123456789") == std::string_view::npos) {
    const rt::Date n = dayNumber(b);
    const rt::YMD ymd = rt::ymdOf(n);
    if (b.size() <= 7 && rt::isValidDate(ymd.year, ymd.month, ymd.day)) {
      day = n;
      return true;
    }
  }
  return rt::parse(b, picture, day) && day != 0;
}

}  // namespace

bool select(void (*lookup)()) {
  if (!lookup) return false;
  gxdata::GLOBALREQUEST = gxdata::kSelect;
  lookup();
  return gxdata::GLOBALRESPONSE == gxdata::kCompleted;
}

core::Declaration<FormVars> formDeclaration(core::Identity identity) {
  using Kind = core::SpecKind;
  return {.identity = std::move(identity),
          .controls = {
              {Kind::Display, "?QCL:CLASIFICA:Prompt", "Clasificacion :"},
              {Kind::Display, "?QCL:CLASIFICA", "", "@s20", "", "",
               [](FormVars& v) { return rt::Binding::of(v.row.CLASIFICA); }},
              {Kind::Entry, "?QCL:CNS", "Prioridad", "@n3", "0: el campo no limita", "",
               [](FormVars& v) { return rt::Binding::of(v.row.CNS); }},
              {Kind::Display, "?QCL:CAMPO", "", "@s40", "", "",
               [](FormVars& v) { return rt::Binding::of(v.row.CAMPO); }},
              {Kind::Entry, kFrom, "Desde", "@s20", "", "",
               [](FormVars& v) { return rt::Binding::of(v.row.DESDE); }, core::kRestricted},
              {Kind::Button, kFromLookup, "...", "", "Buscar el valor", "", {}, core::kRestricted},
              {Kind::Entry, kTo, "Hasta", "@s20", "", "",
               [](FormVars& v) { return rt::Binding::of(v.row.HASTA); }, core::kRestricted},
              {Kind::Button, kToLookup, "...", "", "Buscar el valor", "", {}, core::kRestricted},
              {Kind::Display, "?LOC:FECHAD", "", "@d6.", "", "",
               [](FormVars& v) { return rt::Binding::of(v.fromDate); }},
              {Kind::Display, "?LOC:FECHAH", "", "@d6.", "", "",
               [](FormVars& v) { return rt::Binding::of(v.toDate); }},
              {Kind::Button, kAccept, "Aceptar", "", "", "", {}, core::kRestricted},
              {Kind::Button, kCancel, "Cancelar", "", "", "", {}, core::kRestricted},
          }};
}

ClassificationForm::ClassificationForm(const core::Declaration<FormVars>& decl,
                                       std::span<const BoundCheck> checks)
    : Declared(decl, FormVars{GLO::QCLROW, dates().from, dates().to}),
      checks_(checks),
      row_(GLO::QCLROW),
      fromDate_(dates().from),
      toDate_(dates().to) {
  fromDate_ = toDate_ = 0;
  from_ = checkedId(window_, kFrom);
  fromLookup_ = checkedId(window_, kFromLookup);
  to_ = checkedId(window_, kTo);
  toLookup_ = checkedId(window_, kToLookup);
  accept_ = checkedId(window_, kAccept);
  setCancelControl(checkedId(window_, kCancel));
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
  return Declared::setup();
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
  return Declared::takeAccepted(control);
}

// A typed bound: accepted when it is blank (and not required) or its row exists, else
// replaced by the lookup's choice; refused, with the focus kept on it, when the lookup is
// cancelled. "Desde" also gives a blank "Hasta" its value.
Level ClassificationForm::takeBound(rt::Text<20>& bound, rt::ControlId field, rt::Date& date,
                                    bool from) {
  date = 0;
  const BoundCheck* c = checkOf(row_.CLASIFICA.view());
  if (c && c->date && !bound.blank()) {
    // A typed date becomes the day number the calendar would leave; anything else would reach
    // the summary's condition as text, so it is refused with the form it should take.
    const rt::Control* shown = window_.find(from ? "?LOC:FECHAD" : "?LOC:FECHAH");
    const std::string picture = shown ? shown->picture : "@d6.";
    if (!typedDate(bound.view(), picture, date)) {
      rt::message(classlib::refusedValueText(window_, field, bound.clipped(), picture),
                  window_.title(), rt::Icon::Exclamation);
      window_.select(field);
      return Level::Notify;
    }
    bound = std::to_string(date);
  }
  if (!bound.blank() || window_.at(field).required) {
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
  if (from && row_.HASTA.blank()) {
    row_.HASTA = row_.DESDE;
    toDate_ = fromDate_;
  }
  window_.display();
  return Level::Benign;
}

// "...": the lookup of the field primed with the bound (the calendar for a date); a choice
// goes into the bound, and "Desde" also gives a blank "Hasta" its value.
void ClassificationForm::lookUp(bool from) {
  rt::Text<20>& bound = from ? row_.DESDE : row_.HASTA;
  if (const BoundCheck* c = checkOf(row_.CLASIFICA.view())) {
    if (c->date) {
      const rt::Control* shown = window_.find(from ? "?LOC:FECHAD" : "?LOC:FECHAH");
      const rt::Date chosen =
          keoserv::O_CALENDAR(dayNumber(bound.view()), shown ? shown->picture : "");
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
