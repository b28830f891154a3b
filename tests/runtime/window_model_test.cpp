// The window model without a script: bindings through pictures, accepting and refusing, check
// boxes, what the user can see and reach, list helpers, and the order in which a wait delivers
// events.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/text.h"
#include "runtime/window/display.h"
#include "runtime/window/keys.h"
#include "runtime/window/window.h"

namespace {

using rt::Binding;
using rt::Control;
using rt::ControlId;
using rt::EventKind;

// Variables that the cases bind to an entry. The nonzero starting values show that a refused entry
// left its variable alone: quantity stays 7 and small stays 3.
struct Vars {
  rt::Text<5> code;
  double quantity = 7;
  rt::Date date = 0;
  int16_t small = 3;
  uint8_t flag = 0;
};

TEST(WindowBinding, AcceptingParsesThroughThePictureOrRefuses) {
  // One row per typed text. The binding and the reader are functions because each row gets its own
  // Vars, which does not exist yet when the table is built.
  struct Case {
    const char* name;
    std::function<Binding(Vars&)> bind;
    const char* picture;
    const char* typed;
    bool accepted;
    std::function<std::string(const Vars&)> read;  // the variable afterwards
    const char* expected;
    const char* shownAfter;  // the screen after accepting ("" = not checked)
  };
  auto code = [](const Vars& v) { return v.code.str(); };
  auto quantity = [](const Vars& v) { return std::to_string(v.quantity); };
  auto date = [](const Vars& v) { return std::to_string(v.date); };
  auto small = [](const Vars& v) { return std::to_string(v.small); };
  // Kept in a named string because the table stores a bare pointer to its characters, which must
  // stay valid until the loop ends.
  const std::string christmas = std::to_string(rt::dateOf(2026, 12, 24));
  const Case cases[] = {
      {"text cut to the variable's width", [](Vars& v) { return Binding::of(v.code); }, "@s10",
       "ABCDEFG", true, code, "ABCDE", "ABCDE"},
      {"number formatted back", [](Vars& v) { return Binding::of(v.quantity); }, "@n10.2", "1234.5",
       true, quantity, "1234.500000", "  1,234.50"},
      {"number that does not parse", [](Vars& v) { return Binding::of(v.quantity); }, "@n10.2",
       "12x", false, quantity, "7.000000", "12x"},
      {"blank number is 0", [](Vars& v) { return Binding::of(v.quantity); }, "@n10.2", "", true,
       quantity, "0.000000", ""},
      {"date by its picture", [](Vars& v) { return Binding::of(v.date); }, "@d6", "24/12/2026",
       true, date, christmas.c_str(), "24/12/2026"},
      {"impossible date", [](Vars& v) { return Binding::of(v.date); }, "@d6", "31/02/2026", false,
       date, "0", ""},
      {"int16 overflow refused", [](Vars& v) { return Binding::of(v.small); }, "", "40000", false,
       small, "3", ""},
  };
  for (const Case& c : cases) {
    Vars vars;
    rt::Window w("Prueba");
    const ControlId field = w.add(Control::entry("?FIELD", c.picture, c.bind(vars)));
    const ControlId next = w.add(Control::button("?OK", "Aceptar"));
    // Writing to the screen text plays the user's typing; the variable does not change until
    // accept() parses it.
    w.at(field).screen = c.typed;
    EXPECT_EQ(w.accept(field), c.accepted) << c.name;
    EXPECT_EQ(c.read(vars), c.expected) << c.name;
    // An accepted entry passes the focus to the button after it, and a refused one keeps it so the
    // user can correct the text.
    EXPECT_EQ(w.focus(), c.accepted ? next : field) << c.name << ": focus";
    if (*c.shownAfter) {
      EXPECT_EQ(w.at(field).screen, c.shownAfter) << c.name;
    }
  }
}

TEST(WindowBinding, CheckBoxesOverTextsAndNumbers) {
  rt::Text<1> cargo;
  uint8_t criterios = 1;
  rt::Text<1> yesNo = "N";
  rt::Window w("Prueba");
  // Without explicit values a box stores "1" when ticked and blank when not; the third box below
  // names its own pair, "S" and "N".
  const ControlId onText =
      w.add(Control::check("?RQU:CARGOD", "Cargo Directo ?", Binding::of(cargo)));
  const ControlId onNumber =
      w.add(Control::check("?LOC:CRITERIOS", "Utiliza Criterios ?", Binding::of(criterios)));
  const ControlId custom = w.add(Control::check("?LOC:SN", "Si/No", Binding::of(yesNo), "S", "N"));

  // Loads the boxes from their variables: the blank text and "N" show unticked, the number 1 shows
  // ticked.
  w.display();
  EXPECT_FALSE(w.at(onText).checked());
  EXPECT_TRUE(w.at(onNumber).checked());
  EXPECT_FALSE(w.at(custom).checked());

  w.at(onText).screen = "1";
  w.at(onNumber).screen = "";  // unticked: the false value, blank, is 0
  w.at(custom).screen = "S";
  // Copies the screens back the other way, from the three boxes into their variables.
  EXPECT_TRUE(w.update());
  EXPECT_EQ(cargo, "1");
  EXPECT_EQ(criterios, 0);
  EXPECT_EQ(yesNo, "S");
}

TEST(WindowValues, UpdateLeavesRefusedVariablesAndDisplayShowsVariables) {
  rt::Text<10> user = "E000";
  double quantity = 1;
  rt::Window w("Prueba");
  const ControlId u = w.add(Control::entry("?RQU:USUARIO", "@s10", Binding::of(user)));
  const ControlId q = w.add(Control::entry("?QTY", "@n8.2", Binding::of(quantity)));
  const ControlId shown = w.add(Control::displayText("?SHOWN", "", Binding::of(user)));
  w.open();
  EXPECT_EQ(w.at(u).screen, "E000");
  // The picture pads to its full width of eight characters, so 1.00 gets four leading blanks.
  EXPECT_EQ(w.at(q).screen, "    1.00");

  w.at(u).screen = "E001";
  w.at(q).screen = "no";
  EXPECT_FALSE(w.update());  // the quantity is refused ...
  EXPECT_EQ(user, "E001");   // ... the user still goes in
  EXPECT_EQ(quantity, 1);
  EXPECT_EQ(w.at(shown).screen, "E000");  // display-only until displayed

  quantity = 2.5;
  w.display();
  EXPECT_EQ(w.at(q).screen, "    2.50");
  EXPECT_EQ(w.at(shown).screen, "E001");
  w.close();
}

TEST(WindowControls, LabelsPropertiesAndWhatTheUserReaches) {
  rt::Window w("Prueba");
  const ControlId sheet = w.add(Control::sheet("?Sheet1"));
  const ControlId general = w.add(Control::tab("?Tab:1", "General"), sheet);
  const ControlId refs = w.add(Control::tab("?Tab:2", "Referencias"), sheet);
  const ControlId bodega = w.add(Control::entry("?RQU:BODEGA", "@s4", {}), general);
  const ControlId area = w.add(Control::entry("?RQUI:AREA", "@s20", {}), refs);

  // Labels are matched without regard to case.
  EXPECT_EQ(w.idOf("?rqu:bodega"), bodega);
  EXPECT_EQ(w.find("?RQU:NADA"), nullptr);
  EXPECT_FALSE(w.hide("?RQU:NADA"));
  EXPECT_EQ(w.at(sheet).selectedTab, general);  // a sheet shows its first tab
  EXPECT_EQ(w.children(sheet), (std::vector<ControlId>{general, refs}));

  // Hiding a tab leaves the controls inside with their own visible flag set; shown() also looks at
  // the parents, so it answers no for the area entry.
  EXPECT_TRUE(w.hide("?Tab:2"));
  EXPECT_FALSE(w.shown(area));  // inside a hidden tab
  EXPECT_TRUE(w.at(area).visible);
  // Disabling works through the parents too, but the entry stays on view: it is shown and not
  // usable.
  EXPECT_TRUE(w.disable("?Tab:1"));
  EXPECT_TRUE(w.shown(bodega));
  EXPECT_FALSE(w.usable(bodega));
  // One entry sits in a hidden tab and the other in a disabled one, so the focus has nowhere to
  // go.
  EXPECT_EQ(w.nextFocus(rt::kNoControl), rt::kNoControl);  // nothing left to reach
  EXPECT_TRUE(w.enable("?Tab:1"));
  EXPECT_EQ(w.nextFocus(bodega), bodega);  // wraps around to itself

  EXPECT_TRUE(w.setText("?Tab:1", "Generales"));
  EXPECT_TRUE(w.setTip("?RQU:BODEGA", "Bodega"));
  EXPECT_TRUE(w.setRequired("?RQU:BODEGA", true));
  EXPECT_EQ(w.at(general).text, "Generales");
  EXPECT_TRUE(w.at(bodega).required);

  // A tab can be selected from code even while it is hidden, as ?Tab:2 still is here; a control
  // that is not a tab is refused.
  EXPECT_TRUE(w.selectTab(refs));
  EXPECT_EQ(w.at(sheet).selectedTab, refs);
  EXPECT_FALSE(w.selectTab(bodega));

  // Destroying a control removes both its handle and its label from lookup. Area was the last
  // handle given out, so the next control gets area + 1 instead of the freed number.
  w.destroy(bodega);
  EXPECT_EQ(w.get(bodega), nullptr);
  EXPECT_EQ(w.idOf("?RQU:BODEGA"), rt::kNoControl);
  EXPECT_EQ(w.add(Control::region("?Region", {0, 0, 1, 1})), area + 1);  // handles not reused
}

TEST(WindowList, ShownCellsGroupsAndHeaders) {
  rt::ListModel list;
  // The column "Clave" has width 0, which hides it: its cells stay in the rows but are left out of
  // shownCells().
  list.columns = {rt::column("Item", "@s4", 4), rt::column("Clave", "@s40", 0),
                  rt::column("Solicitud", "@d6", 10), rt::column("Requerida", "@d6", 10)};
  list.groups = {{"Fechas", 3, 4}, {"Todo", 1, 4}};
  list.rows = {{{"0001", "K1", "01/01/2026", ""}, 11}, {{"0002", "K2"}, 12}};

  EXPECT_EQ(list.shownCells(1), (std::vector<std::string>{"0001", "01/01/2026", ""}));
  EXPECT_EQ(list.shownCells(2), (std::vector<std::string>{"0002", "", ""}));  // short row
  // Rows count from 1, and asking past the last one gives an empty list instead of failing.
  EXPECT_TRUE(list.shownCells(3).empty());
  EXPECT_EQ(list.groupLevels(1), 1);
  EXPECT_EQ(list.groupLevels(3), 2);
  EXPECT_TRUE(list.setHeaderText(3, "Solicitud[+]"));
  EXPECT_EQ(list.headerText(3), "Solicitud[+]");
  // The list has four columns, so 5 is refused; reading header 0 gives an empty text.
  EXPECT_FALSE(list.setHeaderText(5, "x"));
  EXPECT_EQ(list.headerText(0), "");
  EXPECT_EQ(list.selectedRow(), nullptr);
  // The selection is a position counted from 1, not the row's id: position 2 holds the row whose
  // id is 12.
  list.selected = 2;
  EXPECT_EQ(list.selectedRow()->id, 12);
}

// A display that answers from a list of events and records what it is told.
class ListDisplay : public rt::Display {
 public:
  // Answers still to be given, taken from the front as the window waits.
  std::vector<rt::Event> events;
  std::vector<std::string> told;
  // Counts the times the user was really asked, which shows whether an event came from the queue
  // or from a wait.
  int waits = 0;

