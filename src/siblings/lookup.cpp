#include "siblings/lookup.h"

#include <cassert>
#include <memory>

#include "classlib/browse_list.h"
#include "classlib/error_object.h"
#include "classlib/record_copy.h"
#include "classlib/view.h"
#include "classlib/window_manager.h"
#include "gxdata/request.h"
#include "runtime/expr/binding_table.h"
#include "runtime/text.h"

namespace siblings {
namespace {

using classlib::Level;

// "+ART:DESCRIPCION,-ART:UPG" as "+FOLD(ART:DESCRIPCION),-FOLD(ART:UPG)": every term over
// the folded text, which the folded-text indexes of the tables serve.
std::string foldedOrder(std::string_view order) {
  std::string out;
  while (!order.empty()) {
    const size_t comma = order.find(',');
    std::string_view term = order.substr(0, comma);
    char sign = '+';
    if (!term.empty() && (term.front() == '+' || term.front() == '-')) {
      sign = term.front();
      term.remove_prefix(1);
    }
    if (!out.empty()) out += ',';
    out += sign + std::string("FOLD(") + std::string(term) + ")";
    if (comma == std::string_view::npos) break;
    order.remove_prefix(comma + 1);
  }
  return out;
}

thread_local std::string lastStatementOfThread;

class LookupWindow : public classlib::WindowManager {
 public:
  explicit LookupWindow(const LookupDesign& design);

  Level takeWindowEvent(const rt::Event& e) override;
  Level takeFieldEvent(const rt::Event& e) override;
  std::string lastStatement() const { return view_.lastStatement(); }

 private:
  void chooseOrder(bool byDescription);

  const LookupDesign& design_;
  // Both orders compare folded texts (rt::fold), so that the locator ignores case and accents.
  std::string codeOrder_, descriptionOrder_;
  std::string startCode_;      // the code the caller left in the buffer
  rt::Text<250> locatorText_;  // as long as the longest description
  rt::expr::BindingTable names_;
  classlib::BrowseView view_;
  std::unique_ptr<classlib::BrowseList> list_;
  rt::ControlId sheet_ = rt::kNoControl, byDescription_ = rt::kNoControl, locator_ = rt::kNoControl;
};

LookupWindow::LookupWindow(const LookupDesign& design)
    : WindowManager(design.title), design_(design), view_(*design.table) {
  db::Table& table = *design.table;
  const int codeColumn = table.decl().columnIndex(design.codeField);
  assert(codeColumn >= 0 && "the lookup's code field is not a column of its table");
  startCode_ = std::string(rt::clip(table.fieldText(codeColumn)));

  rt::Window& w = window_;
  sheet_ = w.add(rt::Control::sheet(std::string(lookup_use::kSheet)));
  w.add(rt::Control::tab(std::string(lookup_use::kByCode), "Por Código"), sheet_);
  byDescription_ = w.add(
      rt::Control::tab(std::string(lookup_use::kByDescription), design.byDescription.tab), sheet_);
  w.add(rt::Control::prompt(std::string(lookup_use::kLocator) + ":Prompt", "Buscar :"));
  locator_ = w.add(
      rt::Control::entry(std::string(lookup_use::kLocator), "@s40", rt::Binding::of(locatorText_))
          .withTip("El comienzo del código o de la descripción buscados"));
  w.add(rt::Control::listBox(std::string(lookup_use::kList), design.columns));
  w.add(rt::Control::button(std::string(lookup_use::kSelect), "&Seleccionar"));
  setCancelControl(w.add(rt::Control::button(std::string(lookup_use::kClose), "Salir")));

  // The filter's names stand for texts fixed when the lookup starts.
  for (const auto& named : design.values) {
    const std::string text = named.second;
    names_.bind(named.first, [text] { return rt::expr::Value(text); });
  }
  view_.setNames(&names_);
  view_.addOrder(design.codeKey, classlib::LocatorKind::Entry, design.codeField);
  codeOrder_ = foldedOrder("+" + design.codeField);
  descriptionOrder_ = foldedOrder(design.byDescription.key ? "+" + design.byDescription.field
                                                           : design.byDescription.expression);
  [[maybe_unused]] const db::Status ordered = view_.applyOrder(codeOrder_);
  assert(ordered.ok() && "the lookup's code order does not translate into SQL");
  if (!design.filter.empty()) {
    [[maybe_unused]] const db::Status st = view_.setFilter(design.filter);
    assert(st.ok() && "the lookup's filter does not parse");
  }
  // The range is held on the order by code; it stays when the order changes.
  if (!design.range.empty()) view_.setRange(design.range);

  list_ = std::make_unique<classlib::BrowseList>(*this, lookup_use::kList, view_);
  list_->setPageSize(kLookupPageSize);
  classlib::BrowseButtons buttons;
  buttons.select = lookup_use::kSelect;
  list_->setButtons(buttons, 0);  // a lookup inserts, changes and deletes nothing
  list_->setEntryLocator(lookup_use::kLocator);
  addComponent(*list_);
  errors = &classlib::ErrorObject::of(table);
}

Level LookupWindow::takeWindowEvent(const rt::Event& e) {
  // The list has read its first page; a caller's code moves it there, as the locator would.
  if (e.kind == rt::EventKind::OpenWindow && !startCode_.empty()) {
    locatorText_ = startCode_;
    window_.display(locator_);
    list_->locate(startCode_);
  }
  return WindowManager::takeWindowEvent(e);
}

Level LookupWindow::takeFieldEvent(const rt::Event& e) {
  if (e.kind == rt::EventKind::TabChanged && e.control == sheet_) {
    chooseOrder(window_.at(sheet_).selectedTab == byDescription_);
    return Level::Notify;
  }
  return WindowManager::takeFieldEvent(e);
}

void LookupWindow::chooseOrder(bool byDescription) {
  const db::Status st = list_->applyOrder(byDescription ? descriptionOrder_ : codeOrder_);
  // A failed read was shown by the list; an order it refused was not.
  if (st.code() == db::Code::BadRequest)
    errorObject().throwMessage(st,
                               "No se pudo ordenar la lista de " + design_.table->decl().name());
}

}  // namespace

std::string lastLookupStatement() {
  return lastStatementOfThread;
}

void runLookup(const LookupDesign& design) {
  const uint8_t request = gxdata::GLOBALREQUEST;
  gxdata::GLOBALREQUEST = gxdata::kNoRequest;
  gxdata::GLOBALRESPONSE = gxdata::kNoResponse;
  db::Table& table = *design.table;
  // A caller that does not get a row finds its buffer as it left it, not the last highlight.
  const classlib::RecordCopy callerRecord = classlib::RecordCopy::of(table);
  uint8_t response = gxdata::kCancelled;
  {
    LookupWindow window(design);
    window.setRequest(request);
    response = window.run();
    lastStatementOfThread = window.lastStatement();
  }
  // Only a select request can complete (the list refuses Select under any other).
  if (response != gxdata::kCompleted) {
    callerRecord.restore(table);
    response = gxdata::kCancelled;
  }
  gxdata::GLOBALRESPONSE = response;
}

}  // namespace siblings
