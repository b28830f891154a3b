/*
 * Converts between day numbers, calendar dates and clock readings. Conversions go through the
 * count of days since 1970-01-01, which kEpochShift links to the Date numbering. Day numbers of
 * zero or less mean no date in most functions here, and a fixed clock, once set, replaces the
 * system's in today() and clockNow().
 */
#include "runtime/date.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace rt {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
constexpr int64_t daysFromCivil(int64_t y, int m, int d) {
  // January and February count as months 10 and 11 of the previous year, which puts the leap day
  // at the year's end, where it shifts no later month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

YMD civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The divisions take out the leap days before dividing by 365. On the era's last day, 146096,
  // the final term makes the year 399 instead of 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Day number 4 is 1801-01-01.
// Computed at compile time, so dates are right even in other files' static initialisers.
constexpr int64_t kEpochShift = daysFromCivil(1801, 1, 1) - 4;

std::atomic<Date> fixedDate{0};
std::atomic<Time> fixedTime{0};

}  // namespace

Date dateOf(int year, int month, int day) {
  // Normalise the month first so that month 13 or 0 rolls into the next or previous year.
  int64_t y = year;
  int64_t m0 = static_cast<int64_t>(month) - 1;
  // Rounds down for negative months: month 0 gives m0 = -1, so the year drops by one and the month
  // becomes December.
  y += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  const int64_t first = daysFromCivil(y, static_cast<int>(m0 + 1), 1);
  return static_cast<Date>(first + (day - 1) - kEpochShift);
}

YMD ymdOf(Date d) {
  if (d <= 0) return {};
  return civilFromDays(static_cast<int64_t>(d) + kEpochShift);
}

int yearOf(Date d) {
  return ymdOf(d).year;
}
int monthOf(Date d) {
  return ymdOf(d).month;
}
int dayOf(Date d) {
  return ymdOf(d).day;
}
int weekdayOf(Date d) {
  // 1970-01-01 was a Thursday (4).
  const int64_t z = static_cast<int64_t>(d) + kEpochShift;
  // The added 7 keeps the remainder positive before 1970. Sunday is 0.
  return static_cast<int>(((z % 7) + 7 + 4) % 7);
}

Date dateFromTm(const std::tm& tm) {
  return dateOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
  return year >= 1801 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

Date monthStart(Date d) {
  if (d <= 0) return 0;
  const YMD v = ymdOf(d);
  return dateOf(v.year, v.month, 1);
}

Date monthEnd(Date d) {
  if (d <= 0) return 0;
  const YMD v = ymdOf(d);
  return dateOf(v.year, v.month, daysInMonth(v.year, v.month));
}

int32_t yyyymmddOf(Date d) {
  if (d <= 0) return 0;
  const YMD v = ymdOf(d);
  return v.year * 10000 + v.month * 100 + v.day;
}

// Nothing is validated: 20240230 rolls over to 2024-03-01. isValidDate() is the strict check.
Date dateFromYyyymmdd(int32_t v) {
  if (v <= 0) return 0;
  return dateOf(v / 10000, (v / 100) % 100, v % 100);
}

Date today() {
  if (Date f = fixedDate.load()) return f;
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return dateFromTm(tm);
}

Time clockNow() {
  if (fixedDate.load()) return fixedTime.load();
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return timeOf(tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms / 10));
}

// The date is the switch for both readings, so the time is stored first: a reader that sees the
// clock become fixed also finds its time. A date of 0 returns to the system clock.
void setFixedClock(Date d, Time t) {
  fixedTime.store(t);
  fixedDate.store(d);
}

}  // namespace rt
