// RptRQURQUI: the requisitions of a number range printed with their items in the chosen state,
// each item's unit, optionally each item's assignments with the quotation, purchase order and
// receipt that followed, and a footer with the observations and the signature captions.
//
// The requisitions of the range are read first, then each one's items, into copies of their
// rows: the state tests and the follow-up read through the thread's buffers, so no statement of
// ours is open while they run.
#include <string>
#include <vector>

#include "brix/brix.h"
#include "classlib/report_manager.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/queries/requisition_state.h"
#include "pavrq/reports/report_output.h"
#include "pavrq/reports/report_windows.h"
#include "pavrq/reports/summary.h"
#include "runtime/date.h"
#include "runtime/picture.h"
#include "runtime/report/layout.h"

namespace pavrq {

namespace {

using classlib::Level;
using rt::report::Align;
using rt::report::Band;
using rt::report::Item;

constexpr const char* kProcedureName = "pavrq:RptRQURQUI";
constexpr const char* kReportName = "RptRQURQUI";

// The report's own values.
struct Locals {
  // Set by readBuyer for each item but printed only in the requisition header, which therefore
  // shows the buyer of the first item that passes the state tests.
  rt::Text<60> COMPRADOR;  // the buyer's names
  // Code and name joined by a dash, set by readUnit before each item line.
  rt::Text<80> UND;        // the item's unit
};
// The field functions capture nothing, so they reach the report's values through this call. The
// values outlive a run on the same thread and have to be set again before each print.
Locals& LOC() {
  static thread_local Locals l;
  return l;
}

std::string clipped(std::string_view s) {
  return std::string(rt::clip(s));
}

// Letter paper turned landscape, with the detail area and line height that the page-image list
// names ("#REPORT,AT(219,1583,10521,6406)...#DETAIL,AT(,,,198)"), which other programs of the
// application read. Columns of the item line in thousandths of an inch.
constexpr int kWidth = 10521;
// Each column ends before the next begins: 6600 plus a width of 700 is 7300, which leaves 100
// before the quantity, and the unit ends at 8600 + 1900 = 10500, inside the width of 10521.
constexpr int kItemX = 0, kArticleX = 500, kDescriptionX = 2200, kCostX = 6600, kQtyX = 7400,
              kUnitX = 8600;

// Only the page header and the item line belong to the specification. The other bands are built by
// the functions below and printed one by one from the report class, because they depend on the
// requisition and not on the page.
const rt::report::ReportSpec& reportSpec() {
  static const rt::report::ReportSpec s = [] {
    rt::report::ReportSpec r;
    r.name = kReportName;
    r.paper = rt::report::Paper::letter();
    r.landscape = true;
    r.at = {219, 1583, kWidth, 6406};
    // The widths here are the same as those of the detail fields below, so that each caption
    // stands over its values.
    r.header = reports::summaryHeader(kWidth,
                                      {{kItemX, 450, "Item", "", Align::Left},
                                       {kArticleX, 1600, "Artículo", "Código", Align::Left},
                                       {kDescriptionX, 4300, "Descripción", "", Align::Left},
                                       {kCostX, 700, "C.C.", "", Align::Left},
                                       {kQtyX, 1100, "Cantidad", "Solicitada", Align::Right},
                                       {kUnitX, 1900, "Unidad", "", Align::Left}},
                                      "Requisiciones | Solicitudes de Suministro",
                                      "Ref - Pavrq:RptRQURQUI");
    r.detail.name = "item";
    r.detail.height = 198;
    r.detail.items = {
        Item::field("?RQUI:ITEM_RQU", kItemX, 0, 450, 180,
                    [] { return clipped(gxdata::RQUI().ITEM_RQU.view()); }),
        Item::field("?RQUI:ARTICULO", kArticleX, 0, 1600, 180,
                    [] { return clipped(gxdata::RQUI().ARTICULO.view()); }),
        Item::field("?RQUI:DESCRIPCION", kDescriptionX, 0, 4300, 180,
                    [] { return clipped(gxdata::RQUI().DESCRIPCION.view()); }),
        Item::field("?RQUI:CCOSTO", kCostX, 0, 700, 180,
                    [] { return clipped(gxdata::RQUI().CCOSTO.view()); }),
        Item::field(
            "?RQUI:Q_SOLICITADA", kQtyX, 0, 1100, 180,
            [] { return rt::format(gxdata::RQUI().Q_SOLICITADA, "@n12.2"); }, Align::Right),
        Item::field("?LOC:UND", kUnitX, 0, 1900, 180,
                    [] { return rt::format(LOC().UND.view(), "@s23"); }),
    };
    r.font = {"Arial", 8, false};
    return r;
  }();
  return s;
}

// The fields are read when the band is printed. By then RQU must hold the requisition, RQUI its
// first printed item and LOC the buyer's names, which is why printRequisition reads the buyer
// before it prints this band.
Band requisitionHeader() {
  Band b;
  b.name = "requisition header";
  b.height = 560;
  b.items = {
      Item::line("?Line3", 0, 20, kWidth, 0),
      Item::string("?String10", 0, 60, 1500, 200, "Requisición Nro.").bold(),
      Item::field("?RQU:NRO_RQU", 1500, 60, 1600, 200,
                  [] { return clipped(gxdata::RQU().NRO_RQU.view()); })
          .bold(),
      Item::string("?String11", 4000, 60, 1300, 200, "Fecha  Emisión"),
      Item::field("?RQU:F_SOLICITUD", 5350, 60, 1000, 200,
                  [] { return rt::format(gxdata::RQU().F_SOLICITUD, "@d5."); }),
      Item::string("?String12", 7000, 60, 1400, 200, "Requerida Para"),
      Item::field("?RQU:F_REQUERIDA", 8450, 60, 1000, 200,
                  [] { return rt::format(gxdata::RQU().F_REQUERIDA, "@d5."); }),
      Item::string("?String13", 0, 300, 800, 200, "Usuario :"),
      Item::field("?RQU:USUARIO", 800, 300, 2400, 200,
                  [] { return clipped(gxdata::RQU().USUARIO.view()); }),
      Item::string("?String14", 4000, 300, 1000, 200, "Comprador :"),
      Item::field("?RQUI:COMPRADOR", 5050, 300, 1500, 200,
                  [] { return clipped(gxdata::RQUI().COMPRADOR.view()); }),
      Item::field("?LOC:COMPRADOR", 6600, 300, 3900, 200,
                  [] { return clipped(LOC().COMPRADOR.view()); }),
  };
  return b;
}

// Each centred caption spans its pair of columns: the one at 5250 with a width of 1650 ends at
// 6900, where the "Item" column beneath it (6400 + 500) ends too. The columns of assignmentLine
// use the same positions.
Band assignmentHeadings() {
  Band b;
  b.name = "assignment headings";
  b.height = 400;
  b.items = {
      Item::string("?String20", 500, 0, 1300, 180, "Asignaciones").bold(),
      Item::string("?String21", 500, 200, 4600, 180, "Proveedor"),
      Item::string("?String22", 5250, 0, 1650, 180, "Cotizacion", Align::Center),
      Item::string("?String23", 7000, 0, 1650, 180, "Orden de Compra", Align::Center),
      Item::string("?String24", 8750, 0, 1650, 180, "Recibo de Material", Align::Center),
      Item::string("?String25", 5250, 200, 1100, 180, "Nro"),
      Item::string("?String26", 6400, 200, 500, 180, "Item"),
      Item::string("?String27", 7000, 200, 1100, 180, "Nro"),
      Item::string("?String28", 8150, 200, 500, 180, "Item"),
      Item::string("?String29", 8750, 200, 1100, 180, "Nro"),
      Item::string("?String30", 9900, 200, 500, 180, "Item"),
  };
  return b;
}

// Draws on seven table buffers at once. printAssignments loads RQUZ, PRO and CTZ itself; the order
// and receipt columns show what OCP, OCPI, RMR and RMRI hold after followUp, so the band is
// printed only after that call.
Band assignmentLine() {
  Band b;
  b.name = "assignment";
  b.height = 200;
  b.items = {
      Item::field("?RQUZ:IDTERCERO", 500, 0, 1300, 180,
                  [] { return clipped(gxdata::RQUZ().IDTERCERO.view()); }),
      Item::field("?PRO:RAZONSOCIAL", 1850, 0, 3300, 180,
                  [] { return clipped(gxdata::PRO().RAZONSOCIAL.view()); }),
      Item::field("?CTZ:NRO_CTZ", 5250, 0, 1100, 180,
                  [] { return clipped(gxdata::CTZ().NRO_CTZ.view()); }),
      Item::field("?RQUZ:ITEM_CTZ", 6400, 0, 500, 180,
                  [] { return clipped(gxdata::RQUZ().ITEM_CTZ.view()); }),
      Item::field("?OCP:NRO_OC", 7000, 0, 1100, 180,
                  [] { return clipped(gxdata::OCP().NRO_OC.view()); }),
      Item::field("?OCPI:ITEM_OC", 8150, 0, 500, 180,
                  [] { return clipped(gxdata::OCPI().ITEM_OC.view()); }),
      Item::field("?RMR:RMR", 8750, 0, 1100, 180, [] { return clipped(gxdata::RMR().RMR.view()); }),
      Item::field("?RMRI:ITEM_RMR", 9900, 0, 500, 180,
                  [] { return clipped(gxdata::RMRI().ITEM_RMR.view()); }),
  };
  return b;
}

// Starts from the footer the summaries share and puts the observations in front of its items. The
// height set at the end replaces the shared one, to suit the longer band.
Band requisitionFooter() {
  Band b = reports::summaryFooter(kWidth);
  b.name = "requisition footer";
  b.items.insert(b.items.begin(),
                 {Item::string("?String40", 0, 60, 1300, 200, "Observaciones :"),
                  Item::field("?RQU:OBSERVACIONES", 1300, 60, kWidth - 1300, 200,
                              [] { return clipped(gxdata::RQU().OBSERVACIONES.view()); })});
  b.height = 760;
  return b;
}

const core::Declaration<reports::SummaryVars> kDecl{
    .identity = {.exportName = "PAVRQ:RPTRQURQUI",
                 .procedureName = kProcedureName,
                 .title = "",
                 .run = RptRQURQUI},
};
const core::Registration kRegistered(kDecl);

// The statement handed to the base class reads the logo's row of VSV, not the requisitions:
// printRecord reads and prints the whole range in one call. The RQU, RQUI and LOC buffers are the
// link between the reading methods and the bands, so the order of loading and printing matters
// throughout.
class RptRQURQUIReport : public core::Declared<classlib::ReportManager, reports::SummaryVars> {
 public:
  RptRQURQUIReport()
      : Declared(kDecl, reports::SummaryVars{}, gxdata::VSV(), reportSpec()),
        output_(kReportName),
        header_(requisitionHeader()),
        headings_(assignmentHeadings()),
        assignment_(assignmentLine()),
        footer_(requisitionFooter()),
        tests_([this](std::string_view statement, const db::Status& st) {
          // A statement refused inside the state tests is put to the user under the same rule as
          // the report's own, and the answer goes back to the tests; printRecord learns of it
          // through goingOn.
          return sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
        }) {
    // The progress window's own controls: only its Cancel can be restricted.
    setControls({"?Progress:Cancel"});
  }

