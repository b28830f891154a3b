// Dates are day numbers: 0 means "no date"; day 4 is 1 January 1801 and each day adds one, so
// that the numbers sort and subtract like the dates they stand for. Times are hundredths of a
// second since midnight.
#pragma once

#include <cstdint>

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

// YYYYMMDD as a number (20261222), the form dates take in the database; 0 for no date.
int32_t yyyymmddOf(Date d);
Date dateFromYyyymmdd(int32_t v);

// The clock: today's date and the time of day. A test can fix both.
Date today();
Time clockNow();
// Fixes the clock for tests; 0/0 goes back to the system clock.
void setFixedClock(Date d, Time t);

}  // namespace rt
