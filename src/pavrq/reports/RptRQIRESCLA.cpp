// RptRQIRESCLA: the summary by article over the requisitions the classification filter
// (GLO:FILTRADO) keeps, with each article's group and the quantity still to order.
#include "brix/brix.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/reports/reports.h"
#include "pavrq/reports/summary.h"
#include "runtime/picture.h"

namespace pavrq {

namespace {

using reports::LOC;
using rt::report::Align;
using rt::report::Item;

// Built once, on the first call, and then shared by all later ones. The functions inside the
// fields hold no values: they read LOC, ART and GRA when they are called, so those buffers must
// hold the article's row before its line is printed.
const rt::report::ReportSpec& spec() {
  static const rt::report::ReportSpec s = [] {
    rt::report::ReportSpec r;
    r.name = "RptRQIRESCLA";
    r.paper = rt::report::Paper::letter();
    r.landscape = true;
    r.at = {219, 1583, 10260, 5354};
    // Each column repeats the x and width of its field in the detail list below, such as 7500 and
    // 1000 for the quantity to order, so a column is moved in both lists. A caption of two lines
    // is two entries at the same place, one for each line.
    r.header =
        reports::summaryHeader(r.at.width, {{4900, 1200, "Cantidad", "", Align::Right},
                                            {7500, 1000, "Cantidad", "", Align::Right},
                                            {6150, 1300, "Existencias", "", Align::Right},
                                            {0, 1500, "", "Artículo", Align::Left},
                                            {4900, 1200, "", "Solicitada", Align::Right},
                                            {7500, 1000, "", "a Pedir", Align::Right},
                                            {8600, 1660, "", "Grupo de Articulo", Align::Left},
                                            {1550, 3300, "", "Descripción", Align::Left}});
    r.detail.name = "detail";
    r.detail.height = 250;
    r.detail.items = {
        Item::field("?LOC:ARTICULO", 0, 20, 1500, 200,
                    [] { return rt::format(LOC().ARTICULO.view(), "@s16"); }),
        Item::field("?ART:DESCRIPCION", 1550, 20, 3300, 200,
                    [] { return std::string(rt::clip(gxdata::ART().DESCRIPCION.view())); }),
        Item::field(
            "?LOC:CANTIDAD", 4900, 20, 1200, 200,
            [] { return rt::format(LOC().CANTIDAD, "@n12.2"); }, Align::Right),
        Item::field(
            "?LOC:EXISTENCIA", 6150, 20, 1300, 200,
            [] { return rt::format(LOC().EXISTENCIA, "@n-14"); }, Align::Right),
        Item::field(
            "?LOC:DIFERENCIA", 7500, 20, 1000, 200,
            [] { return rt::format(LOC().DIFERENCIA, "@n10"); }, Align::Right),
        Item::field("?GRA:DESCRIPCION", 8600, 20, 1660, 200,
                    [] { return rt::format(gxdata::GRA().DESCRIPCION.view(), "@s40"); }),
    };
    r.footer = reports::summaryFooter(r.at.width);
    return r;
  }();
  return s;
}

// Gives one row for each article with its summed quantity. The joins are inner ones, so an article
// without a matching ART row, or whose group has no GRA row, drops out of the summary.
std::string statement() {
  std::string s =
      " SELECT RQUI.ARTICULO,SUM(RQUI.Q_SOLICITADA) FROM RQU,RQUI,ART,GRA  WHERE  RQU.CNSRQU = "
      "RQUI.CNSRQU AND  RQUI.ARTICULO = ART.ARTICULO AND  RQU.COMPANIA = ART.COMPANIA  AND  "
      "RQU.BODEGA = ART.BODEGA AND  ART.GRUPOART = GRA.GRUPOART AND  RQU.COMPANIA  = " +
      brix::FNSQLFMT(GLO::CIAUSR.view()) +
      " AND RQU.BODEGA = " + brix::FNSQLFMT(GLO::BODEGA.view()) +
      " AND RQU.ESTADO = " + brix::FNSQLFMT("1");
  // The filter is a condition of its own: an OR in it cannot reach past the company and
  // warehouse.
  const std::string filter(rt::clip(GLO::FILTRADO.view()));
  // A blank filter adds nothing, since an empty pair of brackets would not be valid SQL.
  if (!rt::upper(filter).empty()) s += " AND (" + filter + ")";
  // The filter still belongs to the WHERE clause, so the grouping has to follow it.
  return s + " GROUP BY RQUI.ARTICULO  ORDER BY RQUI.ARTICULO ";
}

const core::Declaration<reports::SummaryVars> kDecl{
    .identity = {.exportName = "PAVRQ:RPTRQIRESCLA",
                 .procedureName = "pavrq:RptRQIResCla",
                 .title = "",
                 .run = RptRQIRESCLA},
};
// Must stay below kDecl: objects of one source file are initialized in the order they are defined,
// and this one takes kDecl.
const core::Registration kRegistered(kDecl);

}  // namespace

void RptRQIRESCLA() {
  // The statement goes in as a function, so its text is built from the globals when runSummary
  // calls it, not here.
  reports::runSummary(kDecl, spec(), "RptRQIRESCLA", statement, true);
}

}  // namespace pavrq