  reports::ReportOutput& output() { return output_; }
  // False when the output was refused in setup, in which case there is nothing to deliver.
  bool opened() const { return opened_; }

  Level setup() override {
    // Comes first because apply uses the run folder and the output settings that open leaves
    // behind.
    if (!output_.open()) return Level::Fatal;
    opened_ = true;
    output_.apply(*this);
    // open stamps both values before the output is chosen; setting them again here makes them the
    // date and time after that choice.
    GLO::FECHA = rt::today();
    GLO::HORA = rt::clockNow();
    setStatement(reports::logoRowsStatement());
    return Level::Benign;
  }

  // Ends with Benign both when the range is done and when printing was cancelled; the caller tells
  // the two apart with cancelled(). Fatal means that the user ended the application at a refused
  // statement.
  Level printRecord() override {
    // Four characters are kept, then clipped and put in capitals, so "unc" becomes "UNC" and
    // selects the commercial unit in readUnit. A value such as "uncial" is cut to "UNCI", does not
    // match and gives the warehouse unit.
    unitChoice_ = rt::upper(rt::clip(
        brix::LEERVSV("RQUI:Imp_Unidad", 0, "Imprimir Unidad Ccial ó Bodega", "Alfanumerica", "UNI")
            .substr(0, 4)));
    // Read once for the run, so that each item is tested against the same state.
    word_ = queries::chosenStateWord();
    // Both ends of the range are included, so equal numbers print a single requisition. The
    // numbers are text and are compared as text: "10" comes before "9", but "09" comes before
    // "10".
    const std::string statement =
        "SELECT * FROM RQU WHERE RQU.COMPANIA = " + brix::FNSQLFMT(GLO::CIAUSR.clipped()) +
        " AND RQU.BODEGA = " + brix::FNSQLFMT(GLO::BODEGA.clipped()) +
        " AND RQU.NRO_RQU >= " + brix::FNSQLFMT(GLO::NRO_D.clipped()) +
        " AND RQU.NRO_RQU <= " + brix::FNSQLFMT(GLO::NRO_H.clipped()) + " ORDER BY RQU.NRO_RQU";
    std::vector<gxdata::RQU_Record> requisitions;
    if (!readAll<gxdata::RQU_Table>(statement, requisitions)) return Level::Fatal;
    for (const gxdata::RQU_Record& r : requisitions) {
      // The bands and the state tests read the shared buffer, not the copy, so the row has to be
      // put there before anything else is done with it.
      gxdata::RQU().record() = r;
      if (!printRequisition()) return Level::Benign;  // cancelled
      // The tests can be stopped by the user at a refused statement without printRequisition
      // returning false, so this is asked after each requisition.
      if (!tests_.goingOn()) return Level::Fatal;
    }
    return Level::Benign;
  }

