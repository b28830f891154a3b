// The form of one classification field ("Asignar Clasificacion"): its priority and range,
// edited in GLO:QCLROW and written back into GLO:QCL at GLO:QCLPOS on "Aceptar". Each bound is
// checked against the table its field names; a bound that is not there opens that table's
// lookup, and "..." opens it directly. Which check a field has is chosen by its name, compared
// without regard to case or trailing blanks; a name without a check takes any bound.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "classlib/window_manager.h"
#include "gxdata/qcl.h"
#include "pavrq/core/declared_frame.h"

namespace pavrq::classification {

struct BoundCheck {
  const char* name;                             // "Proveedor"
  std::function<void(std::string_view)> prime;  // puts the bound into its table's key
  std::function<bool()> read;                   // the primed row exists
  std::function<void (*())()> lookup;           // the lookup (called with select)
  std::function<std::string()> chosen;          // the bound a chosen row gives
  bool date = false;  // a day number, from the calendar or typed as a date
};

// The form's values: the row edited and the two dates shown for a date field.
struct FormVars {
  gxdata::QCL_Row& row;
  rt::Date& fromDate;
  rt::Date& toDate;
};

// The declaration of a classification form: its identity and the shared window.
core::Declaration<FormVars> formDeclaration(core::Identity identity);

class ClassificationForm : public core::Declared<classlib::WindowManager, FormVars> {
 public:
  ClassificationForm(const core::Declaration<FormVars>& decl, std::span<const BoundCheck> checks);

  classlib::Level setup() override;
  classlib::Level takeAccepted(rt::ControlId control) override;

 private:
  const BoundCheck* checkOf(std::string_view name) const;
  classlib::Level takeBound(rt::Text<20>& bound, rt::ControlId field, rt::Date& date, bool from);
  void lookUp(bool from);

  std::span<const BoundCheck> checks_;
  gxdata::QCL_Row& row_;
  rt::Date &fromDate_, &toDate_;
  rt::ControlId from_ = rt::kNoControl, fromLookup_ = rt::kNoControl;
  rt::ControlId to_ = rt::kNoControl, toLookup_ = rt::kNoControl;
  rt::ControlId accept_ = rt::kNoControl;
};

// Runs a lookup with the select request; true when the user chose a row.
bool select(void (*lookup)());

}  // namespace pavrq::classification
