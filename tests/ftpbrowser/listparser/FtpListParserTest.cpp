// FTP listing lines: a listing captured from a real server, and the edge cases around it.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "ftpbrowser/FTPListParser.h"

namespace {

// A file that cannot be opened gives an empty string, not an error; the caller has to check for
// that before using the data.
std::string ReadFixture() {
  std::string path = TW_LISTING_FIXTURE;
#ifdef _WIN32
  path = "Z:" + path;  // the Unix path as the drive Wine maps onto the root
#endif
  // Binary mode keeps each CR LF pair as it was captured. Text mode on Windows would reduce it to
  // LF and hide the line ends the splitter has to deal with.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Feeds the data in pieces of the given size, the last one possibly shorter: 10 bytes in pieces of
// 7 arrive as 7 and 3. The size must not be 0, or the loop would never advance. Finish hands over
// a last line that had no line end.
CStringArray SplitAll(const std::string& data, size_t chunk) {
  CFtpListLineSplitter splitter;
  CStringArray lines;
  for (size_t at = 0; at < data.size(); at += chunk)
    splitter.Append(data.data() + at, static_cast<int>(std::min(chunk, data.size() - at)), lines);
  splitter.Finish(lines);
  return lines;
}

// One fixed-width text per date lets a single comparison cover all five parts and shows the whole
// date when it fails.
std::string DateText(const CFtpListEntry& e) {
  const CFtpListEntry::SDate& d = e.GetDateParts();
  char buf[40];
  snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", d.nYear, d.nMonth, d.nDay, d.nHour, d.nMinute);
  return buf;
}

}  // namespace

TEST(FtpListParser, ListingOfARealServer) {
  std::string data = ReadFixture();
  ASSERT_FALSE(data.empty()) << TW_LISTING_FIXTURE;
  struct Expect {
    int kind;
    const char* name;
    long long size;
    const char* date;
  } expected[] = {
      // The server puts one blank before the name, so a name's own leading blank cannot be told apart.
      {1, "leading blank", 2, "2026-12-18 19:27"},
      {1, "big.iso", 5000000000LL, "2026-12-18 19:27"},
      {1, "double  blank.txt", 2, "2026-12-18 19:27"},
      {3, "link -> two words.txt", 13, "2026-12-18 19:27"},
      {1, "old.bin", 1048576, "1999-03-07 00:00"},
      {2, "plain", 4096, "2026-12-18 19:27"},
      {2, "sub dir", 4096, "2026-12-18 19:27"},
      {1, "tab\tin.txt", 2, "2026-12-18 19:27"},
      {1, "trailing blank ", 2, "2026-12-18 19:27"},
      {1, "two words.txt", 3, "2026-03-07 00:00"},
  };
  // The same lines whatever pieces the data arrives in.
  for (size_t chunk : {data.size(), size_t(1), size_t(7), size_t(100)}) {
    // Pieces of one byte also separate the CR from its LF, so the splitter has to carry its state
    // from one Append to the next.
    CStringArray lines = SplitAll(data, chunk);
    // The loop below indexes the expected table by line number, so a wrong count has to stop the
    // test here.
    ASSERT_EQ(lines.GetSize(), static_cast<int>(sizeof expected / sizeof expected[0])) << chunk;
    for (int i = 0; i < lines.GetSize(); i++) {
      // The fixed year stands in for the clock: lines that give a time instead of a year get 2026
      // whenever the test runs.
      CFtpListEntry entry(lines[i], 2026);
      const Expect& x = expected[i];
      EXPECT_EQ(entry.GetKind(), x.kind) << lines[i];
      // A link's name keeps the arrow and the target. Its size, 13, is the length of "two
      // words.txt".
      EXPECT_EQ(std::string(entry.GetName()), x.name) << lines[i];
      EXPECT_EQ(entry.GetSize(), x.size) << lines[i];
      EXPECT_EQ(DateText(entry), x.date) << lines[i];
    }
  }
}

TEST(FtpListParser, TheLastLineWithoutALineEndIsKept) {
  std::string data = "drwxr-xr-x 2 u g 512 Jan 1 2020 a\r\n-rw-r--r-- 1 u g 10 Feb 2 2021 b";
  CStringArray lines = SplitAll(data, 5);
  ASSERT_EQ(lines.GetSize(), 2);
  EXPECT_EQ(std::string(CFtpListEntry(lines[1], 2026).GetName()), "b");

  CFtpListLineSplitter splitter;
  CStringArray none;
  // Finishing with nothing collected adds no line, and the splitter can still be used afterwards.
  splitter.Finish(none);
  // Empty lines are dropped, and so is the lone CR that is still pending when Finish is called.
  splitter.Append("\r\n\n\r", 4, none);
  splitter.Finish(none);
  EXPECT_EQ(none.GetSize(), 0);
}

TEST(FtpListParser, AnEndlessLineIsCut) {
  // Three times the limit must still give one line: what exceeds the limit is thrown away up to
  // the next line end, not carried over into further lines. The line after it arrives whole.
  std::string data(CFtpListLineSplitter::kMaxLine * 3, 'x');
  data += "\nnext";
  CStringArray lines = SplitAll(data, 4096);
  ASSERT_EQ(lines.GetSize(), 2);
  EXPECT_EQ(lines[0].GetLength(), CFtpListLineSplitter::kMaxLine);
  EXPECT_STREQ(lines[1], "next");
}

TEST(FtpListParser, FieldsKindsAndNames) {
  struct Case {
    const char* line;
    int kind;
    const char* name;
    long long size;
    int fields;
  } cases[] = {
      {"-rw-r--r--   1 owner group 1048576 Mar  7 14:05 two words", 1, "two words", 1048576, 10},
      {"-rw-r--r-- 1 owner group 12 Mar 7 14:05 a  b   c", 1, "a  b   c", 12, 11},
      {"lrwxrwxrwx 1 o g 7 Mar 7 2001 name -> target", 3, "name -> target", 7, 11},
      {"Drwx 1 o g 0 Mar 7 2001 UPPER", 2, "UPPER", 0, 9},
      {"total 36", 0, "", 0, 2},
      {"", 0, "", 0, 0},
      {"        ", 0, "", 0, 0},
      {"-rw 1 o g", 1, "", 0, 4},
      // Tabs belong to the fields.
      {"-rw\t1 o g 5 Mar 7 2001 x", 1, "", 0, 8},
      {"-rw 1 o g 18446744073709551615 Mar 7 2001 huge", 1, "huge", 0, 9},
      {"-rw 1 o g 9223372036854775807 Mar 7 2001 max", 1, "max", 9223372036854775807LL, 9},
      {"-rw 1 o g 12k Mar 7 2001 notnumber", 1, "notnumber", 0, 9},
      {"-rw 1 o g -5 Mar 7 2001 negative", 1, "negative", 0, 9},
      {"-rw 1 o g 4294967296 Mar 7 2001 four-gib\r\n", 1, "four-gib", 4294967296LL, 9},
      {"01-02-20  10:00AM       <DIR>          Folder", 0, "", 0, 4},
  };
  for (const Case& c : cases) {
    CFtpListEntry e(c.line, 2026);
    EXPECT_EQ(e.GetKind(), c.kind) << c.line;
    EXPECT_EQ(std::string(e.GetName()), c.name) << c.line;
    // The size is the fifth field. Text that is not a plain number, a negative value or one above
    // 9223372036854775807 counts as 0, and the entry keeps its kind and name.
    EXPECT_EQ(e.GetSize(), c.size) << c.line;
    EXPECT_EQ(e.GetFields().GetSize(), c.fields) << c.line;
  }
}

TEST(FtpListParser, DatesAndTheirFallback) {
  // A time takes the year passed in, and a year means midnight. Month names ignore case; an
  // unknown one counts as January but keeps its day and year, so "Foo 7 2001" is 2001-01-07. The
  // year 1969 is raised to 1971. An impossible day, time or year discards the whole date, not just
  // the bad part.
  struct Case {
    const char* line;
    const char* date;
  } cases[] = {
      {"-rw 1 o g 1 Mar 7 14:05 f", "2026-03-07 14:05"},
      {"drw 1 o g 1 Mar 7 1969 f", "1971-03-07 00:00"},
      {"-rw 1 o g 1 mar 7 2001 f", "2001-03-07 00:00"},
      {"-rw 1 o g 1 DEC 31 23:59 f", "2026-12-31 23:59"},
      {"-rw 1 o g 1 Foo 7 2001 f", "2001-01-07 00:00"},
      {"-rw 1 o g 1 Feb 29 2024 f", "2024-02-29 00:00"},
      // Dates that cannot exist fall back to January 1 of the current year.
      {"-rw 1 o g 1 Feb 29 2023 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 0 2001 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 32 2001 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar x 2001 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 7 25:00 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 7 12:60 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 7 1a:00 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 7 20x1 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 7 123456 f", "2026-01-01 00:00"},
      {"-rw 1 o g 1 Mar 7", "2026-01-01 00:00"},
      {"total 36", "2026-01-01 00:00"},
  };
  for (const Case& c : cases) {
    CFtpListEntry e(c.line, 2026);
    EXPECT_EQ(DateText(e), c.date) << c.line;
  }
}

TEST(FtpListParser, DatesBecomeLocalTimesOfTheCurrentYear) {
  // Without a second argument the year comes from the clock, which is why the expected year is
  // worked out below.
  CFtpListEntry e("-rw-r--r-- 1 o g 1 Mar 7 14:05 f");
  time_t t = e.GetDate();
  ASSERT_NE(t, static_cast<time_t>(-1));
  struct tm* parts = localtime(&t);
  ASSERT_NE(parts, nullptr);
  time_t now = time(nullptr);
  int year = localtime(&now)->tm_year;
  // localtime returns a pointer to a shared buffer, and the call for the current time has
  // overwritten it, so the entry's time is converted again before its parts are compared.
  parts = localtime(&t);
  EXPECT_EQ(parts->tm_year, year);
  // tm_mon counts from 0, so 2 is March.
  EXPECT_EQ(parts->tm_mon, 2);
  EXPECT_EQ(parts->tm_mday, 7);
  EXPECT_EQ(parts->tm_hour, 14);
  EXPECT_EQ(parts->tm_min, 5);
  EXPECT_EQ(parts->tm_sec, 0);

  // A null line is treated like an empty one: no kind, no fields, and a date in the current year.
  // tm_year counts from 1900, hence the addition in the last check.
  CFtpListEntry none(nullptr);
  EXPECT_EQ(none.GetKind(), 0);
  EXPECT_EQ(none.GetFields().GetSize(), 0);
  EXPECT_EQ(none.GetDateParts().nYear, year + 1900);
}
