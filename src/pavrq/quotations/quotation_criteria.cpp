#include "pavrq/quotations/quotation_criteria.h"

#include <cctype>

#include "brix/brix.h"
#include "runtime/text.h"

namespace pavrq::quotations {

namespace {

gxdata::QCL_Row criterion(const char* name, const char* field) {
  gxdata::QCL_Row r;
  r.CLASIFICA = name;
  r.CAMPO = field;
  return r;
}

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

// A column expression "TABLE.COLUMN" of the two tables the statement reads, as SQL; empty
// when the text is anything else (it then limits nothing rather than entering the statement).
// The requisition number is compared through the requisition: assignments never hold it.
std::string sqlColumn(std::string_view field) {
  field = rt::clip(field);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  const std::string f = rt::upper(field);
  const size_t dot = f.find('.');
  if (dot == std::string::npos) return {};
  const std::string table = f.substr(0, dot), column = f.substr(dot + 1);
  if (table != "RQUZ" && table != "RQU") return {};
  if (column.empty()) return {};
  for (char c : column)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
  if (table == "RQUZ" && column == "NRO_RQU") return "RQU.NRO_RQU";
  return table + "." + column;
}

}  // namespace

std::vector<gxdata::QCL_Row> assignmentCriteria() {
  return {criterion("NroRequisicion", " RQUZ.NRO_RQU"),   criterion("Via", "RQUZ.VIA"),
          criterion("Grupo Suministro", " RQUZ.UPG"),     criterion("Comprador", " RQUZ.COMPRADOR"),
          criterion("Tipo Requisicion", "RQUZ.TIPO_REQ"), criterion("Articulo", " RQUZ.ARTICULO"),
          criterion("Proveedor", " RQUZ.IDTERCERO")};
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
    const std::string field(rt::clip(r.CAMPO.view()));
    s.filter += " And " + field + " >= " + from + " AND " + field + " <= " + to;
    if (column.empty()) continue;
    where += " AND " + column + " >= " + from + " AND " + column + " <= " + to;
  }
  s.filter += ")";
  s.statement = std::string("SELECT RQUZ.*, RQU.NRO_RQU") + kFrom + where + kSqlOrder;
  s.count = std::string("SELECT COUNT(*)") + kFrom + where;
  return s;
}

}  // namespace pavrq::quotations