 private:
  // Reads every row of a statement into copies; false when the user ended the application at
  // the refused statement (going on, it counts as one without rows).
  template <class TableT, class Record>
  bool readAll(const std::string& statement, std::vector<Record>& rows) {
    // The table lives only as long as this call, so its statement is finished before the caller
    // starts work on the copies.
    TableT t;
    if (const db::Status st = t.sql(statement); !st.ok())
      return sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
    while (t.next().ok()) rows.push_back(t.record());
    return true;
  }

  // One requisition's block; false when the run was cancelled.
  bool printRequisition() {
    auto& RQU = gxdata::RQU();
    auto& RQUI = gxdata::RQUI();
    LOC().UND = "";
    std::vector<gxdata::RQUI_Record> items;
    if (!readAll<gxdata::RQUI_Table>(
            "SELECT * FROM RQUI WHERE RQUI.CNSRQU = " + brix::FNSQLFMT(RQU.CNSRQU.clipped()) +
                " ORDER BY RQUI.CNSRQU, RQUI.ITEM_RQU",
            items))
      return false;
    // The header waits for the first item that passes the tests. A requisition with no such item
    // leaves no header, no footer and no page break.
    bool started = false;
    for (const gxdata::RQUI_Record& i : items) {
      RQUI.record() = i;
      if (queries::filters(word_)) {
        // This test looks at the requisition and not at the item, so one failure settles it for
        // all the items. Returning true skips to the next requisition; false would end the run.
        if (!queries::StateTests::headerInState(word_, RQU.ESTADO.view())) return true;
        // Only this item is left out; the ones after it are still tested.
        if (tests_.itemState(word_).excluded) continue;
        RQUI.record() = i;  // the test leaves the buffers as it read them
      }
      // Both reads take their keys from RQUI's buffer, so they come after it is restored. They
      // come before the header as well, because the buyer is printed there.
      readBuyer();
      readUnit();
      if (!started) {
        if (!print(header_)) return false;
        started = true;
      }
      // Without a band as argument this prints the item line of the specification.
      if (!print()) return false;
      // The user's option is tested first, so with it off the assignments are not even read.
      if (GLO::IMPRIMEDET != 0 && !printAssignments()) return false;
      RQUI.record() = i;
    }
    if (started) {
      // The footer belongs to a printed header, and the page break follows it so that the
      // observations stay on the page of their requisition.
      if (!print(footer_)) return false;
      if (GLO::SALTO != 0) breakPage();
    }
    return true;
  }

