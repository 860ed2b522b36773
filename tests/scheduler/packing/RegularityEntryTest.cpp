// The entry rows of the regularity editor: what a row reads as a packed value, what a packed value shows,
// and the rows that cannot be stored (times such as "12:75" or "25:00", garbage, dates that do not exist).
#include <gtest/gtest.h>

#include <time.h>

#include "scheduler/RegularityPacking.h"

namespace {

// Fills only the number and the time. The date fields stay as the constructor leaves them, so this
// helper suits kinds 2 to 5; the kind 1 test fills its own date.
CRegularityEntry Entry(int number, const char* time) {
  CRegularityEntry entry;
  entry.nNumber = number;
  entry.csTime = time;
  return entry;
}

struct PackCase {
  int kind;
  int number;
  const char* time;
  // Kind 2 stores the number alone. Kind 3 stores hour | minute << 5, so 9:15 is 9 + 480 = 489.
  // Kinds 4 and 5 put the number in the low six bits, so day 31 at 23:59 is 31 + 1472 + 120832 =
  // 122335.
  DWORD packed;
  const char* shown;  // the time text the packed value shows again
};

TEST(RegularityEntry, RowsPackAndShowAgain) {
  const PackCase cases[] = {
      {2, 1, "", 1, ""},
      {2, 59, "", 59, ""},
      {3, 0, "9:15", 9 | (15 << 5), "09:15"},
      {3, 0, "00:00", 0, "00:00"},
      {3, 0, "23:59", 23 | (59 << 5), "23:59"},
      {4, 0, "12:00", 0 | (12 << 6) | (0 << 11), "12:00"},
      {4, 6, "07:05", 6 | (7 << 6) | (5 << 11), "7:05"},
      {5, 1, "00:30", 1 | (0 << 6) | (30 << 11), "00:30"},
      {5, 31, "23:59", 31 | (23 << 6) | (59 << 11), "23:59"},
  };
  for (const PackCase& c : cases) {
    // No case packs to this marker, so a read that returns true without writing its result fails
    // the comparison below.
    DWORD value = 0xDEAD;
    ASSERT_TRUE(ReadRegularityEntry(c.kind, Entry(c.number, c.time), &value)) << c.kind << " " << c.time;
    EXPECT_EQ(c.packed, value) << c.kind << " " << c.time;
    CRegularityEntry shown;
    shown.csTime = "";
    ShowRegularityEntry(c.kind, value, &shown);
    // A kind 3 value has no number to give back: its low five bits hold the hour.
    if (c.kind != 3)
      EXPECT_EQ(c.number, shown.nNumber) << c.kind << " " << c.time;
    EXPECT_STREQ(c.shown, shown.csTime) << c.kind << " " << c.time;
  }
}

// The rows sit just past the accepted ranges: 0 to 59 for kind 2, 0 to 6 for kind 4, 1 to 31 for
// kind 5. Kinds 0 and 6 are refused even with a good time.
TEST(RegularityEntry, RowsThatCannotBeStoredAreRefused) {
  struct Refused {
    int kind;
    int number;
    const char* time;
  } refused[] = {
      {3, 0, "12:75"}, {3, 0, "25:00"}, {3, 0, "24:00"}, {3, 0, "garbage"}, {3, 0, ""},
      {3, 0, "12"},    {3, 0, "-1:00"}, {4, 7, "12:00"},  {4, -1, "12:00"}, {4, 0, "12:75"},
      {5, 0, "12:00"}, {5, 32, "12:00"}, {5, 1, "25:00"}, {2, 60, ""},      {2, -1, ""},
      {0, 0, "12:00"}, {6, 0, "12:00"},
  };
  for (const Refused& r : refused) {
    // A refused row must leave the caller's value untouched, so the marker has to survive the
    // call.
    DWORD value = 0xDEAD;
    EXPECT_FALSE(ReadRegularityEntry(r.kind, Entry(r.number, r.time), &value)) << r.kind << " " << r.time;
    EXPECT_EQ(0xDEADu, value) << r.kind << " " << r.time;
  }
}

TEST(RegularityEntry, FixedRowsAreLocalDatesWithTheirTime) {
  CRegularityEntry entry;
  entry.nYear = 2026;
  entry.nMonth = 3;
  entry.nDay = 10;
  entry.csTime = "9:15";
  DWORD value = 0;
  ASSERT_TRUE(ReadRegularityEntry(1, entry, &value));
  time_t when = static_cast<time_t>(value);
  // Going back through localtime keeps the test independent of the machine's time zone. tm_year
  // counts from 1900 and tm_mon from 0, hence 126 and 2 for March 2026.
  const struct tm* local = localtime(&when);
  ASSERT_NE(nullptr, local);
  EXPECT_EQ(126, local->tm_year);
  EXPECT_EQ(2, local->tm_mon);
  EXPECT_EQ(10, local->tm_mday);
  EXPECT_EQ(9, local->tm_hour);
  EXPECT_EQ(15, local->tm_min);
  EXPECT_EQ(0, local->tm_sec);

  CRegularityEntry shown;
  ShowRegularityEntry(1, value, &shown);
  EXPECT_EQ(2026, shown.nYear);
  EXPECT_EQ(3, shown.nMonth);
  EXPECT_EQ(10, shown.nDay);
  EXPECT_STREQ("09:15", shown.csTime);

  // 30 February must be refused, not rolled over into 2 March as mktime would do. The later switch
  // to the 28th makes the date valid again, so that only the time "12:75" can cause the second
  // refusal.
  entry.nMonth = 2;
  entry.nDay = 30;
  value = 7;
  EXPECT_FALSE(ReadRegularityEntry(1, entry, &value));
  entry.nDay = 28;
  entry.csTime = "12:75";
  EXPECT_FALSE(ReadRegularityEntry(1, entry, &value));
  EXPECT_EQ(7u, value);
}

TEST(RegularityEntry, TimeTextOfTheRows) {
  EXPECT_STREQ("07:05", FormatTimeOfDay(7, 5));
  EXPECT_STREQ("23:59", FormatTimeOfDay(23, 59));
  int h = -1, m = -1;
  EXPECT_TRUE(ParseTimeOfDay("7:05", &h, &m));
  EXPECT_EQ(7, h);
  EXPECT_EQ(5, m);
  // "12:5x" and "1:2:3" begin like times, so they check that the whole text must fit. Neither
  // output may be written on failure, not even the hour that was readable.
  for (const char* text : {"12:75", "25:00", "abc", "12:5x", "1:2:3"}) {
    h = m = -1;
    EXPECT_FALSE(ParseTimeOfDay(text, &h, &m)) << text;
    EXPECT_EQ(-1, h) << text;
    EXPECT_EQ(-1, m) << text;
  }
}

}  // namespace
