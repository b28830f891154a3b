// The header sort of a browse list over GSAP (the suppliers of supply groups), driven through
// ScriptDisplay as a user would: plain, Ctrl and Shift clicks with the order expression the
// browse receives, the rows it then shows and the marks in the headers; the pressed cell while
// the button is held and dragged; the columns that cannot be sorted; and the reset when the
// browse changes to another of its designed orders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/browse_list.h"
#include "classlib/view.h"
#include "classlib/window_manager.h"
#include "db/schema.h"
#include "gxdata/tables.h"
#include "pavrq/listsort/browse_header_sort.h"
#include "runtime/expr/binding_table.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"
#include "support/test_database.h"

namespace {

constexpr const char* kTitle = "Proveedores por Grupo";
constexpr const char* kList = "?Browse:1";
constexpr const char* kRegion = "?HeaderSort:Browse:1";
// The primary key GSAPLLAVE, as the header sort ends every order with it.
const std::string kKey = "+GSAP:COMPANIA,+GSAP:BODEGA,+GSAP:UPG,+GSAP:IDTERCERO";

// Records each expression handed to the browse before the browse takes it.
class RecordingSort : public pavrq::BrowseHeaderSort {
 public:
  RecordingSort(classlib::WindowManager& m, classlib::BrowseList& l,
                std::vector<std::string>& applied)
      : BrowseHeaderSort(m, l), applied_(applied) {}
  bool caseSensitive = false;  // clears NOCASE, which Init sets

  void ApplyOrder(std::string_view expression) override {
    applied_.emplace_back(expression);
    BrowseHeaderSort::ApplyOrder(expression);
  }
  std::string SortTerm(std::string_view picture, std::string_view label,
                       std::string_view sign) override {
    if (caseSensitive) NOCASE = false;
    return BrowseHeaderSort::SortTerm(picture, label, sign);
  }

 private:
  std::vector<std::string>& applied_;
};

// The browse: group "Suministro" over the supplier and its index, a name the fill hook makes
// (not a field of the view), the company carried hidden, and two designed orders on two tabs.
class SupplierBrowse : public classlib::WindowManager {
 public:
  SupplierBrowse() : WindowManager(kTitle), GSAP(gxdata::GSAP()), view(GSAP) {
    const rt::ControlId sheet = window_.add(rt::Control::sheet("?Sheet1"));
    bySupplier = window_.add(rt::Control::tab("?Tab:1", "Por Proveedor"), sheet);
    byIndex = window_.add(rt::Control::tab("?Tab:2", "Por Indice"), sheet);
    rt::Control list = rt::Control::listBox(
        kList, {rt::column("Grupo", "@s4", 4, "GSAP:UPG"),
                rt::column("Descripción", "@s10", 10, "GSAP:IDTERCERO"),
                rt::column("Indice", "@n6.2", 6, "GSAP:INDICE", rt::Justify::Right),
                rt::column("Nombre", "@s20", 20, "LOC:NOMBRE"),
                rt::column("Compañía", "@s20", 0, "GSAP:COMPANIA")});
    list.list.groups = {{"Suministro", 2, 3}};
    list.list.headerHeight = 24;
    list.rect = {10, 20, 240, 120};
    window_.add(std::move(list));

    names.bind("loc:nombre", &name);
    view.setNames(&names);
    view.addRowValue("LOC:NOMBRE");
    view.setFillRow([this] { name = "Proveedor " + GSAP.IDTERCERO.str(); });
    view.addOrder(&GSAP.GSAPLLAVE, classlib::LocatorKind::Step, "GSAP:UPG");
    view.addOrder(&GSAP.GSAPLLAVE2);
    GSAP.COMPANIA = "C01";
    GSAP.BODEGA = "01";
    view.setRange(2);
    browse = std::make_unique<classlib::BrowseList>(*this, kList, view);
    addComponent(*browse);
    sort = static_cast<RecordingSort*>(
        &headerSorts.add(std::make_unique<RecordingSort>(*this, *browse, applied)));
    addComponent(headerSorts);
  }