  // The buyer's names, the later field first.
  void readBuyer() {
    auto& FUN = gxdata::FUN();
    FUN.clear();
    FUN.IDFUNCIONARIO = gxdata::RQUI().COMPRADOR;
    // A buyer who is not found leaves the record empty, so the header shows blanks in place of the
    // names while the code from RQUI is still printed beside them.
    if (!FUN.get(FUN.FUNLLAVE).ok()) FUN.clear();
    std::string names = clipped(FUN.NOMBRES.view());
    const std::string surnames = clipped(FUN.APELLIDOS.view());
    LOC().COMPRADOR = names + " " + surnames;
  }

  // The item's unit: the warehouse unit of its commercial unit, or (choice "UNC") the
  // commercial unit itself; blank without a commercial unit row. A commercial unit of several
  // base units takes the first base unit in key order.
  void readUnit() {
    // Emptied first because the early returns below leave it as it is: without this, an item with
    // no unit row would print the unit of the item before it.
    LOC().UND = "";
    gxdata::UNC_Table UNC;
    const std::string statement =
        "SELECT * FROM UNC WHERE UNC.COMPANIA = " + brix::FNSQLFMT(GLO::CIAUSR.clipped()) +
        " AND UNC.BODEGA = " + brix::FNSQLFMT(GLO::BODEGA.clipped()) +
        " AND UNC.UNDCIAL = " + brix::FNSQLFMT(gxdata::RQUI().UNDCIAL.clipped()) +
        " ORDER BY UNC.UNIDAD";  // the first in key order, the same on every database
    if (const db::Status st = UNC.sql(statement); !st.ok()) {
      sqlFailed(statement, st, core::SqlRule::ClipboardCopy);
      return;
    }
    if (!UNC.next().ok()) return;
    while (UNC.next().ok()) {
    }
    auto& UNI = gxdata::UNI();
    // The name of the warehouse unit lies in another table, under company, warehouse and unit.
    // When that row is missing the name is blank but the code stays: unit "KG" then prints as
    // "KG-".
    UNI.clear();
    UNI.COMPANIA = UNC.COMPANIA;
    UNI.BODEGA = UNC.BODEGA;
    UNI.UNIDAD = UNC.UNIDAD;
    if (!UNI.get(UNI.UNILLAVE).ok()) UNI.clear();
    if (unitChoice_ == "UNC")
      LOC().UND = clipped(UNC.UNDCIAL.view()) + "-" + clipped(UNC.DESCRIPCION.view());
    else
      LOC().UND = clipped(UNC.UNIDAD.view()) + "-" + clipped(UNI.NOMBRE.view());
  }

