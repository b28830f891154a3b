// WinGenCTZ: quotation generation ("Generación de Cotizaciones"). The pending assignments of the
// user's company and warehouse, optionally limited by classification criteria, become one
// quotation per buyer, supplier, route, supply group and requisition type, with an item per
// assignment, in one transaction over RQUZ, CTZ and CTZI; every assignment is then linked to
// its quotation item. "Vista previa" shows the quotations a run would make, writing nothing.
//
// The run reads the pending rows with one statement (the filter, the order and the criteria of
// the window come down to SQL; see quotation_criteria.cpp). Two runs at once: the second waits
// at most the transaction's second for the first; if the first is still running it is told so
// and writes nothing, otherwise it finds what the first left pending (nothing, usually).
#include <string>

#include "classlib/window_manager.h"
#include "db/transaction.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/quotations/assignment_groups.h"
#include "pavrq/quotations/quotation_criteria.h"
#include "pavrq/quotations/quotation_preview.h"
#include "pavrq/quotations/quotation_writer.h"
#include "pavrq/quotations/quotations.h"
#include "runtime/window/control.h"
#include "runtime/window/display.h"

namespace pavrq {

namespace {

constexpr const char* kProcedureName = "pavrq:WinGenCTZ";
constexpr const char* kTitle = "Generación de Cotizaciones";

constexpr const char* kUseCriteria = "?LOC:CRITERIOS";
constexpr const char* kProgress = "?GLO:TREG";
constexpr const char* kAccept = "?Button2";
constexpr const char* kPreview = "?Preview";
constexpr const char* kClose = "?Close";

constexpr const char* kNotContinued = "Proceso no Continuado ";
constexpr const char* kNotContinuedCaption = "Cancelado en Clasificacion";
constexpr const char* kNoneGenerated = "No generadas cotizaciones ";
constexpr const char* kNoneGeneratedCaption = "Revise Adjudicación";
constexpr const char* kGenerated = "Cotizaciones Generadas";
constexpr const char* kGeneratedCaption = "Proceso Satisfactorio";
constexpr const char* kBusy =
    "No se pudo iniciar la generación: otro usuario está generando cotizaciones o usando las "
    "asignaciones. Nada se generó; intente de nuevo en un momento.";
constexpr const char* kNotCommitted =
    "No se pudieron guardar las cotizaciones generadas; nada se generó.";

// Child 1: the classification fields.
constexpr int kCriteria = 1;

using classlib::Level;

struct Vars {
  uint8_t& useCriteria;
};
using Kind = core::SpecKind;

// The window's own value: whether the run takes the classification criteria.
uint8_t& useCriteria() {
  static thread_local uint8_t ticked = 0;
  return ticked;
}

const core::Declaration<Vars> kDecl{
    .identity = {.exportName = "PAVRQ:WINGENCTZ",
                 .procedureName = kProcedureName,
                 .title = kTitle,
                 .run = WinGenCTZ},
    .controls =
        {
            {Kind::Check, kUseCriteria, "Utiliza Criterios ?", "",
             "Limita la generación con campos de clasificación", "",
             [](Vars& v) { return rt::Binding::of(v.useCriteria); }},
            {Kind::Progress, kProgress, "", "", "", "",
             [](Vars&) { return rt::Binding::of(GLO::TREG); }},
            {Kind::Button, kAccept, "Aceptar", "", "", "", {}, core::kRestricted},
            {Kind::Button,
             kPreview,
             "Vista previa",
             "",
             "Muestra las cotizaciones que se generarían, sin grabar nada",
             "",
             {}},
            {Kind::Button, kClose, "Salir", "", "", "", {}, core::kRestricted},
        },
    .children = {{kCriteria, winclaRQUZ}},
};
const core::Registration kRegistered(kDecl);

class WinGenCTZWindow : public core::Declared<classlib::WindowManager, Vars> {
 public:
  WinGenCTZWindow() : Declared(kDecl, Vars{useCriteria()}), useCriteria_(useCriteria()) {
    useCriteria_ = 0;
    useCriteriaId_ = checkedId(window_, kUseCriteria);
    acceptId_ = checkedId(window_, kAccept);
    previewId_ = checkedId(window_, kPreview);
    setCancelControl(checkedId(window_, kClose));
  }

  Level setup() override {
    GLO::QCL.clear();
    GLO::TREG = 0;
    return Declared::setup();
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == useCriteriaId_) {
      if (useCriteria_ == 1 &&
          run(kCriteria, classlib::request::kNone) != classlib::response::kCompleted) {
        GLO::QCL.clear();
        rt::message(kNotContinued, kNotContinuedCaption, rt::Icon::Exclamation);
        useCriteria_ = 0;
        window_.display(useCriteriaId_);
        window_.select(useCriteriaId_);
      }
      return Level::Benign;
    }
    if (control == acceptId_) {
      window_.update();
      generate(selection());
      close(classlib::response::kCompleted);
      return Level::Benign;
    }
    if (control == previewId_) {
      window_.update();
      quotations::showPreview(quotations::planQuotations(selection(), errorObject()));
      return Level::Benign;
    }
    return Declared::takeAccepted(control);
  }

 private:
  quotations::Selection selection() {
    quotations::Selection s =
        quotations::buildSelection(GLO::QCL, GLO::CIAUSR.clipped(), GLO::BODEGA.clipped());
    GLO::ORDEN = s.order;
    GLO::FILTRADO = s.filter;
    GLO::RPMTO = s.grouping;
    return s;
  }

  void showProgress(int percent) {
    if (percent == GLO::TREG) return;
    GLO::TREG = percent;
    window_.display();
    rt::display().refresh(window_);
  }

  void generate(const quotations::Selection& s) {
    auto& RQUZ = gxdata::RQUZ();
    db::Transaction tx({&RQUZ, &gxdata::CTZ(), &gxdata::CTZI()}, 1000);
    if (!tx.active()) {
      rt::message(kBusy, kTitle, rt::Icon::Exclamation);
      return;
    }
    GLO::TREG = 0;
    quotations::QuotationWriter writer;
    quotations::cutQuotations(s, writer, errorObject(), [this](int p) { showProgress(p); });
    // Nothing pending is told, and the run still ends as a clean one: committed (nothing was
    // written) and followed by the closing message, as every run that did not fail.
    if (writer.itemsWritten() == 0)
      rt::message(kNoneGenerated, kNoneGeneratedCaption, rt::Icon::Hand);
    else
      writer.linkAssignments();
    if (writer.failed()) {
      tx.rollback();
      return;
    }
    if (const db::Status st = tx.commit(); !st.ok()) {
      rt::message(std::string(kNotCommitted) + "|" + st.text(), kTitle, rt::Icon::Hand);
      return;
    }
    rt::message(kGenerated, kGeneratedCaption, rt::Icon::Exclamation);
  }

  uint8_t& useCriteria_;
  rt::ControlId useCriteriaId_ = rt::kNoControl, acceptId_ = rt::kNoControl,
                previewId_ = rt::kNoControl;
};

}  // namespace

void WinGenCTZ() {
  WinGenCTZWindow w;
  w.runProcedure();
}

}  // namespace pavrq
