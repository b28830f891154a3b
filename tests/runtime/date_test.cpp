/*
 * Checks the conversions between day numbers, calendar parts and times of day, and the clock that
 * tests can hold still. A date is a count of days in which 4 is 1 January 1801 and 0 means no
 * date; a time is a count of hundredths of a second since midnight.
 */
#include "runtime/date.h"

#include <gtest/gtest.h>

namespace {

TEST(Date, DayNumbersOfKnownDates) {
  struct Case {
    int year, month, day;
    rt::Date number;
  };
  const Case cases[] = {
      {1801, 1, 1, 4},       {2000, 1, 1, 72687},
      {2026, 12, 22, 82539}, {2027, 1, 0, 82548},  // day 0 is the last day of the month before
      {2026, 13, 1, 82549},                        // month 13 is January of the next year
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::dateOf(c.year, c.month, c.day), c.number) << c.year << "-" << c.month;
  }
  EXPECT_EQ(rt::weekdayOf(82539), 2);  // 22 Dec 2026 is a Tuesday
}

TEST(Date, CalendarRoundTripsOverThreeCenturies) {
  // The 109500 days run into October 2100, so the leap year 2000 and the century years 1900 and
  // 2100, which are not, are all crossed.
  for (rt::Date d = 4; d < 4 + 365 * 300; ++d) {
    const rt::YMD v = rt::ymdOf(d);
    ASSERT_TRUE(rt::isValidDate(v.year, v.month, v.day)) << d;
    ASSERT_EQ(rt::dateOf(v.year, v.month, v.day), d);
    ASSERT_EQ(rt::dateFromYyyymmdd(rt::yyyymmddOf(d)), d);
  }
}

TEST(Date, NoDateStaysNoDate) {
  EXPECT_EQ(rt::ymdOf(0).year, 0);
  EXPECT_EQ(rt::yyyymmddOf(0), 0);
  EXPECT_EQ(rt::dateFromYyyymmdd(0), 0);
  EXPECT_EQ(rt::monthEnd(0), 0);
  EXPECT_EQ(rt::monthStart(0), 0);
}

TEST(Date, ValidityAndMonthEnds) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  const Case cases[] = {
      {2024, 2, 29, true},  {2026, 2, 29, false},  {2000, 2, 29, true}, {2100, 2, 29, false},
      {2026, 4, 31, false}, {2026, 12, 31, true},  {2026, 0, 1, false}, {2026, 13, 1, false},
      {2026, 1, 0, false},  {1800, 12, 31, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::isValidDate(c.year, c.month, c.day), c.valid)
        << c.year << "-" << c.month << "-" << c.day;
  }
  EXPECT_EQ(rt::monthEnd(rt::dateOf(2024, 2, 10)), rt::dateOf(2024, 2, 29));
  EXPECT_EQ(rt::monthEnd(rt::dateOf(2026, 2, 28)), rt::dateOf(2026, 2, 28));
  EXPECT_EQ(rt::monthEnd(rt::dateOf(2026, 12, 1)), rt::dateOf(2026, 12, 31));
  EXPECT_EQ(rt::monthStart(rt::dateOf(2026, 12, 22)), rt::dateOf(2026, 12, 1));
  EXPECT_EQ(rt::addDays(rt::dateOf(2026, 12, 31), 1), rt::dateOf(2027, 1, 1));
}

TEST(Date, FromTm) {
  // In std::tm years count from 1900 and months from 0, so 126 and 11 mean December 2026.
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 11;
  tm.tm_mday = 22;
  EXPECT_EQ(rt::dateFromTm(tm), rt::dateOf(2026, 12, 22));
}

TEST(Time, PartsRoundTrip) {
  const rt::Time t = rt::timeOf(13, 45, 30, 25);
  // 13 x 360000 + 45 x 6000 + 30 x 100 + 25 = 4953025.
  EXPECT_EQ(t, 4953025);
  EXPECT_EQ(rt::hourOf(t), 13);
  EXPECT_EQ(rt::minuteOf(t), 45);
  EXPECT_EQ(rt::secondOf(t), 30);
  EXPECT_EQ(rt::hundredthsOf(t), 25);
  EXPECT_EQ(rt::timeOf(23, 59, 59, 99) + 1, rt::kHundredthsPerDay);
}

TEST(Clock, FixedClockForTests) {
  rt::setFixedClock(rt::dateOf(2026, 12, 22), rt::timeOf(8, 30, 0));
  EXPECT_EQ(rt::today(), rt::dateOf(2026, 12, 22));
  EXPECT_EQ(rt::clockNow(), rt::timeOf(8, 30, 0));
  // Zeros release the fixed clock. Without this the held time would stay in force for whatever
  // runs next in the process.
  rt::setFixedClock(0, 0);
  EXPECT_GT(rt::today(), rt::dateOf(2020, 1, 1));
}

}  // namespace