  rt::Button message(const rt::MessageBox&) override { return rt::Button::Ok; }
  rt::StopAnswer stop(std::string_view) override { return rt::StopAnswer::GoOn; }
  bool openFile(std::string_view) override { return true; }
  void windowOpened(rt::Window& w) override { told.push_back("opened " + w.title()); }
  void windowClosed(rt::Window& w) override { told.push_back("closed " + w.title()); }

 protected:
  rt::Event waitForUser(rt::Window&) override {
    ++waits;
    // With no answers left the window is asked to close, so an event loop driven by this display
    // comes to an end.
    if (events.empty()) return rt::Event::of(EventKind::CloseWindow);
    rt::Event e = events.front();
    events.erase(events.begin());
    return e;
  }
};

TEST(DisplayWait, OpenFirstThenPostedThenTheUserThenClosed) {
  ListDisplay d;
  d.events = {rt::Event::of(EventKind::Timer)};
  rt::ScopedDisplay use(d);
  {
    rt::Text<4> code = "A1";
    rt::Window w("Prueba");
    const ControlId c = w.add(Control::entry("?CODE", "@s4", Binding::of(code)));
    // Posted before the window has opened, yet both must wait until OpenWindow has been delivered.
    w.post(EventKind::Accepted, c);
    w.post(EventKind::NewSelection);

    EXPECT_EQ(rt::display().nextEvent(w).kind, EventKind::OpenWindow);
    EXPECT_EQ(w.at(c).screen, "A1");  // opening shows the variables
    EXPECT_EQ(w.focus(), c);
    // Posted events come out in the order they were posted and before the display is asked for
    // input, so waits is still 0 after both.
    const rt::Event posted = rt::display().nextEvent(w);
    EXPECT_EQ(posted.kind, EventKind::Accepted);
    EXPECT_EQ(posted.control, c);
    EXPECT_EQ(rt::display().nextEvent(w).kind, EventKind::NewSelection);
    EXPECT_EQ(d.waits, 0);
    EXPECT_EQ(rt::display().nextEvent(w).kind, EventKind::Timer);
    EXPECT_EQ(d.waits, 1);
    // The number given to close() is kept as the window's result. The next event is CloseWindow,
    // delivered without asking the display.
    w.close(2);
    EXPECT_EQ(rt::display().nextEvent(w).kind, EventKind::CloseWindow);
    EXPECT_EQ(d.waits, 1);  // a closed window does not wait
    EXPECT_EQ(w.result(), 2);

    rt::Window left("Abandonada");
    left.open();
  }  // a window that goes away open is reported closed
  EXPECT_EQ(d.told, (std::vector<std::string>{"opened Prueba", "closed Prueba", "opened Abandonada",
                                              "closed Abandonada"}));
}

TEST(DisplayWait, WithoutADisplayEveryWaitClosesAndBoxesTakeTheDefault) {
  rt::Window w("Prueba");
  // The default display opens the window and then closes it, so a procedure run without a user
  // interface leaves its event loop.
  EXPECT_EQ(rt::display().nextEvent(w).kind, EventKind::OpenWindow);
  EXPECT_EQ(rt::display().nextEvent(w).kind, EventKind::CloseWindow);

  using rt::Button;
  // A default that is among the offered buttons is the answer. With none given, Yes is taken from
  // Yes and No, and a default that is not offered, such as Retry below, gives way to the offered
  // Ok.
  EXPECT_EQ(rt::message("x", "", rt::Icon::None, Button::Yes | Button::Cancel, Button::Cancel),
            Button::Cancel);
  EXPECT_EQ(rt::message("x", "", rt::Icon::None, Button::Yes | Button::No), Button::Yes);
  EXPECT_EQ(rt::message("x", "", rt::Icon::None, Button::Ok, Button::Retry), Button::Ok);
  EXPECT_EQ(rt::stop("x"), rt::StopAnswer::GoOn);
  rt::display().setClipboard("SELECT 1");
  EXPECT_EQ(rt::display().clipboard(), "SELECT 1");
}

TEST(DisplayWait, ScopedDisplaysNestAndRestore) {
  ListDisplay outer, inner;
  // Address of the display in force before any nesting, compared at the end to show that the
  // outermost scope restores it.
  rt::Display* none = &rt::display();
  {
    rt::ScopedDisplay a(outer);
    {
      rt::ScopedDisplay b(inner);
      EXPECT_EQ(&rt::display(), &inner);
    }
    EXPECT_EQ(&rt::display(), &outer);
  }
  EXPECT_EQ(&rt::display(), none);
}

TEST(WindowKeys, AlertedOnTheWindowOrOnTheControl) {
  rt::Window w("Prueba");
  const ControlId list = w.add(Control::listBox("?Browse:1", {}));
  const ControlId other = w.add(Control::button("?OK", "Aceptar"));
  // A key alerted on the window is reported whichever of the two controls has it, while one
  // alerted on a control counts for that control alone, as the mouse key on the list shows.
  w.alert(rt::kAltF12);
  w.at(list).alertKeys.insert(rt::kMouseLeft);
  EXPECT_TRUE(w.reports(rt::kAltF12, other));
  EXPECT_TRUE(w.reports(rt::kMouseLeft, list));
  EXPECT_FALSE(w.reports(rt::kMouseLeft, other));
  w.unalert(rt::kAltF12);
  EXPECT_FALSE(w.reports(rt::kAltF12, other));
}

}  // namespace
