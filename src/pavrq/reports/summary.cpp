/*
 * Prints articles with their requested quantity, stock and shortfall, inside a page header and
 * footer built here. runSummary() drives one SummaryReport: setup() opens the output and sets the
 * logo query as driving rows, then printRecord() runs the report's own query through WDUM and
 * prints a line for each row it reads. Values reach the line through LOC(), one buffer per thread.
 * Pages are delivered last, and only if the output was opened.
 */
#include "pavrq/reports/summary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "brix/brix.h"
#include "classlib/report_manager.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "pavrq/core/declared_frame.h"
#include "pavrq/reports/report_output.h"
#include "runtime/date.h"
#include "runtime/picture.h"

namespace pavrq::reports {

using classlib::Level;
using rt::report::Align;
using rt::report::Band;
using rt::report::Item;

SummaryLine& LOC() {
  static thread_local SummaryLine line;
  return line;
}

Band summaryHeader(int width, const std::vector<Heading>& headings, const char* title,
                   const char* reference) {
  Band b;
  b.name = "page header";
  b.height = 1364;
  b.items = {
      Item::field("?GLO:EMPRESA", 0, 0, 5500, 220,
                  [] { return std::string(rt::clip(GLO::EMPRESA.view())); })
          .bold()
          .size(10),
      Item::pageNumber("?PageCount", width - 1500, 0, 1500, 200, "Pagina ", Align::Right),
      Item::string("?String1", 0, 250, 5000, 200, "Sistema de Compras e Inventarios"),
      Item::image("?Image1", width - 1500, 250, 1500, 500, [] { return logoFile(); }),
      Item::string("?String2", 0, 500, width, 260, title, Align::Center).bold().size(11),
      Item::string("?String3", 0, 760, 600, 200, "Fecha :"),
      Item::field("?GLO:FECHA", 650, 760, 1200, 200, [] { return rt::format(GLO::FECHA, "@d6"); }),
      Item::string("?String4", width - 2600, 760, 2600, 200, reference, Align::Right),
      Item::field("?GLO:USUARIO", 0, 920, 3000, 200,
                  [] { return std::string(rt::clip(GLO::USUARIO.view())); }),
      Item::string("?String5", width - 2600, 920, 1200, 200, "Hora :", Align::Right),
      Item::field(
          "?GLO:HORA", width - 1300, 920, 1300, 200, [] { return rt::format(GLO::HORA, "@t4"); },
          Align::Right),
      Item::line("?Line1", 0, 1100, width, 0),
      Item::line("?Line2", 0, 1360, width, 0),
  };
  // One counter numbers both heading lines, so control names stay unique; an empty text takes no
  // number. Headings "A"/"B" and ""/"C" give ?Heading1 to ?Heading3. Neither pointer may be null.
  int n = 0;
  for (const Heading& h : headings) {
    if (*h.upper)
      b.items.push_back(
          Item::string("?Heading" + std::to_string(++n), h.x, 1110, h.width, 150, h.upper, h.align)
              .bold());
    if (*h.lower)
      b.items.push_back(
          Item::string("?Heading" + std::to_string(++n), h.x, 1230, h.width, 150, h.lower, h.align)
              .bold());
  }
  return b;
}

Band summaryFooter(int width) {
  Band b;
  b.name = "page footer";
  b.height = 700;
  const char* captions[] = {"Responsable del Pedido", "Almacenista", "Dirección Comercial"};
  const int w = width / 3 - 300;
  for (int i = 0; i < 3; ++i) {
    const int x = i * (width / 3) + 150;
    b.items.push_back(Item::line("?LineSign" + std::to_string(i + 1), x, 430, w, 0));
    b.items.push_back(Item::string("?StringSign" + std::to_string(i + 1), x, 460, w, 200,
                                   captions[i], Align::Center));
  }
  return b;
}

namespace {

class SummaryReport : public core::Declared<classlib::ReportManager, SummaryVars> {
 public:
  SummaryReport(const core::Declaration<SummaryVars>& decl, const rt::report::ReportSpec& spec,
                const char* reportName, std::string (*statement)(), bool classified)
      : Declared(decl, SummaryVars{}, gxdata::VSV(), spec),
        output_(reportName),
        statement_(statement),
        classified_(classified) {
    // The progress window's own controls: only its Cancel can be restricted.
    setControls({"?Progress:Cancel"});
  }

