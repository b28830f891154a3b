// The parts of the header sort that need no database: the term of a column by its picture, the
// pressed cell's place in the header band, setting up and taking down, and the events of a
// display that knows where the pointer is (a click reported on another control, a leave that
// still lies over the cell) or of a list that is hidden.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pavrq/listsort/header_cell.h"
#include "pavrq/listsort/list_header_sort.h"
#include "runtime/window/keys.h"

namespace {

using pavrq::ListHeaderSort;

TEST(SortTermTest, TextPicturesSortThroughUpperOnlyWhenNoCase) {
  struct Case {
    const char* picture;
    const char* withNoCase;
  };
  const Case cases[] = {
      {"@s10", "+UPPER(GSAP:IDTERCERO)"}, {"@S20", "+UPPER(GSAP:IDTERCERO)"},
      {"@n6.2", "+GSAP:IDTERCERO"},       {"@N-18.2", "+GSAP:IDTERCERO"},
      {"@d6", "+GSAP:IDTERCERO"},         {"@D12", "+GSAP:IDTERCERO"},
      {"@t1", "+GSAP:IDTERCERO"},         {"@e12.3", "+GSAP:IDTERCERO"},
      {"", "+UPPER(GSAP:IDTERCERO)"},     {"@p###p", "+UPPER(GSAP:IDTERCERO)"},
      {"n6", "+UPPER(GSAP:IDTERCERO)"},  // no "@": not a number picture
  };
  ListHeaderSort sort;
  for (const Case& c : cases) {
    sort.NOCASE = true;
    EXPECT_EQ(sort.SortTerm(c.picture, "GSAP:IDTERCERO", "+"), c.withNoCase) << c.picture;
    sort.NOCASE = false;
    EXPECT_EQ(sort.SortTerm(c.picture, "GSAP:IDTERCERO", "-"), "-GSAP:IDTERCERO") << c.picture;
  }
}

// A list at (10, 20), 200 wide, with a 24-unit header band; column 3 sits inside two groups.
rt::Control groupedList(bool verticalScroll) {
  rt::Control list = rt::Control::listBox(
      "?List", {rt::column("Grupo", "@s4", 4, "A:G"), rt::column("Nombre", "@s10", 10, "A:N"),
                rt::column("Valor", "@n6", 6, "A:V"), rt::column("Oculta", "@s4", 0, "A:O"),
                rt::column("Notas", "@s30", 30, "A:X")});
  list.rect = {10, 20, 200, 24};
  list.list.headerHeight = 24;
  list.list.verticalScroll = verticalScroll;
  list.list.groups = {{"Datos", 2, 3}, {"Cifras", 3, 3}};
  return list;
}

TEST(HeaderCellTest, CoversTheColumnsOwnHeaderLineAndStopsShortOfTheRightEdge) {
  struct Case {
    int column;
    bool scroll;
    rt::Rect cell;
  };
  const Case cases[] = {
      {1, false, {10, 20, 16, 24}},   // in no group: the whole band
      {2, false, {26, 32, 40, 12}},   // one group: the lower of two lines
      {3, false, {66, 36, 24, 8}},    // two groups: the lowest of three lines
      {5, false, {90, 20, 117, 24}},  // cut at the width less the border
      {5, true, {90, 20, 100, 24}},   // cut at the width less the scroll bar
  };
  for (const Case& c : cases) {
    const rt::Rect r = pavrq::headerCell(groupedList(c.scroll), c.column);
    EXPECT_EQ(r.x, c.cell.x) << "column " << c.column;
    EXPECT_EQ(r.y, c.cell.y) << "column " << c.column;
    EXPECT_EQ(r.width, c.cell.width) << "column " << c.column;
    EXPECT_EQ(r.height, c.cell.height) << "column " << c.column;
  }
}

// A window with one laid-out list of three rows and a button, and a header sort over it.
class DirectEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Control list = rt::Control::listBox(
        "?List", {rt::column("Nombre", "@s10", 10, "LOC:NOMBRE"),
                  rt::column("Valor", "@n6", 6, "LOC:VALOR", rt::Justify::Right)});
    list.rect = {10, 20, 200, 60};
    list.list.headerHeight = 12;
    list.list.rows = {{{"b", "2"}, 1}, {{"c", "1"}, 2}, {{"a", "3"}, 3}};
    listId = w.add(std::move(list));
    button = w.add(rt::Control::button("?OK", "Aceptar"));
    rows.emplace(w, listId);
    sort.Init(*rows, w, listId);
    sort.AddAlerts();
  }

  // What a display reports for a left click on `on`: the list records the press, then the
  // click comes as a key. Answers whether the header sort claimed the reported click.
  bool click(rt::ControlId on, int row, int column, int key, int x = 0, int y = 0,
             rt::Zone zone = rt::Zone::Header) {
    rt::ListModel& m = w.at(listId).list;
    m.pressedRow = row;
    m.pressedColumn = column;
    m.pressedZone = zone;
    rt::Event e = rt::Event::alertKey(rt::EventKind::BeforeAlertKey, key, on);
    e.row = row;
    e.column = column;
    e.x = x;
    e.y = y;
    EXPECT_TRUE(sort.TakeEvent(e)) << "the key code of a left click is always taken";
    e.kind = rt::EventKind::AlertKey;
    return sort.TakeEvent(e);
  }
  void pointer(rt::EventKind kind, rt::ControlId on, int x, int y, int row = 0, int column = 0) {
    rt::Event e = rt::Event::of(kind, on);
    e.x = x;
    e.y = y;
    e.row = row;
    e.column = column;
    EXPECT_FALSE(sort.TakeEvent(e)) << "pointer events are never claimed";
  }
  std::vector<std::string> firstCells() {
    std::vector<std::string> out;
    for (const rt::ListRow& r : w.at(listId).list.rows) out.push_back(r.cells[0]);
    return out;
  }
  const rt::Control& region() { return w.at(sort.REGIONCONTROL); }

  rt::Window w{"Lista"};
  rt::ControlId listId = rt::kNoControl, button = rt::kNoControl;
  std::optional<pavrq::ListRows> rows;
  ListHeaderSort sort;
};

