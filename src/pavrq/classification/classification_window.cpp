#include "pavrq/classification/classification_window.h"

#include <algorithm>

#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "runtime/picture.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq::classification {

namespace {

constexpr const char* kTitle = "Seleccion de Campos de Clasificacion";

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

gxdata::QCL_Row field(const char* name, const char* column) {
  gxdata::QCL_Row r;
  r.CLASIFICA = name;
  r.CAMPO = column;
  return r;
}

ClassificationWindow::ClassificationWindow(std::string procedureName,
                                           std::vector<gxdata::QCL_Row> defaults, void (*form)())
    : Frame(std::move(procedureName), kTitle), defaults_(std::move(defaults)), form_(form) {
  const rt::ControlId sheet = window_.add(rt::Control::sheet(kSheet));
  const rt::ControlId tab =
      window_.add(rt::Control::tab(kTab, "Indicar Forma de Clasificacion"), sheet);
  list_ = window_.add(
      rt::Control::listBox(kList, {rt::column("Prioridad", "@n3", 9, "QCL:CNS", rt::Justify::Right),
                                   rt::column("Clasificacion", "@s60", 30, "QCL:CLASIFICA"),
                                   rt::column("Desde", "@s20", 20, "QCL:DESDE"),
                                   rt::column("Hasta", "@s20", 20, "QCL:HASTA"),
                                   rt::column("", "@s40", 20, "QCL:CAMPO")}),
      tab);
  edit_ = window_.add(rt::Control::button(kEdit, "Indicar Clasificacion"));
  accept_ = window_.add(rt::Control::button(kAccept, "Aceptar"));
  window_.add(rt::Control::button(kCancel, "Cancelar"));
  setCancelControl(window_.idOf(kCancel));
  setControls({kEdit, kAccept, kCancel});
}

bool ClassificationWindow::needsDefaults() const {
  return GLO::QCL.empty();
}

Level ClassificationWindow::setup() {
  if (needsDefaults()) {
    GLO::QCL.clear();
    for (const gxdata::QCL_Row& r : defaults_) GLO::QCL.add(r);
  }
  fill(1);
  return Frame::setup();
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
    if (!any) rt::message(kNoCriteria, "", rt::Icon::Exclamation);
    GLO::FILTRADO = "";
    GLO::ORDEN = "";
    setResponse(classlib::response::kCompleted);
    accepted();
    close(classlib::response::kCompleted);
    return Level::Benign;
  }
  return Frame::takeAccepted(control);
}

// Enter or a double click on the list edits the row, as the button does.
Level ClassificationWindow::takeSelected(rt::ControlId control) {
  if (control == list_) editSelected();
  return Level::Benign;
}

std::function<void()> ClassificationWindow::childProcedure(int number) {
  if (number == kFieldForm) return form_;
  return {};
}

void ClassificationWindow::editSelected() {
  const int selected = window_.at(list_).list.selected;
  if (selected < 1 || static_cast<size_t>(selected) > GLO::QCL.size()) return;
  window_.update();
  GLO::QCLPOS = static_cast<size_t>(selected);
  GLO::QCLROW = GLO::QCL[static_cast<size_t>(selected - 1)];
  run(kFieldForm, classlib::request::kChange);
  GLO::QCLPOS = 0;
  // The list keeps ascending sort priorities; rows of equal priority keep their places.
  GLO::QCL.sort(&gxdata::QCL_Row::SORTPRIO);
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
  m.selected = count == 0 ? 0 : std::clamp(selected, 1, count);
  window_.display(list_);
}

}  // namespace pavrq::classification