  ReportOutput& output() { return output_; }
  bool opened() const { return opened_; }

  Level setup() override {
    // Leaves opened_ false, which keeps runSummary() from delivering pages.
    if (!output_.open()) return Level::Fatal;
    opened_ = true;
    output_.apply(*this);
    setStatement(logoRowsStatement());
    return Level::Benign;
  }

  // Called for a driving row, not for an article: the whole article list is printed within one
  // call.
  Level printRecord() override {
    (void)brix::LEERVSV("RQUI:Imp_Unidad", 0, "Imprimir Unidad Ccial ó Bodega", "Alfanumerica",
                        "UNI");
    auto& WDUM = gxdata::WDUM();
    const std::string statement = statement_();
    if (const db::Status st = WDUM.sql(statement); !st.ok()) {
      return sqlFailed(statement, st, core::SqlRule::ClipboardCopy) ? Level::Benign : Level::Fatal;
    }
    // Taken once before the loop, so a run that passes midnight at a month's end still reads the
    // stock of one month for every article.
    const rt::Date today = rt::today();
    char year[8], month[4];
    std::snprintf(year, sizeof year, "%04d", rt::yearOf(today));
    std::snprintf(month, sizeof month, "%02d", rt::monthOf(today));
    auto& ART = gxdata::ART();
    auto& GRA = gxdata::GRA();
    SummaryLine& L = LOC();
    for (;;) {
      const db::Status st = WDUM.next();
      if (st.code() == db::Code::EndOfData) break;
      if (!st.ok()) return takeReadError(st);
      L.ARTICULO = rt::clip(WDUM.CAMPO1.view());
      // The quantity arrives as text; a blank one counts as 0.
      L.CANTIDAD = std::strtod(std::string(rt::clip(WDUM.CAMPO2.view())).c_str(), nullptr);
      ART.clear();
      ART.COMPANIA = GLO::CIAUSR.view();
      ART.BODEGA = GLO::BODEGA.view();
      ART.ARTICULO = L.ARTICULO.view();
      // An article that cannot be read still gets its line: the buffer is emptied and its key put
      // back, so no other fields of an earlier article show.
      if (!ART.get(ART.ARTLLAVE).ok()) {
        ART.clear();
        ART.COMPANIA = GLO::CIAUSR.view();
        ART.BODEGA = GLO::BODEGA.view();
        ART.ARTICULO = L.ARTICULO.view();
      }
      if (classified_) {
        GRA.clear();
        GRA.GRUPOART = ART.GRUPOART.view();
        if (!GRA.get(GRA.GRALLAVE).ok()) GRA.clear();
      }
      gxdata::PCTO_Group& PCTO = GLO::PCTO;
      // GLO:PCTO is shared, and the requisition browse leaves an item's dimensions in it; without
      // this they would go into the stock query.
      PCTO.clear();
      L.EXISTENCIA =
          std::trunc(brixal::VEREXIST(GLO::BODEGA.view(), L.ARTICULO.view(), year, month, PCTO));
      // Only the stock was cut to whole units: 10.5 requested with 7.9 in stock gives 10.5 - 7 =
      // 3.5. Ample stock gives 0, and a stock of -2 raises 10 requested to 12.
      L.DIFERENCIA = std::max(0.0, L.CANTIDAD - L.EXISTENCIA);
      if (!print()) break;
    }
    return Level::Benign;
  }

 private:
  ReportOutput output_;
  std::string (*statement_)();
  bool classified_;
  bool opened_ = false;
};

}  // namespace

void runSummary(const core::Declaration<SummaryVars>& decl, const rt::report::ReportSpec& spec,
                const char* reportName, std::string (*statement)(), bool classified) {
  SummaryReport report(decl, spec, reportName, statement, classified);
  const uint8_t response = report.runProcedure();
  // A cancelled or failed run is delivered too once the output was opened, since deliver() also
  // closes the work file; the flag passed tells it whether the report completed.
  if (report.opened())
    report.output().deliver(report,
                            response == classlib::response::kCompleted && !report.cancelled());
}

}  // namespace pavrq::reports