TEST_F(DirectEventsTest, InitSetsUpOnceAndDisposeTakesTheRegionAway) {
  const rt::ControlId region = sort.REGIONCONTROL;
  ASSERT_NE(region, rt::kNoControl);
  EXPECT_EQ(w.at(region).kind, rt::ControlKind::Region);
  EXPECT_EQ(w.at(region).use, "?HeaderSort:List");
  EXPECT_FALSE(w.at(region).visible);
  EXPECT_EQ(w.at(region).rect.width, 1);
  EXPECT_EQ(sort.QUEUELISTHEADER.size(), 2u);
  EXPECT_TRUE(w.at(listId).alertKeys.count(rt::kMouseLeft));
  EXPECT_TRUE(w.alerted(rt::kShiftMouseLeft) && w.alerted(rt::kCtrlMouseLeft));

  sort.Init(*rows, w, listId);
  EXPECT_EQ(sort.REGIONCONTROL, region);
  EXPECT_EQ(w.controls().size(), 3u) << "a second Init made another region";

  ASSERT_TRUE(click(listId, 0, 1, rt::kMouseLeft));
  pointer(rt::EventKind::MouseRelease, listId, 0, 0, 0, 1);  // released where it was pressed
  EXPECT_EQ(w.at(listId).list.headerText(1), "Nombre[+]");
  sort.Dispose();
  EXPECT_EQ(w.at(listId).list.headerText(1), "Nombre");
  EXPECT_EQ(w.get(region), nullptr);
  EXPECT_EQ(sort.REGIONCONTROL, rt::kNoControl);
  EXPECT_TRUE(sort.QUEUELISTHEADER.empty() && sort.QUEUELISTSORT.empty());
  EXPECT_FALSE(sort.TakeEvent(rt::Event::alertKey(rt::EventKind::BeforeAlertKey, 1, listId)));
}

