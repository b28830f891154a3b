#include "pavrq/queries/requisition_item_window.h"

#include <array>

#include "gxdata/globals.h"
#include "pavrq/queries/query_lists.h"
#include "runtime/window/binding.h"

namespace pavrq::queries {

namespace {

constexpr auto kRequisitionColumns = std::to_array<ColumnSpec>({
    {"Requisicion", "@s16", 16, "RQU:NRO_RQU"},
    {"Tipo Req", "@s1", 8, "RQU:TIPO_REQ"},
    {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
    {"Solicitud", "@d5.", 9, "RQU:F_SOLICITUD"},
    {"Requerida", "@d5.", 9, "RQU:F_REQUERIDA"},
    {"Compras", "@d5.", 9, "RQU:F_COMPRAS"},
    {"Solicitante", "@s20", 20, "RQU:USUARIO"},
    {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
    {"Estado", "@s1", 6, "RQU:ESTADO"},
    {"", "@s20", 0, "RQU:COMPANIA"},
    {"", "@s2", 0, "RQU:BODEGA"},
    {"", "@s40", 0, "RQU:CNSRQU"},
});

constexpr auto kDecimal = rt::Justify::Decimal;
constexpr auto kItemColumns = std::to_array<ColumnSpec>({
    {"Item", "@s4", 4, "RQUI:ITEM_RQU"},
    {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
    {"Descripcion", "@s60", 60, "RQUI:DESCRIPCION"},
    {"Grupo Suministro", "@s2", 16, "RQUI:UPG"},
    {"Comprador", "@s20", 20, "RQUI:COMPRADOR"},
    {"Via", "@s3", 3, "RQUI:VIA"},
    {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kDecimal},
    {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kDecimal},
    {"Bodega", "@n13.2", 13, "RQUI:Q_BODEGA", kDecimal},
    {"", "@s40", 0, "RQUI:CNSRQU"},
});

constexpr auto kAssignmentColumns = std::to_array<ColumnSpec>({
    {"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
    {"Razón Social", "@s60", 40, "PRO:RAZONSOCIAL"},
    {"Nro", "@s16", 16, "CTZ:NRO_CTZ"},
    {"Item C", "@s4", 6, "RQUZ:ITEM_CTZ"},
    {"Nro", "@s16", 16, "OCP:NRO_OC"},
    {"Item Oc", "@s4", 7, "OCPI:ITEM_OC"},
    {"Nro", "@s16", 16, "RMR:RMR"},
    {"Item Rmr", "@s4", 8, "RMRI:ITEM_RMR"},
    {"Tipo Req", "@s1", 8, "RQUZ:TIPO_REQ"},
    {"", "@s40", 0, "RQUZ:CNSRQU"},
    {"", "@s4", 0, "RQUZ:ITEM_RQU"},
    {"", "@s40", 0, "RQUZ:CNSCTZ"},
    {"", "@s16", 0, "RQUZ:ARTICULO"},
});

}  // namespace

void buildRequisitionItemWindow(rt::Window& w, RequisitionItemLayout layout) {
  const bool full = layout == RequisitionItemLayout::WithStateAndAssignments;
  // SlcRQURQUZ carries no internal key among its columns; the list keeps each row's key anyway.
  auto requisitionColumns = columns(kRequisitionColumns);
  if (!full) requisitionColumns.pop_back();
  rt::ControlId parent = rt::kNoControl;
  if (full) {
    const rt::ControlId sheet = w.add(rt::Control::sheet("?CurrentTab"));
    parent = w.add(rt::Control::tab("?Tab:1", "Por Requisición"), sheet);
    // The chosen word is only shown: nothing in the window reacts to it.
    w.add(rt::Control::displayText("?GLO:ESTADORQU", "", rt::Binding::of(GLO::ESTADORQU)), parent);
  }
  w.add(listControl(kRequisitionListUse, std::move(requisitionColumns), {{"Fechas", 4, 6}}),
        parent);
  w.add(rt::Control::button("?Select", "&Seleccionar"), parent);
  w.add(rt::Control::button("?Close", "Salir"));
  w.add(rt::Control::button("?Help", "Ayuda"));
  w.add(listControl(kItemListUse, columns(kItemColumns), {{"Cantidades", 7, 9}}));
  if (full)
    w.add(listControl(kAssignmentListUse, columns(kAssignmentColumns),
                      {{"Cotizacion", 3, 4}, {"Orden de Compra", 5, 6}, {"Recibido", 7, 8}}));
}

}  // namespace pavrq::queries
