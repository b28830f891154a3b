#include "pavrq/quotations/quotation_criteria.h"

#include "brix/brix.h"
#include "pavrq/classification/classification_window.h"
#include "pavrq/classification/sql_column.h"
#include "runtime/text.h"

namespace pavrq::quotations {

namespace {

constexpr const char* kOrder =
    "RQU:COMPANIA,RQU:bODEGA,RQUZ:cnsCTZ,RQUZ:COMPRADOR,RQUZ:IDTERCERO,RQUZ:VIA,RQUZ:UPG,"
    "RQUZ:TIPO_REQ";
constexpr const char* kFilter =
    "(Upper(clip(RQU:COMPANIA)) = Upper(clip(glo:ciausr)) AND Upper(clip(RQU:BODEGA)) = "
    "Upper(clip(glo:BODEGA)) AND Upper(clip(RQUZ:cnsCTZ)) <= Upper(clip(loc:rquz:cnsCTZ))";
constexpr const char* kGrouping =
    "RQUZ:COMPRADOR & RQUZ:IDTERCERO & RQUZ:VIA & RQUZ:UPG & RQUZ:TIPO_REQ";

// The same selection in SQL: the pending rows (no quotation yet) of the company and warehouse,
// in the order above with the assignment's key last, so that the order is total.
constexpr const char* kFrom = " FROM RQUZ INNER JOIN RQU ON RQU.CNSRQU = RQUZ.CNSRQU";
constexpr const char* kSqlOrder =
    " ORDER BY RQU.COMPANIA, RQU.BODEGA, RQUZ.CNSCTZ, RQUZ.COMPRADOR, RQUZ.IDTERCERO, RQUZ.VIA, "
    "RQUZ.UPG, RQUZ.TIPO_REQ, RQUZ.CNSRQU, RQUZ.ITEM_RQU, RQUZ.ARTICULO";

// The column a criterion compares. The requisition number is compared through the
// requisition: assignments never hold it.
std::string sqlColumn(std::string_view field) {
  const std::string column = classification::sqlColumn(field, {"RQUZ", "RQU"});
  return column == "RQUZ.NRO_RQU" ? std::string("RQU.NRO_RQU") : column;
}

}  // namespace

std::vector<gxdata::QCL_Row> assignmentCriteria() {
  using classification::field;
  return {field("NroRequisicion", " RQUZ.NRO_RQU"),   field("Via", "RQUZ.VIA"),
          field("Grupo Suministro", " RQUZ.UPG"),     field("Comprador", " RQUZ.COMPRADOR"),
          field("Tipo Requisicion", "RQUZ.TIPO_REQ"), field("Articulo", " RQUZ.ARTICULO"),
          field("Proveedor", " RQUZ.IDTERCERO")};
}

Selection buildSelection(const rt::Queue<gxdata::QCL_Row>& criteria, std::string_view company,
                         std::string_view warehouse) {
  Selection s;
  s.order = kOrder;
  s.filter = kFilter;
  s.grouping = kGrouping;
  std::string where = " WHERE UPPER(RQU.COMPANIA) = UPPER(" + brix::FNSQLFMT(company) +
                      ") AND UPPER(RQU.BODEGA) = UPPER(" + brix::FNSQLFMT(warehouse) +
                      ") AND COALESCE(RQUZ.CNSCTZ, '') = ''";
  for (const gxdata::QCL_Row& r : criteria) {
    if (r.CNS <= 0) continue;
    const std::string from = brix::FNSQLFMT(r.DESDE.clipped());
    const std::string to = brix::FNSQLFMT(r.HASTA.clipped());
    const std::string column = sqlColumn(r.CAMPO.view());
    // GLO:FILTRADO keeps the field as the list names it, the statement the column it means.
    const std::string named(rt::clip(r.CAMPO.view()));
    s.filter += " And " + named + " >= " + from + " AND " + named + " <= " + to;
    if (column.empty()) continue;
    where += " AND " + column + " >= " + from + " AND " + column + " <= " + to;
  }
  s.filter += ")";
  s.statement = std::string("SELECT RQUZ.*, RQU.NRO_RQU") + kFrom + where + kSqlOrder;
  s.count = std::string("SELECT COUNT(*)") + kFrom + where;
  return s;
}

}  // namespace pavrq::quotations
