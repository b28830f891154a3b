// BrowseList in a window driven by ScriptDisplay: cells, the highlighted row in the buffer,
// paging keys and locators, the insert / change / delete / select actions with their child
// calls, switched-off actions, a list that follows another, and header-sort orders.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "browse_test_tables.h"
#include "classlib/browse_list.h"
#include "runtime/expr/binding_table.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"

using namespace browsetest;
using classlib::BrowseAction;
using classlib::BrowseList;
using classlib::BrowseView;
using classlib::LocatorKind;
namespace browse_key = classlib::browse_key;
namespace request = classlib::request;
namespace response = classlib::response;

namespace {

// What the child procedure found in the buffer when it was called.
struct ChildCall {
  int number;
  uint8_t request;
  std::string id, cia, bod, nombre;
};

class ListWindow : public classlib::WindowManager {
 public:
  explicit ListWindow(Rows& t) : WindowManager("Lista"), t_(t) {}
  // Each child call takes the next of these (cancelled when none is left).
  std::deque<std::function<uint8_t()>> children;
  std::vector<ChildCall> calls;

  uint8_t callChild(int number, uint8_t req) override {
    calls.push_back({number, req, t_.ID.str(), t_.CIA.str(), t_.BOD.str(), t_.NOMBRE.str()});
    if (children.empty()) return response::kCancelled;
    auto child = std::move(children.front());
    children.pop_front();
    return child();
  }

 private:
  Rows& t_;
};

std::vector<std::string> ids(BrowseList& list) {
  std::vector<std::string> out;
  for (const rt::ListRow& r : list.model().rows) out.push_back(r.cells.at(0));
  return out;
}

class BrowseListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(createTables().ok());
    const char* names[] = {"Alfa", "Beta", "Delta", "Epsilon", "Gama", "Omega", "Sigma", "Zeta"};
    for (int i = 0; i < 8; ++i)
      ASSERT_TRUE(insert(t, {"R" + std::to_string(i + 1), "C1", "01", names[i], "1", 1.5 * (i + 1),
                             rt::dateOf(2026, 1, 2) + i, i % 2 ? "G2" : "G1"})
                      .ok());
    ASSERT_TRUE(insert(t, {"O1", "C2", "01", "Aaa", "1", 1, 0, "G1"}).ok());
    for (auto [code, descr] : {std::pair{"G1", "Uno"}, std::pair{"G2", "Dos"}}) {
      g.clear();
      g.CODE = code;
      g.DESCR = descr;
      ASSERT_TRUE(g.insert().ok());
    }
  }
  // The list of rows of C1 / 01 in name order, three rows a page, with its buttons.
  void buildRowList() {
    rt::Window& w = win.window();
    w.add(rt::Control::listBox(
        "?Browse:1",
        {rt::column("Codigo", "@s10", 10, "BRW:ID"), rt::column("Nombre", "@s30", 30, "BRW:NOMBRE"),
         rt::column("Numero", "@n-8.2", 8, "BRW:NUM", rt::Justify::Right),
         rt::column("Fecha", "@d6.", 10, "BRW:FECHA"), rt::column("Grupo", "@s20", 20, "GRP:DESCR"),
         rt::column("Marca", "@n1", 1, "LOC:MARCA"),
         rt::column("Cia", "@s4", 0, "BRW:CIA")}));  // carried, not shown
    for (auto [use, text] : {std::pair{"?Insert:3", "&Insertar"},
                             {"?Change:3", "&Cambiar"},
                             {"?Delete:3", "&Borrar"},
                             {"?Select", "&Seleccionar"}})
      w.add(rt::Control::button(use, text));
    w.add(rt::Control::entry("?LOC:NOMBRE", "@s30", rt::Binding::of(typed)));
    names.bind("loc:marca", &marca);
    view.setNames(&names);
    view.addRelated(g);
    view.setFillRow([this] {
      g.CODE = t.GRUPO;
      if (!g.get(g.GRPLLAVE).ok()) g.clear();
      marca = t.NUM > 5 ? 1 : 0;
    });
    view.addOrder(&t.BRWLLAVE, LocatorKind::Step, "BRW:NOMBRE");
    t.CIA = "C1";
    t.BOD = "01";
    view.setRange(2);
    list = std::make_unique<BrowseList>(win, "?Browse:1", view);
    list->setPageSize(3);
    list->setButtons({"?Insert:3", "?Change:3", "?Delete:3", "?Select"}, 3);
    list->setEntryLocator("?LOC:NOMBRE");
    win.addComponent(*list);
  }
  bool play(rt::ScriptDisplay& s) {
    {
      rt::ScopedDisplay use(s);
      result = win.run();
    }
    return s.passed();
  }
  // An expectation on the buffer, checked when the window next waits.
  std::function<std::string(rt::Window&)> bufferHolds(std::string id) {
    return [this, id](rt::Window&) {
      return t.ID.str() == id ? std::string() : "the buffer holds " + t.ID.str() + ", not " + id;
    };
  }

  testsupport::TestDatabase tdb;
  Rows t;
  Groups g;
  double marca = 0;
  rt::Text<30> typed;
  rt::expr::BindingTable names;
  BrowseView view{t};
  ListWindow win{t};
  std::unique_ptr<BrowseList> list;
  uint8_t result = 0;
};

