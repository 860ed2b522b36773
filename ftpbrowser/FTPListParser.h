// Parsing of FTP folder listings (the answer to LIST) in the Unix long-listing layout:
//   permissions links owner group size month day time-or-year name
// Platform-free; plain values, any thread.
#pragma once

#include <ctime>

#include "classlib/Collections.h"
#include "classlib/String.h"
#include "classlib/Types.h"

// One listing line. Lines in other layouts still give an entry, of kind 0.
class CFtpListEntry {
public:
  enum EKind { kindUnknown = 0, kindFile = 1, kindFolder = 2, kindLink = 3 };

  // A local date and time as read from the line.
  struct SDate {
    int nYear;
    int nMonth;   // 1..12
    int nDay;     // 1..31
    int nHour;    // 0..23
    int nMinute;  // 0..59
  };

  // Parses the line at once. A null line gives kind 0, no fields, an empty name, size 0 and the default
  // date. A trailing CR or LF is not part of the line. nCurrentYear is the year that dates given with a
  // time of day belong to and the year of the default date; 0 takes the current local year.
  explicit CFtpListEntry(const char* pszLine, int nCurrentYear = 0);

  int GetKind() const { return m_nKind; }
  // The line cut at blanks (character 32 only), empty pieces dropped.
  const CStringArray& GetFields() const { return m_fields; }
  // Everything from the ninth field to the end of the line, blanks inside the name kept as they stand
  // (a link keeps its " -> target"); empty for lines of fewer than nine fields.
  const CString& GetName() const { return m_csName; }
  // The fifth field as an unsigned decimal number of up to 64 bits; 0 when it is missing or not a number.
  LONGLONG GetSize() const { return m_nSize; }
  // The date fields: month by name (January when the sixth field is no month name), day, and either a time
  // of day in the current year or a year (at least 1971). A date that cannot exist (day 0 or 32, February
  // 30, hour 25, a year that is no number) gives the default date: January 1 of the current year, 00:00.
  const SDate& GetDateParts() const { return m_date; }
  // The same date as a local calendar time (daylight saving decided by the system); wrap it in CTime
  // where a CTime is wanted.
  time_t GetDate() const;

private:
  void Parse(const char* pszLine, int nCurrentYear);
  void ParseDate(int nCurrentYear);

  int m_nKind = kindUnknown;
  CStringArray m_fields;
  CString m_csName;
  LONGLONG m_nSize = 0;
  SDate m_date = {1971, 1, 1, 0, 0};
};

// Cuts the bytes of a listing's data connection into lines at CR and LF, as they arrive. The last line is
// also taken when the data ends without a line end (Finish). A line longer than kMaxLine keeps its first
// kMaxLine characters. Not thread-safe: one per data connection.
class CFtpListLineSplitter {
public:
  static constexpr int kMaxLine = 8192;

  // Appends every line completed by the data to lines.
  void Append(const char* pData, int nLength, CStringArray& lines);
  // Appends the last line when it had no line end; the splitter is then empty.
  void Finish(CStringArray& lines);

private:
  CString m_line;
};
