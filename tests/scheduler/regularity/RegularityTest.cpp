/*
 * Checks the rules that decide whether a scheduled moment has come, and the packed DWORD they are
 * decided from. Local times are built through the fake clock, schedule values through the packing
 * functions, and both go to RegularityMatches together with a kind. The central table pins a
 * firing window of seconds 0 to 15 for the kinds that can fire. The remaining tests cover the
 * input side: fields out of range are refused without touching the output, a fixed date becomes
 * UTC seconds, and time text is parsed strictly.
 */
#include <gtest/gtest.h>

#include "scheduler/Regularity.h"
#include "scheduler/support/FakeSchedulerServices.h"

namespace {

// The fake clock supplies the weekday and the UTC seconds as well as the calendar fields, and the
// tests below rely on both without giving them.
CSchedulerTime At(int year, int month, int day, int hour, int minute, int second) {
  CFakeSchedulerServices clock;
  clock.SetLocal(year, month, day, hour, minute, second);
  CSchedulerTime t;
  clock.GetLocalNow(&t);
  return t;
}

// These helpers report a refused field as a test failure but still return a value, so a bad table
// row shows up here as well as in the match result.
DWORD Daily(int h, int m) { DWORD v = 0; EXPECT_TRUE(PackDailyValue(h, m, &v)); return v; }
DWORD Weekly(int wd, int h, int m) { DWORD v = 0; EXPECT_TRUE(PackWeeklyValue(wd, h, m, &v)); return v; }
DWORD Monthly(int d, int h, int m) { DWORD v = 0; EXPECT_TRUE(PackMonthlyValue(d, h, m, &v)); return v; }

struct Case {
  const char* what;
  int kind;
  DWORD value;
  CSchedulerTime now;
  bool fires;
};

}  // namespace

TEST(Regularity, PackedLayouts) {
  // 15 << 5 is 480, and 480 + 9 = 489, which is 0x1E9.
  EXPECT_EQ(Daily(9, 15), 0x1E9u);  // hour in bits 0-4, minute in bits 5-10
  // 2026-03-10 is a Tuesday (2); weekly/monthly keep the day low and the hour in bits 6-10.
  EXPECT_EQ(Weekly(2, 9, 15), 2u | (9u << 6) | (15u << 11));
  EXPECT_EQ(Monthly(31, 23, 59), 31u | (23u << 6) | (59u << 11));
  EXPECT_EQ(At(2026, 3, 10, 0, 0, 0).nWeekday, 2);
}