TEST_F(BrowseListTest, ShowsFormattedCellsPagesAndLocates) {
  buildRowList();
  rt::ScriptDisplay s;
  s.window("Lista")
      .expectRows("?Browse:1", {{"R1", "Alfa", "1.50", "02.01.2026", "Uno", "0"},
                                {"R2", "Beta", "3.00", "03.01.2026", "Dos", "0"},
                                {"R3", "Delta", "4.50", "04.01.2026", "Uno", "0"}})
      .expectSelected("?Browse:1", 1)
      .expectHidden("?Select")  // only under the select request
      .pickRow("?Browse:1", 2)
      .expect(bufferHolds("R2"))
      .expect([this](rt::Window&) {
        return g.DESCR.str() == "Dos" ? "" : "the fill hook did not run for the highlighted row";
      })
      .focus("?Browse:1")
      .alertKey(browse_key::kPageDown)
      .expectRows("?Browse:1",
                  {{"R4", "Epsilon", "6.00", "05.01.2026", "Dos", "1"}, {"R5"}, {"R6"}})
      .expectSelected("?Browse:1", 2)
      .expect(bufferHolds("R5"))
      .alertKey(browse_key::kEnd)
      .expectRows("?Browse:1", {{"R6"}, {"R7"}, {"R8"}})
      .expectSelected("?Browse:1", 3)
      .alertKey(browse_key::kPageDown)  // from the last page: it stays
      .expectRows("?Browse:1", {{"R6"}, {"R7"}, {"R8"}})
      .alertKey(browse_key::kHome)
      .expectRows("?Browse:1", {{"R1"}, {"R2"}, {"R3"}})
      .alertKey(browse_key::kPageUp)  // from the first page: it stays
      .expectRows("?Browse:1", {{"R1"}, {"R2"}, {"R3"}})
      .alertKey('G')  // the step locator
      .expectRows("?Browse:1", {{"R5", "Gama"}, {"R6"}, {"R7"}})
      .expectSelected("?Browse:1", 1)
      .type("?LOC:NOMBRE", "S")  // the entry locator, near the end: the page fills backward
      .expectRows("?Browse:1", {{"R6"}, {"R7", "Sigma"}, {"R8"}})
      .expectSelected("?Browse:1", 2)
      .expect(bufferHolds("R7"))
      // A column given another picture and field shows them from the next page on.
      .expect([this](rt::Window&) {
        rt::Column& c = list->model().columns.at(2);
        c.picture = "@n-8.1";
        c.field = "LOC:MARCA";
        return std::string();
      })
      .alertKey(browse_key::kHome)
      .expectRows("?Browse:1", {{"R1", "Alfa", "0.0"}, {"R2", "Beta", "0.0"}, {"R3"}})
      .closeWindow();
  EXPECT_TRUE(play(s)) << s.report();
  // The hidden column carries its field.
  EXPECT_EQ(list->model().rows.at(0).cells.at(6), "C1");
}

