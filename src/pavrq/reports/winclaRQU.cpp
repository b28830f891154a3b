// winclaRQU: the classification fields of the classified summary ("Seleccion de Campos de
// Clasificacion"): requisition number, article, request date and article group. "Aceptar"
// turns the fields with a priority into the conditions of GLO:FILTRADO and runs the summary.
//
// The queue is shared with the quotation criteria: a queue that holds their rows (or any row
// that is not one of the four) starts again from the four, so the two sets never mix.
#include <algorithm>

#include "brix/brix.h"
#include "gxdata/globals.h"
#include "gxdata/request.h"
#include "pavrq/classification/classification_window.h"
#include "pavrq/core/exports.h"
#include "pavrq/reports/report_windows.h"
#include "pavrq/reports/summary_filter.h"

namespace pavrq {

namespace {

const core::Declaration<classification::ListVars> kDecl =
    classification::listDeclaration({.exportName = "PAVRQ:WINCLARQU",
                                     .procedureName = "pavrq:winclaRQU",
                                     .title = "Seleccion de Campos de Clasificacion",
                                     .run = winclaRQU},
                                    FrmQCLRQU);
const core::Registration kRegistered(kDecl);

class WinclaRQUWindow : public classification::ClassificationWindow {
 public:
  WinclaRQUWindow() : ClassificationWindow(kDecl, reports::summaryFields()) {
    datePicture_ = brix::LEERVSV("Sys:FormatFecha", 0, "Formato Fecha Mssql=@D12 Oracle=@D10",
                                 "Alfanumerica", "@D12");
  }

 protected:
  bool needsDefaults() const override {
    const auto& own = defaults();
    return GLO::QCL.empty() || std::any_of(GLO::QCL.begin(), GLO::QCL.end(), [&](const auto& r) {
             return std::none_of(own.begin(), own.end(),
                                 [&](const auto& d) { return d.CLASIFICA == r.CLASIFICA; });
           });
  }

  void accepted() override {
    GLO::FILTRADO = reports::summaryFilter(GLO::QCL, datePicture_);
    core::runExport("PAVRQ:RPTRQIRESCLA", gxdata::kNoRequest);
  }

 private:
  std::string datePicture_;
};

}  // namespace

void winclaRQU() {
  WinclaRQUWindow w;
  w.runProcedure();
}

}  // namespace pavrq
