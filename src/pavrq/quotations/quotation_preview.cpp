/*
 * Shows planned quotations in a window with a summary line, a list and a close button. The
 * constructor builds everything from the plans, which it only reads, and showPreview() then runs
 * the window until it ends. An empty plan list still opens the window, with a summary saying that
 * nothing is pending.
 */
#include "pavrq/quotations/quotation_preview.h"

#include <string>

#include "classlib/window_manager.h"
#include "runtime/window/control.h"

namespace pavrq::quotations {

namespace {

constexpr const char* kTitle = "Vista previa de Cotizaciones";
constexpr const char* kList = "?Browse:1";
constexpr const char* kSummary = "?LOC:RESUMEN";
constexpr const char* kClose = "?Close";

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  // The separator goes before every text except while the result is still empty: "12" and "15"
  // give "12, 15".
  for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
  return out;
}

class PreviewWindow : public classlib::WindowManager {
 public:
  explicit PreviewWindow(const std::vector<PlannedQuotation>& plans) : WindowManager(kTitle) {
    int items = 0;
    for (const PlannedQuotation& p : plans) items += p.items;
    const std::string summary = plans.empty()
                                    ? std::string("No hay asignaciones pendientes para cotizar")
                                    : std::to_string(plans.size()) + " cotizaciones con " +
                                          std::to_string(items) + " items";
    window_.add(rt::Control::displayText(kSummary, summary));
    rt::Control list = rt::Control::listBox(
        kList, {rt::column("Comprador", "@s20", 20), rt::column("Proveedor", "@s20", 20),
                rt::column("Vía", "@s3", 4), rt::column("Grupo", "@s4", 6),
                rt::column("Tipo", "@s1", 5), rt::column("Items", "@n6", 6, "", rt::Justify::Right),
                rt::column("Requisiciones", "@s60", 40)});
    // The cells follow the order of the columns above, and each row is numbered from 1, its index
    // plus one.
    for (size_t i = 0; i < plans.size(); ++i) {
      const PlannedQuotation& p = plans[i];
      list.list.rows.push_back({{p.buyer, p.supplier, p.route, p.group, p.type,
                                 std::to_string(p.items), joined(p.requisitions)},
                                static_cast<int64_t>(i + 1)});
    }
    if (!plans.empty()) list.list.selected = 1;
    // The list is moved into the window, so its rows and selection have to be set before this.
    window_.add(std::move(list));
    window_.add(rt::Control::button(kClose, "Cerrar"));
    // idOf() looks the button up by name, so the button is added first.
    setCancelControl(window_.idOf(kClose));
  }
};

}  // namespace

void showPreview(const std::vector<PlannedQuotation>& plans) {
  PreviewWindow w(plans);
  w.run();
}

}  // namespace pavrq::quotations
