/*
 * Cuts the bytes of a Unix-style LIST answer into lines and reads kind, name, size and date from a
 * line. CFtpListLineSplitter keeps an unfinished line between Append calls, so Finish has to
 * follow the last one. CFtpListEntry parses in its constructor: Parse cuts the fields that
 * ParseDate then reads. A part that cannot be read falls back to its default without spoiling the
 * rest.
 */
#include "ftpbrowser/FTPListParser.h"

#include <cstring>

namespace {

const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int CurrentLocalYear() {
  time_t now = time(nullptr);
  struct tm parts;
#ifdef _WIN32
  struct tm* p = localtime(&now);  // the C runtime keeps this buffer per thread
  if (!p)
    return 1971;
  parts = *p;
#else
  if (!localtime_r(&now, &parts))
    return 1971;
#endif
  return parts.tm_year + 1900;
}

// A run of decimal digits only, at most nMaxDigits of them; -1 otherwise.
int SmallNumber(const CString& text, int nMaxDigits) {
  // The length limit also keeps the value from overflowing. The -1 fails the range checks in
  // ParseDate, so its result needs no test of its own there.
  if (text.IsEmpty() || text.GetLength() > nMaxDigits)
    return -1;
  int value = 0;
  for (char c : text.Str()) {
    if (c < '0' || c > '9')
      return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

CFtpListEntry::CFtpListEntry(const char* pszLine, int nCurrentYear) {
  if (nCurrentYear <= 0)
    nCurrentYear = CurrentLocalYear();
  // Set before parsing, so a null line, a short line or an impossible date leaves this default in
  // place.
  m_date = {nCurrentYear, 1, 1, 0, 0};
  if (pszLine)
    Parse(pszLine, nCurrentYear);
}

void CFtpListEntry::Parse(const char* pszLine, int nCurrentYear) {
  size_t length = std::strlen(pszLine);
  while (length > 0 && (pszLine[length - 1] == '\r' || pszLine[length - 1] == '\n'))
    length--;

  switch (length > 0 ? pszLine[0] : '\0') {
    case '-': m_nKind = kindFile; break;
    case 'd': case 'D': m_nKind = kindFolder; break;
    case 'l': case 'L': m_nKind = kindLink; break;
    default: m_nKind = kindUnknown; break;
  }

  size_t nameStart = 0;
  for (size_t i = 0; i < length;) {
    if (pszLine[i] == ' ') {
      i++;
      continue;
    }
    size_t end = i;
    while (end < length && pszLine[end] != ' ')
      end++;
    m_fields.Add(CString(pszLine + i, static_cast<int>(end - i)));
    // The name is later cut from the raw line at this position, not joined from fields, so "a
    // b.txt" keeps both blanks although it makes two fields.
    if (m_fields.GetSize() == 9)
      nameStart = i;
    i = end;
  }
  if (m_fields.GetSize() >= 9)
    m_csName = CString(pszLine + nameStart, static_cast<int>(length - nameStart));

  if (m_fields.GetSize() > 4) {
    ULONGLONG size = 0;
    bool ok = !m_fields[4].IsEmpty();
    for (char c : m_fields[4].Str()) {
      unsigned digit = static_cast<unsigned>(c - '0');
      // A character below '0' wraps to a large unsigned digit, so one comparison catches both
      // sides. The overflow test comes before multiplying: after 922337203685477580 a 7 is
      // accepted, giving the largest signed 64-bit value, and an 8 is refused.
      if (digit > 9 || size > (0x7FFFFFFFFFFFFFFFull - digit) / 10) {
        ok = false;
        break;
      }
      size = size * 10 + digit;
    }
    m_nSize = ok ? static_cast<LONGLONG>(size) : 0;
  }
  ParseDate(nCurrentYear);
}

void CFtpListEntry::ParseDate(int nCurrentYear) {
  if (m_fields.GetSize() < 8)
    return;
  SDate date = {nCurrentYear, 1, 1, 0, 0};
  for (int m = 0; m < 12; m++) {
    if (m_fields[5].CompareNoCase(kMonths[m]) == 0) {
      date.nMonth = m + 1;
      break;
    }
  }
  date.nDay = SmallNumber(m_fields[6], 2);
  const CString& last = m_fields[7];
  if (last.GetLength() == 5 && last[2] == ':') {
    date.nHour = SmallNumber(last.Left(2), 2);
    date.nMinute = SmallNumber(last.Right(2), 2);
  } else {
    date.nYear = SmallNumber(last, 4);
    // An unreadable year stays -1 so that it is rejected below. February 29, 1968 becomes 1971,
    // which has no such day, and so ends as the default date.
    if (date.nYear >= 0 && date.nYear < 1971)
      date.nYear = 1971;
  }
  bool valid = date.nYear >= 1971 && date.nHour >= 0 && date.nHour <= 23 && date.nMinute >= 0 &&
               date.nMinute <= 59 && date.nDay >= 1 && date.nDay <= DaysInMonth(date.nYear, date.nMonth);
  if (valid)
    m_date = date;
}

time_t CFtpListEntry::GetDate() const {
  struct tm parts = {};
  // struct tm counts years from 1900 and months from 0.
  parts.tm_year = m_date.nYear - 1900;
  parts.tm_mon = m_date.nMonth - 1;
  parts.tm_mday = m_date.nDay;
  parts.tm_hour = m_date.nHour;
  parts.tm_min = m_date.nMinute;
  parts.tm_isdst = -1;
  return mktime(&parts);
}

void CFtpListLineSplitter::Append(const char* pData, int nLength, CStringArray& lines) {
  for (int i = 0; pData && i < nLength; i++) {
    char c = pData[i];
    // CR LF gives one line, even when split over two calls, because the LF finds an empty line and
    // adds nothing. Blank lines vanish the same way.
    if (c == '\r' || c == '\n') {
      if (!m_line.IsEmpty())
        lines.Add(m_line);
      m_line.Empty();
    } else if (m_line.GetLength() < kMaxLine) {
      m_line += c;
    }
  }
}

void CFtpListLineSplitter::Finish(CStringArray& lines) {
  if (!m_line.IsEmpty())
    lines.Add(m_line);
  m_line.Empty();
}
