// winclaRQUZ: the classification fields that can limit a quotation run ("Seleccion de Campos de
// Clasificacion"). It lists GLO:QCL (the seven assignment fields when the list is empty), lets
// the user give a field a priority and a range through FrmQCLRQUZ, and answers completed on
// "Aceptar" with the criteria left in GLO:QCL, cancelled on "Cancelar".
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "pavrq/core/frame.h"
#include "pavrq/quotations/quotation_criteria.h"
#include "pavrq/quotations/quotations.h"
#include "runtime/picture.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq {

namespace {

constexpr const char* kProcedureName = "pavrq:winclaRQUZ";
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

class WinclaRQUZWindow : public core::Frame<classlib::WindowManager> {
 public:
  WinclaRQUZWindow() : Frame(kProcedureName, kTitle) {
    const rt::ControlId sheet = window_.add(rt::Control::sheet(kSheet));
    const rt::ControlId tab =
        window_.add(rt::Control::tab(kTab, "Indicar Forma de Clasificacion"), sheet);
    list_ =
        window_.add(rt::Control::listBox(
                        kList, {rt::column("Prioridad", "@n3", 9, "QCL:CNS", rt::Justify::Right),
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

  Level setup() override {
    if (GLO::QCL.empty())
      for (gxdata::QCL_Row& r : quotations::assignmentCriteria()) GLO::QCL.add(r);
    fill(1);
    return Frame::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == edit_) {
      editSelected();
      return Level::Benign;
    }
    if (control == accept_) {
      window_.update();
      GLO::FILTRADO = "";
      GLO::ORDEN = "";
      bool any = false;
      for (const gxdata::QCL_Row& r : GLO::QCL)
        if (r.CNS > 0) {
          any = true;
          break;
        }
      if (!any) rt::message(kNoCriteria, "", rt::Icon::Exclamation);
      GLO::FILTRADO = "";
      GLO::ORDEN = "";
      close(classlib::response::kCompleted);
      return Level::Benign;
    }
    return Frame::takeAccepted(control);
  }

  // Enter or a double click on the list edits the row, as the button does.
  Level takeSelected(rt::ControlId control) override {
    if (control == list_) editSelected();
    return Level::Benign;
  }

  std::function<void()> childProcedure(int number) override {
    if (number == kFieldForm) return FrmQCLRQUZ;
    return {};
  }

 private:
  void editSelected() {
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

  void fill(int selected) {
    rt::ListModel& m = window_.at(list_).list;
    m.rows.clear();
    int64_t id = 0;
    for (const gxdata::QCL_Row& r : GLO::QCL)
      m.rows.push_back({{rt::format(static_cast<int64_t>(r.CNS), "@n3"), r.CLASIFICA.str(),
                         r.DESDE.str(), r.HASTA.str(), r.CAMPO.str()},
                        ++id});
    m.selected = m.rows.empty() ? 0 : std::min<int>(std::max(selected, 1), m.rows.size());
    window_.display(list_);
  }

  rt::ControlId list_ = rt::kNoControl, edit_ = rt::kNoControl, accept_ = rt::kNoControl;
};

}  // namespace

void winclaRQUZ() {
  WinclaRQUZWindow w;
  w.runProcedure();
}

}  // namespace pavrq
