// SlcRQUestado: the requisition status query ("Consulta Estado de Requisiciones"). Read-only,
// three levels: the requisitions of the user's company and warehouse, the items of the
// highlighted requisition, and the assignments of the highlighted item with the supplier, the
// quotation made from each and the purchase order that followed. Under the select request the
// highlighted requisition is chosen and left in the RQU buffer.
#include "pavrq/queries/queries.h"
#include "pavrq/queries/query_lists.h"

namespace pavrq {

namespace {

using Kind = core::SpecKind;
using queries::QueryDecl;

constexpr auto kRight = rt::Justify::Right;

// The order of the three lists matters: RequisitionQuery::setup takes them by position as
// requisitions, items and assignments, and fills assignment rows only because there is a third.
// The last argument of the second and third names the list each follows, so "?List" depends on
// "?Browse:1" and "?List:2" on "?List". Heading groups count columns from 1: {"Fecha", 4, 6} spans
// the three dates from Solicitud to Compras, and {"Cantidades", 5, 6} spans Solicitada and
// Ordenada. A column added before a group shifts its numbers.
const QueryDecl kSlcRQUestado{
    .identity = {.exportName = "PAVRQ:SLCRQUESTADO",
                 .procedureName = "Pavrq:SlcRQUestado",
                 .title = "Consulta Estado de Requisiciones",
                 .run = SlcRQUestado},
    .controls = {{Kind::List, "?Browse:1"},
                 {Kind::Button, "?Select:2", "&Seleccionar", "", "", "", {}, core::kRestricted},
                 {Kind::Group, "?Group:2", "Items de Requisición"},
                 {Kind::List, "?List", "", "", "", "?Group:2"},
                 {Kind::Group, "?Group:3", "Asignaciones de Requisición"},
                 {Kind::List, "?List:2", "", "", "", "?Group:3"},
                 {Kind::Button, "?Close", "Salir", "", "", "", {}, core::kRestricted}},
    .lists = {queries::requisitionList("?Browse:1",
                                       {{"Requisición", "@s16", 16, "RQU:NRO_RQU"},
                                        {"Tipo", "@s1", 4, "RQU:TIPO_REQ"},
                                        {"Cargo Directo ?", "@s1", 15, "RQU:CARGOD"},
                                        {"Solicitud", "@d5.", 9, "RQU:F_SOLICITUD"},
                                        {"Requerida", "@d5.", 9, "RQU:F_REQUERIDA"},
                                        {"Compras", "@d5.", 9, "RQU:F_COMPRAS"},
                                        {"Nro Cotiz", "@n1", 9, "RQU:NRO_COTIZ"},
                                        {"Estado", "@s1", 6, "RQU:ESTADO"},
                                        {"", "@s40", 0, "RQU:CNSRQU"},
                                        {"", "@s20", 0, "RQU:COMPANIA"},
                                        {"", "@s2", 0, "RQU:BODEGA"}},
                                       {{"Fecha", 4, 6}}, "?Select:2"),
              queries::itemList("?List",
                                {{"Item", "@s4", 4, "RQUI:ITEM_RQU"},
                                 {"Articulo", "@s16", 16, "RQUI:ARTICULO"},
                                 {"Descripción", "@s80", 60, "RQUI:DESCRIPCION"},
                                 {"Upg", "@s2", 3, "RQUI:UPG"},
                                 {"Solicitada", "@n12.2", 12, "RQUI:Q_SOLICITADA", kRight},
                                 {"Ordenada", "@n12.2", 12, "RQUI:Q_ORDENADA", kRight},
                                 {"Tramite", "@s1", 7, "RQUI:TRAMITE"},
                                 {"", "@s40", 0, "RQUI:CNSRQU"}},
                                {{"Cantidades", 5, 6}}, "?Browse:1"),
              queries::assignmentList("?List:2",
                                      {{"Proveedor", "@s20", 20, "RQUZ:IDTERCERO"},
                                       {"Razón Social", "@s60", 40, "PRO:RAZONSOCIAL"},
                                       {"Nro", "@s16", 16, "CTZ:NRO_CTZ"},
                                       {"Item", "@s4", 4, "RQUZ:ITEM_CTZ"},
                                       {"Nro", "@s16", 16, "OCP:NRO_OC"},
                                       {"Item", "@s4", 4, "OCPI:ITEM_OC"},
                                       {"Tipo Req", "@s1", 8, "RQUZ:TIPO_REQ"},
                                       {"", "@s40", 0, "RQUZ:CNSRQU"},
                                       {"", "@s4", 0, "RQUZ:ITEM_RQU"},
                                       {"", "@s16", 0, "RQUZ:ARTICULO"},
                                       {"", "@s40", 0, "RQUZ:CNSCTZ"}},
                                      {{"Cotizacion", 3, 4}, {"Orden de Compra", 5, 6}}, "?List")},
};
// Follows the declaration it takes, since statics in one source file are initialised from top to
// bottom.
const core::Registration kRegistered(kSlcRQUestado);

// Only the filling of assignment rows is defined here. The row tests and the SQL conditions are
// left as RequisitionQuery has them, so this window adds no restriction by state, unlike the
// queries that override them.
class SlcRQUestadoWindow : public queries::RequisitionQuery {
 public:
  // The base keeps working from this declaration in its setup, so it has to be an object that
  // outlives the window, as the static one does.
  SlcRQUestadoWindow() : RequisitionQuery(kSlcRQUestado) {}

 protected:
  // Supplier, quotation, and the purchase order found by key.
  void fillAssignment() override {
    // Both steps work on the assignment in RQUZ's buffer. This one replaces or blanks the supplier
    // and the quotation for every row, so an assignment without a quotation does not show the
    // previous one's number.
    readSupplierAndQuotation();
    // ToOrder suits the columns declared above, which end at the purchase order; a list that also
    // showed the receipt would need ToReceipt, as the query by chosen state uses.
    stateTests().followUp(queries::FollowUpForm::ToOrder);
  }
};

}  // namespace

// Also the function the declaration names as run, so a direct call and a run through the
// declaration open the same window.
void SlcRQUestado() {
  SlcRQUestadoWindow query;
  query.runProcedure();
}

}  // namespace pavrq
