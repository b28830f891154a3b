/*
 * Builds a query window from tables of control and column specifications, then moves its lists as
 * the user picks tabs or fills entry fields. The controls must exist before tabs and entries are
 * tied to lists, and the lists are registered once all have been added. Events look up those ties:
 * a tab change sets a list's order, an accepted entry positions a list, and whatever matches no
 * tie goes on to the frame.
 */
#include "pavrq/queries/query_window.h"

#include <algorithm>
#include <cstdio>

#include "brix/brix.h"
#include "gxdata/globals.h"
#include "gxdata/tables.h"
#include "runtime/date.h"

namespace pavrq::queries::catalog {

namespace {
// Only the first two characters decide: "@n12.2" gives Right, "@s16" and "@d5." give Left. The
// second is read only after an '@', so an empty picture simply gives Left.
rt::Justify justifyOf(const char* picture) {
  // Numbers stand right in their cells, as their pictures write them.
  return (picture[0] == '@' && (picture[1] == 'n' || picture[1] == 'N')) ? rt::Justify::Right
                                                                         : rt::Justify::Left;
}
}  // namespace

void buildWindow(rt::Window& w, std::span<const ControlSpec> controls,
                 std::span<const ListSpec> lists,
                 const std::function<rt::Binding(std::string_view use)>& bind) {
  for (const ControlSpec& spec : controls) {
    // The parent is looked up in the window as built so far, so a sheet must precede its tabs, and
    // a tab its contents, in the specification.
    const rt::ControlId parent = *spec.parent ? w.idOf(spec.parent) : rt::kNoControl;
    switch (spec.kind) {
      case Kind::Sheet:
        w.add(rt::Control::sheet(spec.use), parent);
        break;
      case Kind::Tab:
        w.add(rt::Control::tab(spec.use, spec.text), parent);
        break;
      case Kind::Group:
        w.add(rt::Control::group(spec.use, spec.text), parent);
        break;
      case Kind::List: {
        // A list control without a ListSpec of the same use label is still added, but with no
        // columns or groups.
        auto found = std::find_if(lists.begin(), lists.end(), [&](const ListSpec& l) {
          return std::string_view(l.use) == spec.use;
        });
        std::vector<rt::Column> columns;
        if (found != lists.end())
          for (const ColumnSpec& c : found->columns)
            columns.push_back(
                rt::column(c.header, c.picture, c.width, c.field, justifyOf(c.picture)));
        rt::Control list = rt::Control::listBox(spec.use, std::move(columns));
        if (found != lists.end()) list.list.groups = found->groups;
        w.add(std::move(list), parent);
        break;
      }
      case Kind::Button:
        w.add(rt::Control::button(spec.use, spec.text), parent);
        break;
      case Kind::Entry:
      case Kind::Display: {
        if (*spec.text)
          w.add(rt::Control::prompt(std::string(spec.use) + ":Prompt", spec.text), parent);
        rt::Control c = spec.kind == Kind::Entry
                            ? rt::Control::entry(spec.use, spec.picture, bind(spec.use))
                            : rt::Control::displayText(spec.use, "", bind(spec.use), spec.picture);
        c.tip = spec.tip;
        w.add(std::move(c), parent);
        break;
      }
    }
  }
}

Period currentPeriod() {
  const rt::Date today = rt::today();
  Period p;
  std::snprintf(p.year, sizeof p.year, "%04d", rt::yearOf(today));
  std::snprintf(p.month, sizeof p.month, "%02d", rt::monthOf(today));
  return p;
}

double stockOnHand(std::string_view warehouse, std::string_view article) {
  gxdata::PCTO_Group& PCTO = GLO::PCTO;
  // The group is shared, so values left by earlier use are cleared before it is passed on.
  PCTO.clear();
  const Period p = currentPeriod();
  return brixal::VEREXIST(warehouse, article, p.year, p.month, PCTO);
}

void readOrClear(db::Table& table, const db::Key& key) {
  // Any status but ok counts as missing, and the clear also blanks the key fields the caller had
  // filled.
  if (!table.get(key).ok()) table.clear();
}

// ----- QueryWindow -----

classlib::BrowseList& QueryWindow::addQueryList(std::string_view use, classlib::BrowseView& view,
                                                const char* selectButton, bool sorted) {
  // Each list is allocated on its own, so the references returned here and the pointers kept for
  // tabs and entries stay valid while the vector grows.
  lists_.push_back(std::make_unique<classlib::BrowseList>(*this, use, view));
  classlib::BrowseList& list = *lists_.back();
  if (*selectButton) {
    classlib::BrowseButtons buttons;
    buttons.select = selectButton;
    list.setButtons(buttons, 0);  // a query inserts, changes and deletes nothing
  }
  if (sorted) headerSorts_.add(list);
  return list;
}

void QueryWindow::registerLists() {
  // The header sorts see every event before the lists do.
  addComponent(headerSorts_);
  for (auto& l : lists_) addComponent(*l);
}

// The label is resolved once, here, so the tab must already be in the window; entryLocator needs
// the same of its entry.
void QueryWindow::tabOrder(std::string_view tab, classlib::BrowseList& list, int order) {
  tabs_.push_back({window_.idOf(tab), &list, order});
}

void QueryWindow::entryLocator(std::string_view entry, classlib::BrowseList& list) {
  locators_.push_back({window_.idOf(entry), &list});
}

Level QueryWindow::takeFieldEvent(const rt::Event& e) {
  if (e.kind == rt::EventKind::TabChanged) {
    const rt::ControlId shown = window_.at(e.control).selectedTab;
    for (const TabOrder& t : tabs_) {
      if (t.tab != shown) continue;
      // The same order again keeps a header sort in force.
      if (t.list->view().order() != t.order)
        (void)t.list->setOrder(t.order);  // a failed read was shown by the list
      // The first entry for the tab ends the search, so one tab moves one list even if it was tied
      // to several.
      return Level::Notify;
    }
  }
  return Frame::takeFieldEvent(e);
}

Level QueryWindow::takeAccepted(rt::ControlId control) {
  for (const EntryLocator& l : locators_) {
    if (l.entry != control) continue;
    (void)l.list->locate(window_.at(control).screen);
    // The result of the search is ignored: the frame does not see this accept even when the text
    // was not found.
    return Level::Notify;
  }
  return Frame::takeAccepted(control);
}

}  // namespace pavrq::queries::catalog
