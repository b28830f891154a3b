/*
 * Declares as data the controls of one window and the columns of its lists, in a fuller and a
 * shorter layout. Both functions must be given the same layout, because each list declaration
 * carries the use label of a list control and only the fuller layout has "?List:2". The lists form
 * a chain by naming the one they follow: "?List" follows "?Browse:1", and "?List:2" follows
 * "?List".
 */
#include "pavrq/queries/requisition_item_window.h"

#include "gxdata/globals.h"
#include "runtime/window/binding.h"

namespace pavrq::queries {

using Kind = core::SpecKind;

core::Rows<core::ControlDecl<QueryVars>> requisitionItemControls(RequisitionItemLayout layout) {
  const bool full = layout == RequisitionItemLayout::WithStateAndAssignments;
  core::Rows<core::ControlDecl<QueryVars>> c;
  // The shorter layout has no tab, so an empty parent puts the requisition list and its select
  // button at the top of the window.
  const std::string tab = full ? "?Tab:1" : "";
  if (full) {
    c.push_back({Kind::Sheet, "?CurrentTab"});
    c.push_back({Kind::Tab, "?Tab:1", "Por Requisición", "", "", "?CurrentTab"});
    // The chosen word is only shown: nothing in the window reacts to it.
    c.push_back({Kind::Display, "?GLO:ESTADORQU", "", "@s30", "", "?Tab:1",
                 [](QueryVars&) { return rt::Binding::of(GLO::ESTADORQU); }});
  }
  c.push_back({Kind::List, "?Browse:1", "", "", "", tab});
  c.push_back({Kind::Button, "?Select", "&Seleccionar", "", "", tab, {}, core::kRestricted});
  c.push_back({Kind::Button, "?Close", "Salir", "", "", "", {}, core::kRestricted});
  c.push_back({Kind::Button, "?Help", "Ayuda", "", "", "", {}, core::kRestricted});
  c.push_back({Kind::List, "?List"});
  if (full) c.push_back({Kind::List, "?List:2"});
  return c;
}

core::Rows<core::ListDecl<QueryVars>> requisitionItemLists(RequisitionItemLayout layout) {
  const bool full = layout == RequisitionItemLayout::WithStateAndAssignments;
  constexpr auto kDecimal = rt::Justify::Decimal;
  // Columns of width 0 travel with the row without being shown. Standing last, they do not shift
  // the group "Fechas", which names columns 4 to 6 (Solicitud, Requerida, Compras) by position,
  // counted from 1.
  core::Rows<ColumnDecl> requisitions = {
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
  };
  // Only SlcRQURQUI carries the internal key among its columns; a list keeps each row's key.
  if (full) requisitions.push_back({"", "@s40", 0, "RQU:CNSRQU"});
  // RequisitionQuery relies on this order: requisitions, items, then assignments. The item group 7
  // to 9 covers the three quantities, so a column inserted before them means moving both bounds.
  core::Rows<core::ListDecl<QueryVars>> lists = {
      requisitionList("?Browse:1", std::move(requisitions), {{"Fechas", 4, 6}}, "?Select"),
      itemList("?List",
               {{"Item", "@s4", 4, "RQUI:ITEM_RQU"},
                {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
                {"Descripcion", "@s60", 60, "RQUI:DESCRIPCION"},
                {"Grupo Suministro", "@s2", 16, "RQUI:UPG"},
                {"Comprador", "@s20", 20, "RQUI:COMPRADOR"},
                {"Via", "@s3", 3, "RQUI:VIA"},
                {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kDecimal},
                {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kDecimal},
                {"Bodega", "@n13.2", 13, "RQUI:Q_BODEGA", kDecimal},
                {"", "@s40", 0, "RQUI:CNSRQU"}},
               {{"Cantidades", 7, 9}}, "?Browse:1"),
  };
  // The supplier name, quotation, order and receipt columns come from tables other than RQUZ, so
  // they have to be filled for each assignment row. Groups tell the three "Nro" columns apart: 3
  // is the quotation, 5 the order, 7 the receipt.
  if (full)
    lists.push_back(assignmentList(
        "?List:2",
        {{"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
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
         {"", "@s16", 0, "RQUZ:ARTICULO"}},
        {{"Cotizacion", 3, 4}, {"Orden de Compra", 5, 6}, {"Recibido", 7, 8}}, "?List"));
  return lists;
}

}  // namespace pavrq::queries
