// Dates are day numbers: 0 means "no date"; day 4 is 1 January 1801 and each day adds one, so
// that the numbers sort and subtract like the dates they stand for. Times are hundredths of a
// second since midnight.
#pragma once

#include <cstdint>
#include <ctime>

namespace rt {

using Date = int32_t;
using Time = int32_t;

struct YMD {
  int year = 0, month = 0, day = 0;
};

// Day number of a calendar date; out-of-range months and days roll over as in the calendar
// (month 13 is January of the next year, day 0 the last day of the month before).
Date dateOf(int year, int month, int day);
// Calendar date of a day number; {0,0,0} for 0 or a negative number.
YMD ymdOf(Date d);
int yearOf(Date d);
int monthOf(Date d);
int dayOf(Date d);
// 0 = Sunday ... 6 = Saturday.
int weekdayOf(Date d);

// Day arithmetic is plain addition, as with any day number; adding to 0 ("no date") gives a
// day number near 1801 rather than "no date", so callers test for 0 first.
constexpr Date addDays(Date d, int days) {
  return d + days;
}
// The date of a broken-down std::tm (tm_year counts from 1900, tm_mon from 0).
Date dateFromTm(const std::tm& tm);

bool isLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
int daysInMonth(int year, int month);
// True when year/month/day names a real calendar day from 1801 to 9999, the days that pictures
// read and write.
bool isValidDate(int year, int month, int day);
// First and last day of d's month; 0 stays 0.
Date monthStart(Date d);
Date monthEnd(Date d);

// YYYYMMDD as a number (20261222), the form dates take in the database; 0 for no date.
int32_t yyyymmddOf(Date d);
Date dateFromYyyymmdd(int32_t v);

// A time of day from its parts; no range check, so 25 hours is a day and an hour.
constexpr Time timeOf(int hours, int minutes, int seconds, int hundredths = 0) {
  return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths;
}
constexpr Time kHundredthsPerDay = 24 * 60 * 60 * 100;
constexpr int hourOf(Time t) {
  return t / 360000;
}
constexpr int minuteOf(Time t) {
  return t / 6000 % 60;
}
constexpr int secondOf(Time t) {
  return t / 100 % 60;
}
constexpr int hundredthsOf(Time t) {
  return t % 100;
}

// The clock: today's date and the time of day. A test can fix both.
Date today();
Time clockNow();
// Fixes the clock for tests; 0/0 goes back to the system clock.
void setFixedClock(Date d, Time t);

}  // namespace rt
