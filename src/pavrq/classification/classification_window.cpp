/*
 * Lists the classification fields with their priorities and ranges, and lets the user edit one at
 * a time before accepting. The rows live in GLO::QCL, which outlasts the window; the list control
 * holds only a formatted copy that fill rebuilds. Editing goes through GLO::QCLROW and
 * GLO::QCLPOS, which the child form reads and writes, after which the rows are sorted and shown
 * again. Accepting blanks GLO::FILTRADO and GLO::ORDEN before calling accepted(), then closes the
 * window as completed.
 */
#include "pavrq/classification/classification_window.h"

#include <algorithm>

#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "runtime/picture.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq::classification {

namespace {

constexpr const char* kSheet = "?CurrentTab";
constexpr const char* kTab = "?Tab:1";
constexpr const char* kList = "?Browse:1";
constexpr const char* kEdit = "?Button2";
constexpr const char* kAccept = "?Button3";
constexpr const char* kCancel = "?Cancel";

constexpr const char* kNoCriteria = "No Indico Clasificacion";

// Child 1: the form of one field.
constexpr int kFieldForm = 1;

using classlib::Level;

}  // namespace

// ClassificationForm finds the check for a row's bounds by this name, so it has to match a
// BoundCheck name apart from case and trailing blanks.
gxdata::QCL_Row field(const char* name, const char* column) {
  gxdata::QCL_Row r;
  r.CLASIFICA = name;
  r.CAMPO = column;
  return r;
}

core::Declaration<ListVars> listDeclaration(core::Identity identity, void (*form)()) {
  using Kind = core::SpecKind;
  return {.identity = std::move(identity),
          .controls =
              {
                  {Kind::Sheet, kSheet},
                  {Kind::Tab, kTab, "Indicar Forma de Clasificacion", "", "", kSheet},
                  {Kind::List, kList, "", "", "", kTab},
                  {Kind::Button, kEdit, "Indicar Clasificacion", "", "", "", {}, core::kRestricted},
                  {Kind::Button, kAccept, "Aceptar", "", "", "", {}, core::kRestricted},
                  {Kind::Button, kCancel, "Cancelar", "", "", "", {}, core::kRestricted},
              },
          .children = {{kFieldForm, form}}};
}

ClassificationWindow::ClassificationWindow(const core::Declaration<ListVars>& decl,
                                           std::vector<gxdata::QCL_Row> defaults)
    : Declared(decl, ListVars{}), defaults_(std::move(defaults)) {
  list_ = checkedId(window_, kList);
  // The order matches the cells that fill puts in each row; a column moved here must be moved
  // there too.
  window_.at(list_).list.columns = {
      rt::column("Prioridad", "@n3", 9, "QCL:CNS", rt::Justify::Right),
      rt::column("Clasificacion", "@s60", 30, "QCL:CLASIFICA"),
      rt::column("Desde", "@s20", 20, "QCL:DESDE"), rt::column("Hasta", "@s20", 20, "QCL:HASTA"),
      rt::column("", "@s40", 20, "QCL:CAMPO")};
  edit_ = checkedId(window_, kEdit);
  accept_ = checkedId(window_, kAccept);
  setCancelControl(checkedId(window_, kCancel));
}

bool ClassificationWindow::needsDefaults() const {
  return GLO::QCL.empty();
}

Level ClassificationWindow::setup() {
  // Rows already present are kept, so earlier priorities and ranges reappear; the defaults go in
  // only when the list is empty.
  if (needsDefaults()) {
    GLO::QCL.clear();
    for (const gxdata::QCL_Row& r : defaults_) GLO::QCL.add(r);
  }
  fill(1);
  return Declared::setup();
}

Level ClassificationWindow::takeAccepted(rt::ControlId control) {
  if (control == edit_) {
    editSelected();
    return Level::Benign;
  }
  if (control == accept_) {
    window_.update();
    GLO::FILTRADO = "";
    GLO::ORDEN = "";
    const bool any = std::any_of(GLO::QCL.begin(), GLO::QCL.end(),
                                 [](const gxdata::QCL_Row& r) { return r.CNS > 0; });
    // Having no priority above 0 brings up a message but does not stop the acceptance.
    if (!any) rt::message(kNoCriteria, "", rt::Icon::Exclamation);
    GLO::FILTRADO = "";
    GLO::ORDEN = "";
    setResponse(classlib::response::kCompleted);
    accepted();
    close(classlib::response::kCompleted);
    return Level::Benign;
  }
  return Declared::takeAccepted(control);
}

// Enter or a double click on the list edits the row, as the button does.
Level ClassificationWindow::takeSelected(rt::ControlId control) {
  if (control == list_) editSelected();
  return Level::Benign;
}

void ClassificationWindow::editSelected() {
  const int selected = window_.at(list_).list.selected;
  // The selection counts from 1, and fill leaves it at 0 for an empty list.
  if (selected < 1 || static_cast<size_t>(selected) > GLO::QCL.size()) return;
  window_.update();
  GLO::QCLPOS = static_cast<size_t>(selected);
  // The form works on this copy and writes it back at QCLPOS only when accepted, so cancelling
  // leaves the list row as it was.
  GLO::QCLROW = GLO::QCL[static_cast<size_t>(selected - 1)];
  run(kFieldForm, classlib::request::kChange);
  // Positions start at 1, so 0 points at no row.
  GLO::QCLPOS = 0;
  // The list keeps ascending sort priorities; rows of equal priority keep their places.
  GLO::QCL.sort(&gxdata::QCL_Row::SORTPRIO);
  // The highlight stays at the same place, not on the edited row: with priorities 0, 0, 0, giving
  // the first row 2 moves it to third place while place 1 stays selected.
  fill(selected);
}

void ClassificationWindow::fill(int selected) {
  rt::ListModel& m = window_.at(list_).list;
  m.rows.clear();
  int64_t id = 0;
  for (const gxdata::QCL_Row& r : GLO::QCL)
    m.rows.push_back({{rt::format(static_cast<int64_t>(r.CNS), "@n3"), r.CLASIFICA.str(),
                       r.DESDE.str(), r.HASTA.str(), r.CAMPO.str()},
                      ++id});
  const int count = static_cast<int>(m.rows.size());
  // The empty case is split off because clamp needs its lower limit not above the upper one. With
  // 5 rows, a selection of 7 becomes 5.
  m.selected = count == 0 ? 0 : std::clamp(selected, 1, count);
  window_.display(list_);
}

}  // namespace pavrq::classification