  // A tab shows the list in its designed order; the tab already shown changes nothing.
  classlib::Level takeEvent(const rt::Event& e) override {
    if (e.kind == rt::EventKind::TabChanged) {
      const int order = window_.at(e.control).selectedTab == byIndex ? 2 : 1;
      if (order != view.order()) (void)browse->setOrder(order);
      return classlib::Level::Notify;
    }
    return WindowManager::takeEvent(e);
  }

  gxdata::GSAP_Table& GSAP;
  classlib::BrowseView view;
  rt::Text<30> name;
  rt::expr::BindingTable names;
  std::unique_ptr<classlib::BrowseList> browse;
  pavrq::HeaderSortComponent headerSorts{*this};
  std::vector<std::string> applied;
  RecordingSort* sort = nullptr;
  rt::ControlId bySupplier = rt::kNoControl, byIndex = rt::kNoControl;
};

class BrowseHeaderSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tdb.ok()) << tdb.error();
    ASSERT_TRUE(db::createSchema(gxdata::allTables()).ok());
    // Case decides between sorting by UPPER( ) and by the text itself.
    add("C01", "G1", "Alfa", 3.0);
    add("C01", "G2", "Alfa", 1.5);
    add("C01", "G1", "beta", 2.0);
    add("C01", "G2", "Delta", 2.0);
    add("C01", "G1", "gama", 0.5);
    add("C02", "G1", "Otra", 1.0);  // another company: never listed
  }
  static void add(const char* company, const char* group, const char* supplier, double index) {
    gxdata::GSAP_Table GSAP;
    GSAP.COMPANIA = company;
    GSAP.BODEGA = "01";
    GSAP.UPG = group;
    GSAP.IDTERCERO = supplier;
    GSAP.INDICE = index;
    ASSERT_TRUE(GSAP.insert().ok());
  }
  bool play(rt::ScriptDisplay& s) {
    rt::ScopedDisplay use(s);
    browse.run();
    return s.passed();
  }
  // An expectation on the list control that the script does not offer.
  static std::function<std::string(rt::Window&)> column(
      int n, std::function<std::string(const rt::Column&)> check) {
    return [n, check](rt::Window& w) { return check(*w.find(kList)->list.column(n)); };
  }

  using Rows = std::vector<std::vector<std::string>>;
  const Rows designed{
      {"G1", "Alfa"}, {"G1", "beta"}, {"G1", "gama"}, {"G2", "Alfa"}, {"G2", "Delta"}};

  testsupport::TestDatabase tdb;
  SupplierBrowse browse;
};

TEST_F(BrowseHeaderSortTest, PlainClickSortsByTheColumnAndTheNextFlipsIt) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .expectRows(kList, designed)
      .headerClick(kList, 2)
      .expectHeader(kList, 2, "Descripción[+]")
      .expectHeader(kList, 3, "Indice")
      .expectRows(kList,
                  {{"G1", "Alfa"}, {"G2", "Alfa"}, {"G1", "beta"}, {"G2", "Delta"}, {"G1", "gama"}})
      .headerClick(kList, 2)
      .expectHeader(kList, 2, "Descripción[-]")
      .expectRows(kList,
                  {{"G1", "gama"}, {"G2", "Delta"}, {"G1", "beta"}, {"G1", "Alfa"}, {"G2", "Alfa"}})
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  // The supplier sorts through UPPER( ), so it does not cover its key component.
  EXPECT_EQ(browse.applied, (std::vector<std::string>{"+UPPER(GSAP:IDTERCERO)," + kKey,
                                                      "-UPPER(GSAP:IDTERCERO)," + kKey}));
  EXPECT_EQ(browse.view.orderExpression(), "-UPPER(GSAP:IDTERCERO)," + kKey);
}

