// The summaries of requested quantities by article: the printing both share (the grouped
// query into WDUM, the article, its group, its stock and the line), and the page header and
// footer they share. Each report gives its query, its detail line and its headings.
#pragma once

#include <string>
#include <vector>

#include "pavrq/core/procedure.h"
#include "runtime/report/layout.h"
#include "runtime/text.h"

namespace pavrq::reports {

// One printed line.
struct SummaryLine {
  rt::Text<20> ARTICULO;
  double CANTIDAD = 0;  // fractional quantities are kept; the column shows two decimals
  double EXISTENCIA = 0;
  double DIFERENCIA = 0;
};

SummaryLine& LOC();

// A page header over `width` with the title, the report reference and two heading lines,
// each heading at its column; the page footer with the three signature lines. The summaries
// give their own title and reference; the requisition printout gives its own.
struct Heading {
  int x, width;
  const char* upper;
  const char* lower;
  rt::report::Align align;
};
inline constexpr const char* kSummaryTitle = "Requisiciones | Solicitudes Resumidas de Suministro";
inline constexpr const char* kSummaryReference = "Ref - Pavrq:RptRQURes";
rt::report::Band summaryHeader(int width, const std::vector<Heading>& headings,
                               const char* title = kSummaryTitle,
                               const char* reference = kSummaryReference);
rt::report::Band summaryFooter(int width);

// A summary's procedure has no variables of its own beyond LOC().
struct SummaryVars {};

// Runs a summary: `statement` builds the grouped query when printing starts.
void runSummary(const core::Declaration<SummaryVars>& decl, const rt::report::ReportSpec& spec,
                const char* reportName, std::string (*statement)(), bool classified);

}  // namespace pavrq::reports
