// A header sort over a list that is no browse: its rows are sorted where they are, by the
// values their cells show (dates by day, times by the clock, texts ignoring case), the
// highlighted row goes with them, and a column that shows no field is not sortable.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pavrq/listsort/list_header_sort.h"
#include "runtime/date.h"
#include "runtime/picture.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"

namespace {

class RecordingSort : public pavrq::ListHeaderSort {
 public:
  std::vector<std::string> applied;
  void ApplyOrder(std::string_view expression) override { applied.emplace_back(expression); }
};

constexpr const char* kList = "?List";

class ListRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listId = w.add(rt::Control::listBox(
        kList,
        {rt::column("Fecha", "@d6", 10, "LOC:FECHA"), rt::column("Hora", "@t1", 5, "LOC:HORA"),
         rt::column("Nombre", "@s10", 10, "LOC:NOMBRE"), rt::column("Nota", "@s10", 10)}));
    addRow(rt::dateOf(2026, 1, 1), rt::timeOf(8, 30, 0), "beta");
    addRow(rt::dateOf(2025, 3, 5), rt::timeOf(17, 0, 0), "Alfa");
    addRow(rt::dateOf(2026, 1, 1), rt::timeOf(7, 15, 0), "Gama");
    rows.emplace(w, listId);
    sort.Init(*rows, w, listId);
    sort.AddAlerts();
  }
  void addRow(rt::Date day, rt::Time time, const char* name) {
    rt::ListModel& m = w.at(listId).list;
    m.rows.push_back({{rt::format(day, "@d6"), rt::format(time, "@t1"), name, "x"},
                      static_cast<int64_t>(m.rows.size() + 1)});
  }
  // The window's accept loop: the header sort sees each event first.
  bool play(rt::ScriptDisplay& s) {
    rt::ScopedDisplay use(s);
    while (!w.closed()) {
      const rt::Event e = rt::display().nextEvent(w);
      if (sort.TakeEvent(e)) continue;
      if (e.kind == rt::EventKind::CloseWindow) w.close();
    }
    return s.passed();
  }

  rt::Window w{"Agenda"};
  rt::ControlId listId = rt::kNoControl;
  std::optional<pavrq::ListRows> rows;
  RecordingSort sort;
};

TEST_F(ListRowsTest, SortsTheRowsByTheValuesTheCellsShow) {
  rt::ScriptDisplay s;
  s.window("Agenda")
      .pickRow(kList, 1)
      // Dates by day: as texts "01/01/2026" would come before "05/03/2025".
      .headerClick(kList, 1)
      .expectHeader(kList, 1, "Fecha[+]")
      .expectRows(kList, {{"05/03/2025"}, {"01/01/2026", "08:30"}, {"01/01/2026", "07:15"}})
      .expectSelected(kList, 2)  // "beta" went from row 1 to row 2 and stays highlighted
      .headerClick(kList, 2, rt::Mod::Ctrl)
      .expectHeader(kList, 1, "Fecha[+1]")
      .expectHeader(kList, 2, "Hora[+2]")
      .expectRows(kList, {{"05/03/2025"}, {"01/01/2026", "07:15"}, {"01/01/2026", "08:30"}})
      // Names ignoring case: case-sensitively "Gama" would come before "beta".
      .headerClick(kList, 3)
      .expectHeader(kList, 1, "Fecha")
      .expectHeader(kList, 2, "Hora")
      .expectHeader(kList, 3, "Nombre[+]")
      .expectRows(kList, {{"05/03/2025", "17:00", "Alfa"},
                          {"01/01/2026", "08:30", "beta"},
                          {"01/01/2026", "07:15", "Gama"}})
      // "Nota" shows no field of the rows.
      .headerClick(kList, 4)
      .expectHeader(kList, 3, "Nombre[+]")
      .expectHeader(kList, 4, "Nota")
      .closeWindow();
  ASSERT_TRUE(play(s)) << s.report();
  EXPECT_EQ(sort.applied,
            (std::vector<std::string>{"+LOC:FECHA", "+LOC:FECHA,+LOC:HORA", "+UPPER(LOC:NOMBRE)"}));
}

}  // namespace