TEST_F(BrowseHeaderSortTest, CtrlClicksAddColumnsAndFlipThemInPlaceAPlainClickStartsOver) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .headerClick(kList, 2)
      .headerClick(kList, 3, rt::Mod::Ctrl)
      .expectHeader(kList, 2, "Descripción[+1]")
      .expectHeader(kList, 3, "Indice[+2]")
      .headerClick(kList, 1, rt::Mod::Ctrl)
      .expectHeader(kList, 1, "Grupo[+3]")
      .headerClick(kList, 2, rt::Mod::Ctrl)
      .expectHeader(kList, 2, "Descripción[-1]")
      .expectHeader(kList, 3, "Indice[+2]")
      .expectHeader(kList, 1, "Grupo[+3]")
      .expectRows(kList,
                  {{"G1", "gama"}, {"G2", "Delta"}, {"G1", "beta"}, {"G2", "Alfa"}, {"G1", "Alfa"}})
      // A plain click on another column: that column alone, ascending; equal indexes in key
      // order.
      .headerClick(kList, 3)
      .expectHeader(kList, 1, "Grupo")
      .expectHeader(kList, 2, "Descripción")
      .expectHeader(kList, 3, "Indice[+]")
      .expectRows(kList, {{"G1", "gama", "0.50"},
                          {"G2", "Alfa", "1.50"},
                          {"G1", "beta", "2.00"},
                          {"G2", "Delta", "2.00"},
                          {"G1", "Alfa", "3.00"}})
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  // The index is a number: it never sorts through UPPER( ).
  EXPECT_EQ(
      browse.applied,
      (std::vector<std::string>{
          "+UPPER(GSAP:IDTERCERO)," + kKey, "+UPPER(GSAP:IDTERCERO),+GSAP:INDICE," + kKey,
          "+UPPER(GSAP:IDTERCERO),+GSAP:INDICE,+UPPER(GSAP:UPG)," + kKey,
          "-UPPER(GSAP:IDTERCERO),+GSAP:INDICE,+UPPER(GSAP:UPG)," + kKey, "+GSAP:INDICE," + kKey}));
}

TEST_F(BrowseHeaderSortTest, ShiftClickDropsTheHeaderSortForThePrimaryKey) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .headerClick(kList, 3)
      .headerClick(kList, 2, rt::Mod::Ctrl)
      .headerClick(kList, 1, rt::Mod::Shift)
      .expectHeader(kList, 1, "Grupo")
      .expectHeader(kList, 2, "Descripción")
      .expectHeader(kList, 3, "Indice")
      .expectRows(kList, designed)
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  // The browse first gets its own order back, then the key alone.
  ASSERT_EQ(browse.applied.size(), 4u);
  EXPECT_EQ(browse.applied[2], "");
  EXPECT_EQ(browse.applied[3], kKey);
  EXPECT_TRUE(browse.sort->QUEUELISTSORT.empty());
}

TEST_F(BrowseHeaderSortTest, AColumnSortedByItsOwnTextCoversItsKeyComponent) {
  browse.sort->caseSensitive = true;
  rt::ScriptDisplay s;
  s.window(kTitle)
      .headerClick(kList, 2)
      .expectRows(kList,
                  {{"G1", "Alfa"}, {"G2", "Alfa"}, {"G2", "Delta"}, {"G1", "beta"}, {"G1", "gama"}})
      .headerClick(kList, 2)
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  EXPECT_EQ(browse.applied,
            (std::vector<std::string>{"+GSAP:IDTERCERO,+GSAP:COMPANIA,+GSAP:BODEGA,+GSAP:UPG",
                                      "-GSAP:IDTERCERO,+GSAP:COMPANIA,+GSAP:BODEGA,+GSAP:UPG"}));
}

