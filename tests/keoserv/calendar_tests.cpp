// The calendar answers the date the caller gave unless the user picks a day and accepts it.
#include <gtest/gtest.h>

#include "keoserv/keoserv.h"
#include "runtime/window/display.h"
#include "runtime/window/script_display.h"

namespace {

// 10 March 2026 (a function: the date tables of the runtime may not be built yet when a
// namespace-scope constant is).
rt::Date given() {
  return rt::dateOf(2026, 3, 10);
}

rt::Date runCalendar(rt::ScriptDisplay& s, rt::Date given) {
  rt::ScopedDisplay use(s);
  return keoserv::O_CALENDAR(given);
}

TEST(Calendar, APickedAndAcceptedDayIsTheAnswer) {
  rt::ScriptDisplay s;
  s.window("Calendario")
      .expectValue("?MesAnio", "Marzo 2026")
      .expectValue("?Fecha", "10/03/2026")
      .press("?MesSiguiente")
      .expectValue("?MesAnio", "Abril 2026")
      .expectHidden("?Dia31")
      .expectHidden("?Dia30", false)
      .press("?Dia15")
      .expectValue("?Fecha", "15/04/2026")
      .press("?OK");
  EXPECT_EQ(runCalendar(s, given()), rt::dateOf(2026, 4, 15));
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST(Calendar, YearButtonsAndTheGridFollowTheMonth) {
  rt::ScriptDisplay s;
  s.window("Calendario")
      .press("?AnioAnterior")
      .press("?MesAnterior")
      .expectValue("?MesAnio", "Febrero 2025")
      .expectHidden("?Dia29")  // 2025 is no leap year
      // 1 February 2025 is a Saturday: the last cell of the first week.
      .expect([](rt::Window& w) -> std::string {
        const rt::Control* first = w.find("?Dia1");
        const rt::Control* saturday = w.find("?Sa");
        return first->rect.x == saturday->rect.x ? "" : "day 1 is not under Saturday";
      })
      .press("?AnioSiguiente")
      .press("?AnioSiguiente")
      .expectValue("?MesAnio", "Febrero 2027")
      .press("?Dia28")
      .press("?OK");
  EXPECT_EQ(runCalendar(s, given()), rt::dateOf(2027, 2, 28));
  EXPECT_TRUE(s.passed()) << s.report();
}

TEST(Calendar, CancellingOrClosingAnswersTheGivenDate) {
  {
    rt::ScriptDisplay s;
    s.window("Calendario").press("?Dia20").press("?Cancel");
    EXPECT_EQ(runCalendar(s, given()), given());
    EXPECT_TRUE(s.passed()) << s.report();
  }
  {
    rt::ScriptDisplay s;
    s.window("Calendario").press("?Dia20").closeWindow();
    EXPECT_EQ(runCalendar(s, given()), given());
    EXPECT_TRUE(s.passed()) << s.report();
  }
  {
    // No date given and none chosen: still no date.
    rt::ScriptDisplay s;
    s.window("Calendario").press("?MesSiguiente").press("?OK");
    EXPECT_EQ(runCalendar(s, 0), 0);
    EXPECT_TRUE(s.passed()) << s.report();
  }
}

}  // namespace

TEST(Calendar, TheChosenDateShowsInThePictureOfTheFieldItFills) {
  rt::ScriptDisplay s;
  s.window("Calendario")
      .expectValue("?Fecha", "10.03.2026")
      .press("?Dia15")
      .expectValue("?Fecha", "15.03.2026")
      .press("?OK");
  {
    rt::ScopedDisplay use(s);
    EXPECT_EQ(keoserv::O_CALENDAR(given(), "@d6."), rt::dateOf(2026, 3, 15));
  }
  EXPECT_TRUE(s.passed()) << s.report();
}