TEST_F(BrowseListTest, ChildCallsWorkOnTheBufferAndTheListFollowsTheChangedRow) {
  buildRowList();
  win.children = {
      [this] {  // insert: the form fills the record it was given
        t.ID = "R9";
        t.NOMBRE = "Carlos";
        return t.insert().ok() ? response::kCompleted : response::kCancelled;
      },
      [this] {  // change: a new name moves the row
        t.NOMBRE = "Pablo";
        return t.update().ok() ? response::kCompleted : response::kCancelled;
      },
      [this] { return t.remove().ok() ? response::kCompleted : response::kCancelled; },
      [this] {  // a form cancelled after typing
        t.NOMBRE = "Tecleado";
        return response::kCancelled;
      },
  };
  rt::ScriptDisplay s;
  s.window("Lista")
      .press("?Insert:3")
      .expectRows("?Browse:1", {{"R9", "Carlos"}, {"R3"}, {"R4"}})
      .expectSelected("?Browse:1", 1)
      .pickRow("?Browse:1", 2)
      .press("?Change:3")
      .expectRows("?Browse:1", {{"R3", "Pablo"}, {"R7"}, {"R8"}})
      .expectSelected("?Browse:1", 1)
      .press("?Delete:3")  // the row that followed is highlighted
      .expectRows("?Browse:1", {{"R6"}, {"R7"}, {"R8"}})
      .expectSelected("?Browse:1", 2)
      .press("?Change:3")
      .expect([this](rt::Window&) {
        return t.NOMBRE.str() == "Sigma" ? "" : "a cancelled form left " + t.NOMBRE.str();
      })
      .closeWindow();
  EXPECT_TRUE(play(s)) << s.report();
  ASSERT_EQ(win.calls.size(), 4u);
  const ChildCall& ins = win.calls[0];
  EXPECT_EQ(ins.request, request::kInsert);
  EXPECT_EQ(ins.number, 3);
  // A cleared record inside the range.
  EXPECT_EQ(ins.id + "|" + ins.cia + "|" + ins.bod + "|" + ins.nombre, "|C1|01|");
  EXPECT_EQ(win.calls[1].request, request::kChange);
  EXPECT_EQ(win.calls[1].id, "R3");
  EXPECT_EQ(win.calls[2].request, request::kDelete);
  EXPECT_EQ(win.calls[2].id, "R3");
  EXPECT_EQ(win.calls[3].id, "R7");
}

TEST_F(BrowseListTest, SwitchedOffActionsDoNothingFromButtonKeyOrMenu) {
  buildRowList();
  list->insertEnabled = list->changeEnabled = list->deleteEnabled = false;
  rt::ScriptDisplay s;
  s.window("Lista")
      .press("?Insert:3")
      .press("?Change:3")
      .press("?Delete:3")
      .focus("?Browse:1")
      .alertKey(browse_key::kInsert)
      .alertKey(browse_key::kDelete)
      .pickRow("?Browse:1", 2)
      .alertKey(browse_key::kEnter)  // the change action's key, as a double click
      .expectRows("?Browse:1", {{"R1"}, {"R2"}, {"R3"}})
      .closeWindow();
  EXPECT_TRUE(play(s)) << s.report();
  EXPECT_TRUE(win.calls.empty());
  EXPECT_TRUE(list->popupActions().empty());
  EXPECT_EQ(list->perform(BrowseAction::Change), classlib::Level::Benign);

  list->changeEnabled = true;
  EXPECT_EQ(list->popupActions(), std::vector<BrowseAction>{BrowseAction::Change});
  list->popupMenu = false;  // the frame removed the menu
  EXPECT_TRUE(list->popupActions().empty());
}