  // Each assignment of the item in RQUI's buffer with its headings; false when cancelled.
  bool printAssignments() {
    const auto& RQUI = gxdata::RQUI();
    std::vector<gxdata::RQUZ_Record> assignments;
    // An assignment has to match the requisition, the item number and the article. The values are
    // taken from RQUI's buffer here, before followUp can read through the buffers.
    if (!readAll<gxdata::RQUZ_Table>(
            "SELECT * FROM RQUZ WHERE RQUZ.CNSRQU = " + brix::FNSQLFMT(RQUI.CNSRQU.clipped()) +
                " AND RQUZ.ITEM_RQU = " + brix::FNSQLFMT(RQUI.ITEM_RQU.clipped()) +
                " AND RQUZ.ARTICULO = " + brix::FNSQLFMT(RQUI.ARTICULO.clipped()) +
                " ORDER BY RQUZ.CNSRQU, RQUZ.IDTERCERO",
            assignments))
      return false;
    for (const gxdata::RQUZ_Record& a : assignments) {
      auto& RQUZ = gxdata::RQUZ();
      RQUZ.record() = a;
      auto& PRO = gxdata::PRO();
      PRO.clear();
      PRO.IDTERCERO = a.IDTERCERO;
      // Cleared when not found, so that the line does not show the supplier of the assignment
      // before.
      if (!PRO.get(PRO.PROLLAVE).ok()) PRO.clear();
      auto& CTZ = gxdata::CTZ();
      CTZ.clear();
      CTZ.CNSCTZ = a.CNSCTZ;
      // An assignment without a quotation is not looked up at all; the cleared record leaves its
      // quotation number blank on the line.
      if (a.CNSCTZ.blank() || !CTZ.get(CTZ.CTZLLAVE0).ok()) CTZ.clear();
      // Has to come before the line is printed, since the order and receipt columns depend on it.
      tests_.followUp(queries::FollowUpForm::ToReceipt);
      // The follow-up reads through the shared buffers, so the assignment is put back for the
      // fields of the line that come from RQUZ.
      RQUZ.record() = a;
      // The headings are repeated above each assignment. A cancel at the headings also skips the
      // line, as the second print is then not called.
      if (!print(headings_) || !print(assignment_)) return false;
    }
    return true;
  }

  reports::ReportOutput output_;
  Band header_, headings_, assignment_, footer_;
  queries::StateTests tests_;
  // None until printRecord reads the user's choice.
  queries::StateWord word_ = queries::StateWord::None;
  // In capitals and at most four characters long; readUnit compares it with "UNC".
  std::string unitChoice_;
  bool opened_ = false;
};

}  // namespace

// The report object has to live until deliver returns: its output removes the run folder when it
// is destroyed, and the preview still needs the pages.
void RptRQURQUI() {
  RptRQURQUIReport report;
  const uint8_t response = report.runProcedure();
  // Delivery also follows a cancelled run, so that the work file is closed and the pages already
  // made can be packaged; the preview is left to runs that completed without a cancel.
  if (report.opened())
    report.output().deliver(report,
                            response == classlib::response::kCompleted && !report.cancelled());
}

}  // namespace pavrq