TEST_F(DirectEventsTest, AHiddenListOrAResizeBorderNeverStartsAPress) {
  w.at(listId).visible = false;
  EXPECT_FALSE(click(listId, 0, 1, rt::kMouseLeft));
  EXPECT_FALSE(click(button, 0, 1, rt::kCtrlMouseLeft, 30, 25));
  w.at(listId).visible = true;
  EXPECT_FALSE(click(listId, 0, 1, rt::kMouseLeft, 0, 0, rt::Zone::ResizeBorder));
  EXPECT_FALSE(click(button, 0, 1, rt::kCtrlMouseLeft, 30, 25, rt::Zone::ResizeBorder));
  EXPECT_EQ(sort.MOUSEREGIONSTATUS, 0);
  EXPECT_FALSE(region().visible);
}

TEST_F(DirectEventsTest, PositionsDecideWhereTheClickAndThePointerAre) {
  // A Ctrl click reported on another control, outside the header band: not the list's.
  EXPECT_FALSE(click(button, 0, 2, rt::kCtrlMouseLeft, 60, 40));
  // Over the band of column 2 (x 50..73): a press on it.
  ASSERT_TRUE(click(button, 0, 2, rt::kCtrlMouseLeft, 60, 25));
  EXPECT_EQ(sort.LASTKEYCODE, rt::kCtrlMouseLeft);
  EXPECT_EQ(region().rect.x, 50);
  EXPECT_EQ(region().rect.width, 24);
  EXPECT_TRUE(region().visible);
  EXPECT_EQ(w.at(listId).list.column(2)->headerOffset, -1) << "a right header moves left";

  // A leave reported while the pointer is still over the cell keeps the press.
  pointer(rt::EventKind::MouseLeave, sort.REGIONCONTROL, 60, 25);
  EXPECT_EQ(sort.MOUSEREGIONSTATUS, 1);
  pointer(rt::EventKind::MouseMove, sort.REGIONCONTROL, 150, 25);
  EXPECT_EQ(sort.MOUSEREGIONSTATUS, 2);
  EXPECT_EQ(w.at(listId).list.column(2)->headerOffset, 0);
  EXPECT_EQ(sort.outerBevel(), pavrq::Bevel::Flat);
  // Released back over the cell: sorted, by the numbers the cells show.
  pointer(rt::EventKind::MouseRelease, sort.REGIONCONTROL, 55, 22);
  EXPECT_EQ(sort.MOUSEREGIONSTATUS, 0);
  EXPECT_FALSE(region().visible);
  EXPECT_EQ(w.at(listId).list.headerText(2), "Valor[+]");
  EXPECT_EQ(firstCells(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(w.focus(), listId);

  // Pressed again and released away from the cell: nothing changes.
  ASSERT_TRUE(click(listId, 0, 1, rt::kMouseLeft, 20, 25));
  pointer(rt::EventKind::MouseRelease, sort.REGIONCONTROL, 20, 70);
  EXPECT_EQ(w.at(listId).list.headerText(1), "Nombre");
  EXPECT_EQ(firstCells(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(w.at(listId).list.column(1)->headerOffset, 0);
}

TEST_F(DirectEventsTest, APlainClickOnARowMovesTheHighlight) {
  EXPECT_TRUE(click(listId, 2, 1, rt::kMouseLeft, 0, 0, rt::Zone::Data));
  EXPECT_EQ(w.at(listId).list.selected, 2);
  const std::optional<rt::Event> posted = w.takePosted();
  ASSERT_TRUE(posted.has_value());
  EXPECT_EQ(posted->kind, rt::EventKind::NewSelection);
  EXPECT_EQ(posted->row, 2);
  EXPECT_EQ(sort.MOUSEREGIONSTATUS, 0);
}

}  // namespace
