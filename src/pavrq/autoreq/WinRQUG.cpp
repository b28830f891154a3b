// The window "¿Por qué se generó?": the figures the automatic generation judged a generated item
// by (RQUG), so whoever reads the requisition sees why the article was asked for. It only shows;
// "Cerrar" closes it.
#include <string>

#include "classlib/window_manager.h"
#include "gxdata/tables/rqug.h"
#include "pavrq/autoreq/autoreq.h"
#include "runtime/text.h"
#include "runtime/window/control.h"

namespace pavrq {

namespace {

constexpr const char* kTitle = "¿Por qué se generó?";
constexpr const char* kQuantity = "@n-14.2";

// The figures row of an item; false when the item has none.
bool readFigures(gxdata::RQUG_Table& RQUG, std::string_view key, std::string_view item) {
  // The clear has to come before the two key fields are set, or it would wipe them. The pair is
  // the whole key used, so the read finds the row of exactly this item or fails.
  RQUG.clear();
  RQUG.CNSRQU = key;
  RQUG.ITEM_RQU = item;
  return RQUG.get(RQUG.RQUGLLAVE).ok();
}

// Shows a figures row that has already been read. The constructor binds the fields straight to
// that row, so the row has to outlive the window.
class WinRQUGWindow : public classlib::WindowManager {
 public:
  explicit WinRQUGWindow(gxdata::RQUG_Table& RQUG) : WindowManager(kTitle), RQUG_(RQUG) {
    // Month and year are joined for display: "03" and "2024" give "03/2024", the seven characters
    // that period_ and its picture hold.
    period_ = std::string(RQUG.MES.clipped()) + "/" + std::string(RQUG.ANO.clipped());
    // The same test on "R" that decideDue uses to choose the limit, so the prompt names the limit
    // the threshold came from. Change both together.
    threshold_ = RQUG.TIPO_REORDEN == "R" ? "Nivel de reorden :" : "Mínimo :";
    field("?RQUG:ARTICULO", "Artículo :", rt::Binding::of(RQUG.ARTICULO), "@s16");
    field("?LOC:PERIODO", "Periodo de existencias :", rt::Binding::of(period_), "@s7");
    field("?RQUG:EXIST", "Existencia :", rt::Binding::of(RQUG.EXIST), kQuantity);
    field("?RQUG:Q_ORDENADA", "En órdenes de compra :", rt::Binding::of(RQUG.Q_ORDENADA),
          kQuantity);
    field("?RQUG:Q_REQUISICION", "En requisiciones abiertas :", rt::Binding::of(RQUG.Q_REQUISICION),
          kQuantity);
    field("?RQUG:Q_DISPONIBLE", "Disponible :", rt::Binding::of(RQUG.Q_DISPONIBLE), kQuantity);
    field("?RQUG:UMBRAL", threshold_, rt::Binding::of(RQUG.UMBRAL), kQuantity);
    field("?RQUG:Q_MAXIMO", "Máximo :", rt::Binding::of(RQUG.Q_MAXIMO), kQuantity);
    // The prompt states the formula, but the figure is the one stored in the row; nothing is
    // recalculated here.
    field("?RQUG:Q_SOLICITADA",
          "Solicitado (máximo - disponible) :", rt::Binding::of(RQUG.Q_SOLICITADA), kQuantity);
    setCancelControl(window_.add(rt::Control::button("?Close", "Cerrar")));
  }

 private:
  // Adds a prompt and its entry as a pair, the prompt's name derived from the entry's. The
  // read-only mark must be set before the control is moved into the window.
  void field(const char* use, const std::string& prompt, rt::Binding binding, const char* picture) {
    window_.add(rt::Control::prompt(std::string(use) + ":Prompt", prompt));
    rt::Control c = rt::Control::entry(use, picture, std::move(binding));
    c.readOnly = true;
    window_.add(std::move(c));
  }

  gxdata::RQUG_Table& RQUG_;
  // A member and not a local of the constructor, because a field is bound to it while the window
  // runs.
  rt::Text<7> period_;
  std::string threshold_;
};

}  // namespace

bool wasGenerated(std::string_view requisitionKey, std::string_view item) {
  gxdata::RQUG_Table RQUG;
  return readFigures(RQUG, requisitionKey, item);
}

// The row is declared before the window, so it is destroyed after it. Without a row it returns
// false before any window is built.
bool showWhyGenerated(std::string_view requisitionKey, std::string_view item) {
  gxdata::RQUG_Table RQUG;
  if (!readFigures(RQUG, requisitionKey, item)) return false;
  WinRQUGWindow w(RQUG);
  w.run();
  return true;
}

}  // namespace pavrq
