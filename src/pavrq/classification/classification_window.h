// The list of classification fields in GLO:QCL that a quotation run or a summary report can be
// limited by ("Seleccion de Campos de Clasificacion"): one tab with the fields, their priority
// and range; "Indicar Clasificacion" edits the highlighted field in its form, "Aceptar" answers
// completed (after the procedure's own step), "Cancelar" cancelled. Rows the user saved stay in
// the queue either way.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "classlib/window_manager.h"
#include "gxdata/qcl.h"
#include "pavrq/core/declared_frame.h"

namespace pavrq::classification {

struct ListVars {};

// The declaration of a classification list: its identity, the shared window, and `form` as
// child 1 (the form of one field).
core::Declaration<ListVars> listDeclaration(core::Identity identity, void (*form)());

class ClassificationWindow : public core::Declared<classlib::WindowManager, ListVars> {
 public:
  // `defaults`: the fields the list starts from.
  ClassificationWindow(const core::Declaration<ListVars>& decl,
                       std::vector<gxdata::QCL_Row> defaults);

  classlib::Level setup() override;
  classlib::Level takeAccepted(rt::ControlId control) override;
  classlib::Level takeSelected(rt::ControlId control) override;

 protected:
  // The queue needs its default rows: it is empty (or, where a list says so, holds another
  // list's rows).
  virtual bool needsDefaults() const;
  // What "Aceptar" does after the check for a priority, before the window closes completed.
  virtual void accepted() {}

  const std::vector<gxdata::QCL_Row>& defaults() const { return defaults_; }

 private:
  void editSelected();
  void fill(int selected);

  std::vector<gxdata::QCL_Row> defaults_;
  rt::ControlId list_ = rt::kNoControl, edit_ = rt::kNoControl, accept_ = rt::kNoControl;
};

// The rows of a list: classification name and column, priority 0, no bounds.
gxdata::QCL_Row field(const char* name, const char* column);

}  // namespace pavrq::classification
