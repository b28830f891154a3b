#include "pavrq/reports/summary_filter.h"

#include "brix/brix.h"
#include "pavrq/classification/classification_window.h"
#include "pavrq/classification/sql_column.h"
#include "runtime/picture.h"
#include "runtime/text.h"

namespace pavrq::reports {

namespace {

constexpr const char* kRequestDate = "Fecha Solicitud";

// A date bound (a day number) in the date picture; a bound that is no number stays as typed.
std::string dateLiteral(std::string_view bound, std::string_view picture) {
  const std::string b(rt::clip(bound));
  try {
    size_t used = 0;
    const long day = std::stol(b, &used);
    if (used == b.size()) return brix::FNSQLFMT(rt::format(static_cast<int64_t>(day), picture));
  } catch (...) {
  }
  return brix::FNSQLFMT(b);
}

}  // namespace

std::vector<gxdata::QCL_Row> summaryFields() {
  using classification::field;
  return {field("NroRequisicion", "RQU.NRO_RQU"), field("Articulos", "RQUI.ARTICULO"),
          field(kRequestDate, "RQU.F_SOLICITUD"), field("Grupo Articulo", "ART.GRUPOART")};
}

std::string summaryFilter(const rt::Queue<gxdata::QCL_Row>& fields, std::string_view datePicture) {
  std::string filter;
  for (const gxdata::QCL_Row& r : fields) {
    if (r.CNS <= 0) continue;
    // The column is the only part of a condition that is not a literal: a text that is no
    // column of the summary's tables limits nothing.
    const std::string column = classification::sqlColumn(r.CAMPO.view(), {"RQU", "RQUI", "ART"});
    if (column.empty()) continue;
    const bool date = r.CLASIFICA.clipped() == kRequestDate;
    const std::string from =
        date ? dateLiteral(r.DESDE.view(), datePicture) : brix::FNSQLFMT(r.DESDE.clipped());
    const std::string to =
        date ? dateLiteral(r.HASTA.view(), datePicture) : brix::FNSQLFMT(r.HASTA.clipped());
    const std::string condition = column + " >= " + from + " AND " + column + " <= " + to;
    filter = filter.empty() ? condition : std::string(rt::clip(filter)) + " AND " + condition;
  }
  return filter;
}

}  // namespace pavrq::reports
