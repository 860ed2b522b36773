/*
 * Converts between the editor's entry rows, packed 32-bit regularity values and time-of-day text.
 * ReadRegularityEntry parses the typed time and hands the fields to the packer of the kind, which
 * checks the ranges before it writes; ShowRegularityEntry goes the other way through the
 * unpackers, which only shift and mask. Nothing is kept between calls. The bit positions must
 * agree between packers and unpackers, and changing them would alter the meaning of values already
 * saved.
 */
#include "scheduler/RegularityPacking.h"

#include <time.h>

namespace {

bool ValidHourMinute(int hour, int minute) { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }

}  // namespace

bool PackHourlyValue(int minute, DWORD* out) {
  if (!out || minute < 0 || minute > 59) return false;
  *out = static_cast<DWORD>(minute);
  return true;
}

// For example, 13:45 packs to 13 + 45 * 32 = 1453; unpacking gives 1453 & 31 = 13 and 1453 >> 5 =
// 45.
bool PackDailyValue(int hour, int minute, DWORD* out) {
  if (!out || !ValidHourMinute(hour, minute)) return false;
  *out = static_cast<DWORD>(hour) | (static_cast<DWORD>(minute) << 5);
  return true;
}

// For example, Wednesday (3) at 08:30 packs to 3 + 8 * 64 + 30 * 2048 = 61955.
bool PackWeeklyValue(int weekday, int hour, int minute, DWORD* out) {
  if (!out || weekday < 0 || weekday > 6 || !ValidHourMinute(hour, minute)) return false;
  *out = static_cast<DWORD>(weekday) | (static_cast<DWORD>(hour) << 6) | (static_cast<DWORD>(minute) << 11);
  return true;
}

// The day takes the six bits that hold the weekday in the weekly layout, which is why
// UnpackMonthlyValue can reuse the weekly unpacker.
bool PackMonthlyValue(int day, int hour, int minute, DWORD* out) {
  if (!out || day < 1 || day > 31 || !ValidHourMinute(hour, minute)) return false;
  *out = static_cast<DWORD>(day) | (static_cast<DWORD>(hour) << 6) | (static_cast<DWORD>(minute) << 11);
  return true;
}

bool PackFixedValue(int year, int month, int day, int hour, int minute, DWORD* out) {
  // The year stops at 2105 because an unsigned 32-bit count of seconds since 1970 runs out early
  // in 2106.
  if (!out || year < 1970 || year > 2105 || month < 1 || month > 12 || day < 1 || day > 31 ||
      !ValidHourMinute(hour, minute))
    return false;
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = 0;
  // Leaves it to mktime whether daylight saving applies; a fixed 0 would shift summer times by the
  // daylight-saving offset.
  t.tm_isdst = -1;
  time_t when = mktime(&t);
  if (when == static_cast<time_t>(-1)) return false;
  // mktime moves a date that does not exist (30 February) to another day: refuse it.
  if (t.tm_mday != day || t.tm_mon != month - 1 || t.tm_year != year - 1900) return false;
  *out = static_cast<DWORD>(when);
  return true;
}

void UnpackDailyValue(DWORD value, int* hour, int* minute) {
  *hour = static_cast<int>(value & 0x1F);
  *minute = static_cast<int>((value >> 5) & 0x3F);
}

void UnpackWeeklyValue(DWORD value, int* weekday, int* hour, int* minute) {
  *weekday = static_cast<int>(value & 0x3F);
  *hour = static_cast<int>((value >> 6) & 0x1F);
  *minute = static_cast<int>((value >> 11) & 0x3F);
}

void UnpackMonthlyValue(DWORD value, int* day, int* hour, int* minute) { UnpackWeeklyValue(value, day, hour, minute); }

bool ParseTimeOfDay(const char* text, int* hour, int* minute) {
  if (!text || !hour || !minute) return false;
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  // Up to three digits are taken, so that a third one is noticed and refused while h stays too
  // small to overflow: "123:00" stops with hDigits at 3.
  int h = 0, hDigits = 0;
  while (*p >= '0' && *p <= '9' && hDigits < 3) h = h * 10 + (*p++ - '0'), ++hDigits;
  if (hDigits < 1 || hDigits > 2 || *p++ != ':') return false;
  int m = 0, mDigits = 0;
  while (*p >= '0' && *p <= '9' && mDigits < 3) m = m * 10 + (*p++ - '0'), ++mDigits;
  // The minute needs both digits: "9:05" is read as 9 and 5, "9:5" is refused.
  if (mDigits != 2) return false;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p != '\0' || !ValidHourMinute(h, m)) return false;
  *hour = h;
  *minute = m;
  return true;
}

CString FormatTimeOfDay(int hour, int minute) {
  CString text;
  text.Format("%02d:%02d", hour, minute);
  return text;
}

bool ReadRegularityEntry(int kind, const CRegularityEntry& entry, DWORD* value) {
  if (!value) return false;
  // An hourly row has no time of day, so it is packed before csTime is parsed and an unusable time
  // text cannot make it fail.
  if (kind == 2) return PackHourlyValue(entry.nNumber, value);
  int hour = 0, minute = 0;
  if (!ParseTimeOfDay(entry.csTime, &hour, &minute)) return false;
  switch (kind) {
    case 1:
      return PackFixedValue(entry.nYear, entry.nMonth, entry.nDay, hour, minute, value);
    case 3:
      return PackDailyValue(hour, minute, value);
    case 4:
      return PackWeeklyValue(entry.nNumber, hour, minute, value);
    case 5:
      return PackMonthlyValue(entry.nNumber, hour, minute, value);
    default:
      return false;
  }
}

void ShowRegularityEntry(int kind, DWORD value, CRegularityEntry* entry) {
  if (!entry) return;
  int hour = 0, minute = 0;
  switch (kind) {
    case 1: {
      time_t when = static_cast<time_t>(value);
      struct tm local = {};
      // The result is copied at once, because localtime returns a buffer that later calls reuse.
      const struct tm* t = localtime(&when);
      if (t) local = *t;
      entry->nYear = local.tm_year + 1900;
      entry->nMonth = local.tm_mon + 1;
      entry->nDay = local.tm_mday;
      entry->csTime = FormatTimeOfDay(local.tm_hour, local.tm_min);
      break;
    }
    case 2:
      entry->nNumber = static_cast<int>(value);
      break;
    case 3:
      UnpackDailyValue(value, &hour, &minute);
      entry->csTime = FormatTimeOfDay(hour, minute);
      break;
    case 4:
      UnpackWeeklyValue(value, &entry->nNumber, &hour, &minute);
      entry->csTime.Format("%d:%02d", hour, minute);
      break;
    case 5:
      UnpackMonthlyValue(value, &entry->nNumber, &hour, &minute);
      entry->csTime = FormatTimeOfDay(hour, minute);
      break;
    // A kind without values leaves the row as it was passed in.
    default:
      break;
  }
}