TEST_F(BrowseListTest, SelectClosesCompletedWithTheHighlightedRowUnderTheSelectRequest) {
  buildRowList();
  win.setRequest(request::kSelect);
  rt::ScriptDisplay s;
  s.window("Lista").expectHidden("?Select", false).pickRow("?Browse:1", 3).press("?Select");
  EXPECT_TRUE(play(s)) << s.report();
  EXPECT_EQ(result, response::kCompleted);
  EXPECT_EQ(t.ID.str(), "R3");
}

TEST_F(BrowseListTest, LowerListFollowsTheUpperListsHighlight) {
  rt::Window& w = win.window();
  w.add(rt::Control::listBox("?Browse:1", {rt::column("Grupo", "@s4", 4, "GRP:CODE")}));
  w.add(rt::Control::listBox("?List", {rt::column("Codigo", "@s10", 10, "BRW:ID"),
                                       rt::column("Nombre", "@s30", 30, "BRW:NOMBRE")}));
  w.add(rt::Control::button("?Insert", "I&nsertar"));
  BrowseView groups(g);
  groups.addOrder(&g.GRPLLAVE);
  BrowseList upper(win, "?Browse:1", groups);
  view.addOrder(&t.BRWLLAVE2);
  view.setRange(1);
  BrowseList lower(win, "?List", view);
  lower.setPageSize(5);
  lower.setButtons({"?Insert", "", "", ""}, 4);
  lower.follow(upper, [this] { t.GRUPO = g.CODE; });
  win.addComponent(upper);
  win.addComponent(lower);
  win.children = {[this] { return response::kCancelled; }};

  rt::ScriptDisplay s;
  s.window("Lista")
      .expectRows("?Browse:1", {{"G1"}, {"G2"}})
      .expectRows("?List", {{"O1"}, {"R1"}, {"R3"}, {"R5"}, {"R7"}})  // any company
      .pickRow("?Browse:1", 2)
      .expectRows("?List", {{"R2"}, {"R4"}, {"R6"}, {"R8"}})
      .press("?Insert")
      .closeWindow();
  EXPECT_TRUE(play(s)) << s.report();
  ASSERT_EQ(win.calls.size(), 1u);
  EXPECT_EQ(win.calls[0].number, 4);
  EXPECT_EQ(t.GRUPO.str(), "G2");  // the range value stays for the insert
}

TEST_F(BrowseListTest, HeaderOrdersAndEdgeMovesKeepTheHighlightedRow) {
  buildRowList();
  list->open();
  ASSERT_TRUE(list->locate("Gama").ok());
  ASSERT_EQ(list->selectedRow()->key.at(0), "R5");

  ASSERT_TRUE(list->applyOrder("-BRW:NOMBRE").ok());
  EXPECT_EQ(list->selectedRow()->key.at(0), "R5");
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"R5", "R4", "R3"}));
  // An order the database cannot read changes nothing.
  EXPECT_FALSE(list->applyOrder("+SUB(BRW:NOMBRE, 2, 1)").ok());
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"R5", "R4", "R3"}));

  ASSERT_TRUE(list->resetSort().ok());
  EXPECT_EQ(list->selectedRow()->key.at(0), "R5");
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"R5", "R6", "R7"}));

  // Moving past the last row reads the next page and highlights the row after it; moving
  // before the first row, the row before.
  ASSERT_TRUE(list->home().ok());
  rt::Event past = rt::Event::of(rt::EventKind::NewSelection, list->control());
  past.row = 4;
  list->takeEvent(past);
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"R4", "R5", "R6"}));
  EXPECT_EQ(list->selected(), 1);
  past.row = 0;
  list->takeEvent(past);
  EXPECT_EQ(ids(*list), (std::vector<std::string>{"R1", "R2", "R3"}));
  EXPECT_EQ(list->selected(), 3);
  EXPECT_EQ(t.ID.str(), "R3");
}

}  // namespace
