// RptRQIRES: the quantities requested in the open requisitions (state "1") of a range of
// numbers, one line per article, against the article's stock.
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

// The layout is built once, on the first call, and shared afterwards. The functions inside the
// detail items are only stored then; they read LOC() and the ART buffer each time they are called,
// so one layout serves every line.
const rt::report::ReportSpec& spec() {
  static const rt::report::ReportSpec s = [] {
    rt::report::ReportSpec r;
    r.name = "RptRQIRES";
    r.paper = rt::report::Paper::user(8500, 11000);
    r.at = {219, 1583, 8021, 8521};
    // The width comes from r.at, which must be set first. Positions repeat those of the detail
    // items below, such as 5300 and 1200 for the quantity, so a column moved in one place must be
    // moved in the other.
    r.header = reports::summaryHeader(r.at.width, {{5300, 1200, "Cantidad", "", Align::Right},
                                                   {0, 1500, "", "Artículo", Align::Left},
                                                   {5300, 1200, "", "Solicitada", Align::Right},
                                                   {1550, 3700, "", "Descripción", Align::Left}});
    r.detail.name = "detail";
    r.detail.height = 250;
    r.detail.items = {
        Item::field("?LOC:ARTICULO", 0, 20, 1500, 200,
                    [] { return rt::format(LOC().ARTICULO.view(), "@s16"); }),
        Item::field("?ART:DESCRIPCION", 1550, 20, 3700, 200,
                    [] { return std::string(rt::clip(gxdata::ART().DESCRIPCION.view())); }),
        Item::field(
            "?LOC:CANTIDAD", 5300, 20, 1200, 200,
            [] { return rt::format(LOC().CANTIDAD, "@n12.2"); }, Align::Right),
        Item::field(
            "?LOC:EXISTENCIA", 6600, 20, 1400, 200,
            [] { return rt::format(LOC().EXISTENCIA, "@n-14"); }, Align::Right),
    };
    r.footer = reports::summaryFooter(r.at.width);
    return r;
  }();
  return s;
}

// Gives one row per article, the article first and its summed quantity second: 5 in one
// requisition and 7 in another come out as 12. Both ends of the number range are included, so
// equal bounds select a single number. Requisitions without items add nothing, since the join
// finds no row for them.
std::string statement() {
  return " SELECT RQUI.ARTICULO,SUM(RQUI.Q_SOLICITADA) FROM RQU,RQUI  WHERE  RQU.CNSRQU   = "
         "RQUI.CNSRQU AND  RQU.COMPANIA = " +
         brix::FNSQLFMT(GLO::CIAUSR.view()) +
         " AND RQU.BODEGA = " + brix::FNSQLFMT(GLO::BODEGA.view()) +
         " AND RQU.ESTADO = " + brix::FNSQLFMT("1") +
         " AND RQU.NRO_RQU >= " + brix::FNSQLFMT(GLO::NRO_D.view()) +
         " AND RQU.NRO_RQU <= " + brix::FNSQLFMT(GLO::NRO_H.view()) +
         " GROUP BY RQUI.ARTICULO  ORDER BY RQUI.ARTICULO ";
}

const core::Declaration<reports::SummaryVars> kDecl{
    .identity = {.exportName = "PAVRQ:RPTRQIRES",
                 .procedureName = "pavrq:RptRQIRes",
                 .title = "",
                 .run = RptRQIRES},
};
const core::Registration kRegistered(kDecl);

}  // namespace

void RptRQIRES() {
  // The statement function is passed uncalled, so its text takes the company, warehouse and range
  // held in GLO at the moment it is called.
  reports::runSummary(kDecl, spec(), "RptRQIRES", statement, false);
}

}  // namespace pavrq
