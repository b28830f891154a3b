/*
 * Registers how requisitions, items and assignments depend on each other, and the Spanish words
 * for naming a record or its key in messages. The class library receives functions, not finished
 * texts, so each wording is built from the buffer of the table passed in.
 */
#include "gxdata/relations.h"

#include <memory>
#include <mutex>

#include "classlib/relations.h"
#include "gxdata/tables/rqu.h"
#include "gxdata/tables/rqui.h"
#include "gxdata/tables/rquz.h"

namespace gxdata {

void declareRequisitionRelations() {
  // Managers on several threads may ask for this; the first call declares and the others wait for
  // it. A makeChild run inside the call would build a manager that comes back to this same flag
  // and hangs.
  static std::once_flag once;
  std::call_once(once, [] {
    classlib::addRelation({
        .parent = &RQU_decl(),
        .child = &RQUI_decl(),
        .columns = {{"CNSRQU", "CNSRQU"}},
        .onDelete = classlib::OnDelete::Cascade,
        .childrenWords = "ítems",
        .makeChild = [] { return std::make_unique<RQUI_Table>(); },
    });
    // Both columns must match: item 3 of requisition 7 is held by assignments with CNSRQU 7 and
    // ITEM_RQU 3, not by item 3 of another requisition.
    classlib::addRelation({
        .parent = &RQUI_decl(),
        .child = &RQUZ_decl(),
        .columns = {{"CNSRQU", "CNSRQU"}, {"ITEM_RQU", "ITEM_RQU"}},
        .onDelete = classlib::OnDelete::Refuse,
        .childrenWords = "asignaciones de proveedores",
        .makeChild = [] { return std::make_unique<RQUZ_Table>(); },
    });
    // Captured by copy below, because the stored functions outlive this call.
    auto number = [](const db::Table& t, const char* column) {
      return std::string(rt::clip(t.fieldText(t.decl().columnIndex(column))));
    };
    classlib::setRecordWords(
        RQU_decl(), {.record =
                         [number](const db::Table& t) {
                           // A requisition without a number yet is named without a trailing space.
                           const std::string n = number(t, "NRO_RQU");
                           return n.empty() ? std::string("la requisición") : "la requisición " + n;
                         },
                     .key =
                         [number](const db::Table& t) {
                           return "la clave interna de la requisición " + number(t, "NRO_RQU");
                         }});
    classlib::setRecordWords(
        RQUI_decl(),
        {.record = [number](const db::Table& t) { return "el ítem " + number(t, "ITEM_RQU"); },
         .key = [number](
                    const db::Table& t) { return "el número del ítem " + number(t, "ITEM_RQU"); }});
  });
}

}  // namespace gxdata