TEST(Regularity, Table) {
  // Taken from the same fake clock as the table's times, so the differences are exact seconds in
  // whatever time zone the test runs.
  const DWORD fixedAt = At(2026, 3, 10, 9, 15, 0).dwUtcSeconds;
  // Several rows isolate one rule. Kind -1 carries a value that would match as daily, so only the
  // kind stops it. Hourly minute 75 is tried at minute 15 to show that it does not wrap. The 31st
  // does not fall back to 30 April. The weekly value 2 | 9 << 6 | 15 << 11, read in the daily
  // layout, has 2 in the hour bits and 18 in the minute bits, so it means 02:18 and not 09:15.
  const Case cases[] = {
      {"none never fires", RegularityNone, 0, At(2026, 3, 10, 0, 0, 0), false},
      {"kind 6 never fires", 6, 0, At(2026, 3, 10, 0, 0, 0), false},
      {"kind -1 never fires", -1, 0x1E9, At(2026, 3, 10, 9, 15, 0), false},
      {"fixed at the moment", RegularityFixed, fixedAt, At(2026, 3, 10, 9, 15, 0), true},
      {"fixed 15 s after", RegularityFixed, fixedAt, At(2026, 3, 10, 9, 15, 15), true},
      {"fixed 16 s after", RegularityFixed, fixedAt, At(2026, 3, 10, 9, 15, 16), false},
      {"fixed 1 s before", RegularityFixed, fixedAt, At(2026, 3, 10, 9, 14, 59), false},
      {"fixed a day later", RegularityFixed, fixedAt, At(2026, 3, 11, 9, 15, 0), false},
      {"hourly second 0", RegularityHourly, 30, At(2026, 3, 10, 4, 30, 0), true},
      {"hourly second 15", RegularityHourly, 30, At(2026, 3, 10, 17, 30, 15), true},
      {"hourly second 16", RegularityHourly, 30, At(2026, 3, 10, 17, 30, 16), false},
      {"hourly other minute", RegularityHourly, 30, At(2026, 3, 10, 17, 31, 0), false},
      {"hourly minute 75 never", RegularityHourly, 75, At(2026, 3, 10, 17, 15, 0), false},
      {"daily 09:15:00", RegularityDaily, Daily(9, 15), At(2026, 3, 10, 9, 15, 0), true},
      {"daily 09:15:15", RegularityDaily, Daily(9, 15), At(2026, 7, 1, 9, 15, 15), true},
      {"daily 09:15:16", RegularityDaily, Daily(9, 15), At(2026, 3, 10, 9, 15, 16), false},
      {"daily 09:14:59", RegularityDaily, Daily(9, 15), At(2026, 3, 10, 9, 14, 59), false},
      {"daily hour differs", RegularityDaily, Daily(9, 15), At(2026, 3, 10, 21, 15, 0), false},
      {"daily midnight", RegularityDaily, Daily(0, 0), At(2026, 3, 11, 0, 0, 5), true},
      {"weekly Tuesday", RegularityWeekly, Weekly(2, 9, 15), At(2026, 3, 10, 9, 15, 10), true},
      {"weekly Tuesday s16", RegularityWeekly, Weekly(2, 9, 15), At(2026, 3, 10, 9, 15, 16), false},
      {"weekly Wednesday", RegularityWeekly, Weekly(2, 9, 15), At(2026, 3, 11, 9, 15, 0), false},
      {"weekly Sunday", RegularityWeekly, Weekly(0, 23, 59), At(2026, 3, 15, 23, 59, 0), true},
      {"weekly value read as daily", RegularityDaily, Weekly(2, 9, 15), At(2026, 3, 10, 9, 15, 0), false},
      {"monthly 31st", RegularityMonthly, Monthly(31, 8, 0), At(2026, 3, 31, 8, 0, 0), true},
      {"monthly 31st in April never", RegularityMonthly, Monthly(31, 8, 0), At(2026, 4, 30, 8, 0, 0), false},
      {"monthly 1st", RegularityMonthly, Monthly(1, 0, 0), At(2026, 4, 1, 0, 0, 15), true},
      {"monthly s16", RegularityMonthly, Monthly(1, 0, 0), At(2026, 4, 1, 0, 0, 16), false},
      {"monthly other day", RegularityMonthly, Monthly(10, 9, 15), At(2026, 3, 11, 9, 15, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(RegularityMatches(c.kind, c.value, c.now), c.fires) << c.what;
}

TEST(Regularity, PackingRefusesFieldsOutOfRange) {
  // One marker runs through all the refusals and is checked once after them. The successful packs
  // must stay below that check because they overwrite it.
  DWORD v = 77;
  EXPECT_FALSE(PackHourlyValue(60, &v));
  EXPECT_FALSE(PackHourlyValue(-1, &v));
  EXPECT_FALSE(PackDailyValue(24, 0, &v));
  EXPECT_FALSE(PackDailyValue(12, 75, &v));
  EXPECT_FALSE(PackWeeklyValue(7, 12, 0, &v));
  EXPECT_FALSE(PackMonthlyValue(0, 12, 0, &v));
  EXPECT_FALSE(PackMonthlyValue(32, 12, 0, &v));
  // The day has to exist in its month: 30 is within 1 to 31, but February 2026 has 28 days.
  EXPECT_FALSE(PackFixedValue(2026, 2, 30, 12, 0, &v));
  EXPECT_FALSE(PackFixedValue(2026, 13, 1, 12, 0, &v));
  EXPECT_FALSE(PackFixedValue(2026, 3, 1, 25, 0, &v));
  EXPECT_EQ(v, 77u);
  EXPECT_TRUE(PackDailyValue(23, 59, &v));
  EXPECT_TRUE(PackHourlyValue(0, &v));
}

TEST(Regularity, FixedValueIsLocalTimeAsUtcSeconds) {
  DWORD v = 0;
  ASSERT_TRUE(PackFixedValue(2026, 3, 10, 9, 15, &v));
  // The packed value is used directly as a time_t. Converting it back with localtime must give the
  // entered fields, with second 0 because the packer takes no seconds.
  time_t t = static_cast<time_t>(v);
  struct tm* local = localtime(&t);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->tm_year, 126);
  EXPECT_EQ(local->tm_mon, 2);
  EXPECT_EQ(local->tm_mday, 10);
  EXPECT_EQ(local->tm_hour, 9);
  EXPECT_EQ(local->tm_min, 15);
  EXPECT_EQ(local->tm_sec, 0);
}

TEST(Regularity, TimeOfDayText) {
  int h = -1, m = -1;
  EXPECT_TRUE(ParseTimeOfDay("09:15", &h, &m));
  EXPECT_EQ(h, 9);
  EXPECT_EQ(m, 15);
  // Blanks around the text and a one-digit hour are accepted. The minute is stricter: "12:5" is
  // among the refused texts below.
  EXPECT_TRUE(ParseTimeOfDay(" 7:05 ", &h, &m));
  EXPECT_EQ(h, 7);
  EXPECT_EQ(m, 5);
  const char* refused[] = {"12:75", "25:00", "24:00", "12:5", "12:", ":30", "123:00", "12:000", "1a:00", "12-30", "", "12:30x"};
  for (const char* text : refused) {
    // Reset for each text so that a value written by one failed parse cannot hide behind the next.
    h = m = -1;
    EXPECT_FALSE(ParseTimeOfDay(text, &h, &m)) << text;
    EXPECT_EQ(h, -1) << text;
  }
}
