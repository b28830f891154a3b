// SlcRQUestado: the requisition status query ("Consulta Estado de Requisiciones"). Read-only,
// three levels: the requisitions of the user's company and warehouse, the items of the
// highlighted requisition, and the assignments of the highlighted item with the supplier, the
// quotation made from each and the purchase order that followed. Under the select request the
// highlighted requisition is chosen and left in the RQU buffer.
#include <array>

#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_lists.h"

namespace pavrq {

namespace {

using queries::columns;
using queries::ColumnSpec;

constexpr const char* kProcedureName = "Pavrq:SlcRQUestado";
constexpr const char* kTitle = "Consulta Estado de Requisiciones";

constexpr const char* kRequisitionList = "?Browse:1";
constexpr const char* kItemList = "?List";
constexpr const char* kAssignmentList = "?List:2";
constexpr const char* kSelect = "?Select:2";

constexpr auto kRequisitionColumns = std::to_array<ColumnSpec>({
    {"Requisición", "@s16", 16, "RQU:NRO_RQU"},
    {"Tipo", "@s1", 4, "RQU:TIPO_REQ"},
    {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
    {"Solicitud", "@d5.", 9, "RQU:F_SOLICITUD"},
    {"Requerida", "@d5.", 9, "RQU:F_REQUERIDA"},
    {"Compras", "@d5.", 9, "RQU:F_COMPRAS"},
    {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
    {"Estado", "@s1", 6, "RQU:ESTADO"},
    {"", "@s40", 0, "RQU:CNSRQU"},
    {"", "@s20", 0, "RQU:COMPANIA"},
    {"", "@s2", 0, "RQU:BODEGA"},
});

constexpr auto kRight = rt::Justify::Right;
constexpr auto kItemColumns = std::to_array<ColumnSpec>({
    {"Item", "@s4", 4, "RQUI:ITEM_RQU"},
    {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
    {"Descripción", "@s80", 60, "RQUI:DESCRIPCION"},
    {"Upg", "@s2", 3, "RQUI:UPG"},
    {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
    {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kRight},
    {"Tramite", "@s1", 7, "RQUI:TRAMITE"},
    {"", "@s40", 0, "RQUI:CNSRQU"},
});

constexpr auto kAssignmentColumns = std::to_array<ColumnSpec>({
    {"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
    {"Razón Social", "@s60", 40, "PRO:RAZONSOCIAL"},
    {"Nro", "@s16", 16, "CTZ:NRO_CTZ"},
    {"Item", "@s4", 4, "RQUZ:ITEM_CTZ"},
    {"Nro", "@s16", 16, "OCP:NRO_OC"},
    {"Item", "@s4", 4, "OCPI:ITEM_OC"},
    {"Tipo Req", "@s1", 8, "RQUZ:TIPO_REQ"},
    {"", "@s40", 0, "RQUZ:CNSRQU"},
    {"", "@s4", 0, "RQUZ:ITEM_RQU"},
    {"", "@s16", 0, "RQUZ:ARTICULO"},
    {"", "@s40", 0, "RQUZ:CNSCTZ"},
});

// The controls that can be restricted, in window order.
constexpr std::array kRestrictable{kSelect, "?Close"};

void build(rt::Window& w) {
  w.add(queries::listControl(kRequisitionList, columns(kRequisitionColumns), {{"Fecha", 4, 6}}));
  w.add(rt::Control::button(kSelect, "&Seleccionar"));
  const rt::ControlId items = w.add(rt::Control::group("?Group:2", "Items de Requisición"));
  w.add(queries::listControl(kItemList, columns(kItemColumns), {{"Cantidades", 5, 6}}), items);
  const rt::ControlId assignments =
      w.add(rt::Control::group("?Group:3", "Asignaciones de Requisición"));
  w.add(queries::listControl(kAssignmentList, columns(kAssignmentColumns),
                             {{"Cotizacion", 3, 4}, {"Orden de Compra", 5, 6}}),
        assignments);
  w.add(rt::Control::button("?Close", "Salir"));
}

class SlcRQUestadoWindow : public queries::RequisitionQuery {
 public:
  SlcRQUestadoWindow() : RequisitionQuery(kProcedureName, kTitle) {
    build(window_);
    makeLists({kRequisitionList, kItemList, kAssignmentList, kSelect},
              {kRestrictable.begin(), kRestrictable.end()});
  }

 protected:
  // Supplier, quotation, and the purchase order found by key.
  void fillAssignment() override {
    readSupplierAndQuotation();
    stateTests().followUp(queries::FollowUpForm::ToOrder);
  }
};

}  // namespace

void SlcRQUestado() {
  SlcRQUestadoWindow query;
  query.runProcedure();
}

}  // namespace pavrq