TEST_F(BrowseHeaderSortTest, TheCellLooksPressedWhileTheButtonIsHeldOverIt) {
  auto offset = [](int expected) {
    return column(3, [expected](const rt::Column& c) {
      return c.headerOffset == expected ? std::string()
                                        : "header offset " + std::to_string(c.headerOffset);
    });
  };
  rt::ScriptDisplay s;
  s.window(kTitle)
      .mouseDown(kList, 0, 3)
      .expectHidden(kRegion, false)
      // The lower of the group's two header lines, from the end of "Grupo" (4 characters).
      .expect([](rt::Window& w) {
        const rt::Rect r = w.find(kRegion)->rect;
        return r.x == 10 + 4 * 4 + 10 * 4 && r.y == 32 && r.width == 6 * 4 && r.height == 12
                   ? std::string()
                   : "region at " + std::to_string(r.x) + "," + std::to_string(r.y);
      })
      .expect(offset(-1))  // a right-justified header moves right by shrinking its offset
      .mouseLeave(kList)
      .expect(offset(0))
      .expectHidden(kRegion, false)
      .mouseEnter(kList, 0, 3)
      .expect(offset(-1))
      .mouseUp(kList, 0, 3)
      .expect(offset(0))
      .expectHidden(kRegion)
      .expectHeader(kList, 3, "Indice[+]")
      .expectFocus(kList)
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  EXPECT_EQ(browse.applied.size(), 1u);
  EXPECT_EQ(browse.sort->outerBevel(), pavrq::Bevel::Flat);
}

