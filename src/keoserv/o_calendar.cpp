// O_CALENDAR: the calendar window. A month grid of day buttons under the month's name, buttons
// for the previous and next month and year, and the chosen date; "Aceptar" answers the chosen
// date, anything else the date the caller gave.
#include <array>
#include <string>
#include <string_view>

#include "classlib/window_manager.h"
#include "keoserv/keoserv.h"
#include "runtime/window/control.h"

namespace keoserv {

namespace {

using classlib::Level;

constexpr std::array<const char*, 12> kMonthNames{
    "Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
constexpr std::array<const char*, 7> kWeekdays{"Do", "Lu", "Ma", "Mi", "Ju", "Vi", "Sa"};
// The years a date picture reads and writes.
constexpr int kFirstYear = 1801, kLastYear = 9999;
// Grid cells in layout units.
constexpr int kCellWidth = 4, kCellHeight = 2, kGridTop = 6;

class CalendarWindow : public classlib::WindowManager {
 public:
  CalendarWindow(rt::Date given, std::string_view picture)
      : WindowManager("Calendario"), given_(given), picture_(picture) {
    chosen_ = given;
    const rt::Date shown = given > 0 ? given : rt::today();
    year_ = rt::yearOf(shown);
    month_ = rt::monthOf(shown);
  }

  rt::Date answer() const {
    return response() == classlib::response::kCompleted && chosen_ > 0 ? chosen_ : given_;
  }

  Level init() override {
    rt::Window& w = window();
    w.add(rt::Control::displayText("?MesAnio", "", rt::Binding::of(monthTitle_), "@s20"));
    previousYear_ = w.add(rt::Control::button("?AnioAnterior", "<<").withTip("Año anterior"));
    previousMonth_ = w.add(rt::Control::button("?MesAnterior", "<").withTip("Mes anterior"));
    nextMonth_ = w.add(rt::Control::button("?MesSiguiente", ">").withTip("Mes siguiente"));
    nextYear_ = w.add(rt::Control::button("?AnioSiguiente", ">>").withTip("Año siguiente"));
    for (int d = 0; d < 7; ++d)
      w.add(rt::Control::prompt(std::string("?") + kWeekdays[d], kWeekdays[d])
                .withRect({d * kCellWidth, kGridTop - kCellHeight, kCellWidth, kCellHeight}));
    for (int day = 1; day <= 31; ++day)
      days_[day - 1] =
          w.add(rt::Control::button("?Dia" + std::to_string(day), std::to_string(day)));
    w.add(rt::Control::prompt("?Fecha:Prompt", "Fecha elegida:"));
    w.add(rt::Control::displayText("?Fecha", "", rt::Binding::of(chosen_), picture_));
    setOkControl(w.add(rt::Control::button("?OK", "Aceptar")));
    setCancelControl(w.add(rt::Control::button("?Cancel", "Cancelar")));
    showMonth();
    return Level::Benign;
  }

  Level takeAccepted(rt::ControlId control) override {
    if (control == previousYear_) return move(-12);
    if (control == nextYear_) return move(12);
    if (control == previousMonth_) return move(-1);
    if (control == nextMonth_) return move(1);
    for (int day = 1; day <= 31; ++day) {
      if (control != days_[day - 1]) continue;
      chosen_ = rt::dateOf(year_, month_, day);
      window().display();
      return Level::Benign;
    }
    return WindowManager::takeAccepted(control);
  }

 private:
  // Shows the month `months` away; the calendar stays within the years dates can hold.
  Level move(int months) {
    const int index = year_ * 12 + (month_ - 1) + months;
    if (index / 12 < kFirstYear || index / 12 > kLastYear) return Level::Benign;
    year_ = index / 12;
    month_ = index % 12 + 1;
    showMonth();
    return Level::Benign;
  }

  // Lays the day buttons of the month out under their weekdays; the days it lacks are hidden.
  void showMonth() {
    monthTitle_ = std::string(kMonthNames[month_ - 1]) + " " + std::to_string(year_);
    const int firstWeekday = rt::weekdayOf(rt::dateOf(year_, month_, 1));
    const int length = rt::daysInMonth(year_, month_);
    for (int day = 1; day <= 31; ++day) {
      rt::Control& button = window().at(days_[day - 1]);
      const int cell = firstWeekday + day - 1;
      button.visible = day <= length;
      button.rect = {cell % 7 * kCellWidth, kGridTop + cell / 7 * kCellHeight, kCellWidth,
                     kCellHeight};
    }
    window().display();
  }

  rt::Date given_;
  std::string picture_;
  rt::Date chosen_ = 0;
  int year_ = 0, month_ = 0;
  rt::Text<20> monthTitle_;
  rt::ControlId previousYear_ = rt::kNoControl, previousMonth_ = rt::kNoControl;
  rt::ControlId nextMonth_ = rt::kNoControl, nextYear_ = rt::kNoControl;
  std::array<rt::ControlId, 31> days_{};
};

}  // namespace

rt::Date O_CALENDAR(rt::Date date, std::string_view picture) {
  CalendarWindow calendar(date, picture.empty() ? "@d6" : picture);
  calendar.run();
  return calendar.answer();
}

}  // namespace keoserv