TEST_F(BrowseHeaderSortTest, OnlyAReleaseOverThePressedCellSorts) {
  using Steps = std::function<void(rt::ScriptDisplay&)>;
  struct Case {
    const char* name;
    Steps steps;
    bool sorts;
  };
  const Case cases[] = {
      {"released over the cell",
       [](rt::ScriptDisplay& s) { s.mouseDown(kList, 0, 3).mouseUp(kList, 0, 3); }, true},
      {"dragged over another cell and back",
       [](rt::ScriptDisplay& s) {
         s.mouseDown(kList, 0, 3)
             .mouseMove(kList, 0, 2)
             .mouseMove(kList, 0, 3)
             .mouseUp(kList, 0, 3);
       },
       true},
      {"released over another cell",
       [](rt::ScriptDisplay& s) {
         s.mouseDown(kList, 0, 3).mouseMove(kList, 0, 2).mouseUp(kList, 0, 2);
       },
       false},
      {"released over a row",
       [](rt::ScriptDisplay& s) { s.mouseDown(kList, 0, 3).mouseUp(kList, 1, 3); }, false},
      {"off the region and back",
       [](rt::ScriptDisplay& s) {
         s.mouseDown(kList, 0, 3)
             .mouseLeave(kRegion)
             .mouseEnter(kRegion, 0, 0)
             .mouseUp(kRegion, 0, 0);
       },
       true},
      {"off the region and released",
       [](rt::ScriptDisplay& s) {
         s.mouseDown(kList, 0, 3).mouseLeave(kRegion).mouseUp(kRegion, 0, 0);
       },
       false},
      {"pressed on a resize border",
       [](rt::ScriptDisplay& s) {
         s.mouseDown(kList, 0, 3, rt::Mod::None, rt::Zone::ResizeBorder)
             .expectHidden(kRegion)
             .mouseUp(kList, 0, 3);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SupplierBrowse fresh;
    rt::ScriptDisplay s;
    s.window(kTitle);
    c.steps(s);
    s.expectHidden(kRegion).expectHeader(kList, 3, c.sorts ? "Indice[+]" : "Indice").closeWindow();
    {
      rt::ScopedDisplay use(s);
      fresh.run();
    }
    EXPECT_TRUE(s.passed()) << s.report();
    EXPECT_EQ(fresh.applied.size(), c.sorts ? 1u : 0u);
    EXPECT_EQ(fresh.sort->MOUSEREGIONSTATUS, 0);
  }
}

TEST_F(BrowseHeaderSortTest, ColumnsThatCannotBeSortedChangeNothing) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .headerClick(kList, 2)
      .headerClick(kList, 4)  // "Nombre": made by the fill hook, not a field of the view
      .expectHidden(kRegion)
      .headerClick(kList, 5, rt::Mod::Ctrl)  // hidden
      .headerClick(kList, 0)                 // the band past the last column
      .expectHeader(kList, 2, "Descripción[+]")
      .expectHeader(kList, 4, "Nombre")
      .expectHeader(kList, 5, "Compañía")
      // A plain click on a row still moves the highlight and the buffer.
      .mouseDown(kList, 3, 2)
      .expectSelected(kList, 3)
      .expect([this](rt::Window&) {
        return browse.GSAP.IDTERCERO.str() == "beta" ? "" : "buffer " + browse.GSAP.IDTERCERO.str();
      })
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  EXPECT_EQ(browse.applied, (std::vector<std::string>{"+UPPER(GSAP:IDTERCERO)," + kKey}));
}

TEST_F(BrowseHeaderSortTest, AnotherDesignedOrderResetsTheHeaderSortTheSameOrderDoesNot) {
  rt::ScriptDisplay s;
  s.window(kTitle)
      .headerClick(kList, 2)
      .selectTab("?Tab:2")
      .expectHeader(kList, 2, "Descripción")
      .expectRows(kList,
                  {{"G1", "gama"}, {"G1", "beta"}, {"G1", "Alfa"}, {"G2", "Alfa"}, {"G2", "Delta"}})
      // The toggle was reset too: this click sorts ascending again instead of flipping.
      .headerClick(kList, 2)
      .expectHeader(kList, 2, "Descripción[+]")
      .selectTab("?Tab:2")
      .expectHeader(kList, 2, "Descripción[+]")
      .expectRows(kList,
                  {{"G1", "Alfa"}, {"G2", "Alfa"}, {"G1", "beta"}, {"G2", "Delta"}, {"G1", "gama"}})
      .selectTab("?Tab:1")
      .expectHeader(kList, 2, "Descripción")
      .expectRows(kList, designed)
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  EXPECT_EQ(browse.applied, (std::vector<std::string>{"+UPPER(GSAP:IDTERCERO)," + kKey,
                                                      "+UPPER(GSAP:IDTERCERO)," + kKey}));
}

TEST_F(BrowseHeaderSortTest, ClosingTheWindowDisposesOfTheSort) {
  rt::ScriptDisplay s;
  s.window(kTitle).headerClick(kList, 2).closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  EXPECT_EQ(browse.sort->REGIONCONTROL, rt::kNoControl);
  EXPECT_EQ(browse.window().find(kRegion), nullptr);
  EXPECT_EQ(browse.window().find(kList)->list.headerText(2), "Descripción");
}

// The browse re-reads its page in the order it is given, so sorting the page after it moves
// nothing there; sorted by another order, each row shown must still bring its own record.
TEST_F(BrowseHeaderSortTest, SortingThePageKeepsEachRowWithItsRecord) {
  classlib::BrowseList& list = *browse.browse;
  list.open();
  ASSERT_TRUE(list.select(1));
  pavrq::BrowseRows rows(list);
  rows.sort("-UPPER(GSAP:IDTERCERO),-GSAP:UPG");
  const std::vector<std::string> expected{"gama", "Delta", "beta", "Alfa", "Alfa"};
  ASSERT_EQ(list.model().rows.size(), expected.size());
  EXPECT_EQ(list.selected(), 5) << "the highlighted G1 Alfa is now the last row";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rt::clip(list.model().rows[i].cells[1]), expected[i]);
    ASSERT_TRUE(list.select(static_cast<int>(i) + 1));
    EXPECT_EQ(browse.GSAP.IDTERCERO.str(), expected[i]) << "row " << i + 1;
  }
  ASSERT_TRUE(list.select(4));
  EXPECT_EQ(browse.GSAP.UPG.str(), "G2");
}

}  // namespace
