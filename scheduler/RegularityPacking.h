// The packed regularity values of the editors (layouts in Regularity.h) and the time-of-day text of their
// entry rows. Platform-free.
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

// Packing for the editors. Each refuses (returns false, *out unchanged) a field out of range:
// hour 0-23, minute 0-59, weekday 0-6, day 1-31; a fixed date must exist (no 30 February).
bool PackHourlyValue(int minute, DWORD* out);
bool PackDailyValue(int hour, int minute, DWORD* out);
bool PackWeeklyValue(int weekday, int hour, int minute, DWORD* out);
bool PackMonthlyValue(int day, int hour, int minute, DWORD* out);
// Local date and time (seconds 0) with the daylight-saving rule of that date.
bool PackFixedValue(int year, int month, int day, int hour, int minute, DWORD* out);

// Unpacking (no range check: the file may hold anything).
void UnpackDailyValue(DWORD value, int* hour, int* minute);
void UnpackWeeklyValue(DWORD value, int* weekday, int* hour, int* minute);
void UnpackMonthlyValue(DWORD value, int* day, int* hour, int* minute);

// Reads "H:MM" or "HH:MM" (blanks around are allowed). Refuses anything else, including "12:75" and
// hour 25; *hour and *minute are unchanged then.
bool ParseTimeOfDay(const char* text, int* hour, int* minute);

// "%02d:%02d", as the entry rows show a time.
CString FormatTimeOfDay(int hour, int minute);

// One entry row of the regularity editor, as its controls hold it.
struct CRegularityEntry {
  int nNumber = 1;            // hourly: the minute; monthly: the day; weekly: the weekday (0 Sunday)
  CString csTime = "12:00";   // daily, weekly, monthly, fixed: the time of day as typed
  int nYear = 1970;           // fixed: the local date
  int nMonth = 1;
  int nDay = 1;
};

// The packed value of a row of the kind; false when the row cannot be stored (a time such as "12:75" or
// "25:00", a date that does not exist, a kind without values). *value is unchanged then.
bool ReadRegularityEntry(int kind, const CRegularityEntry& entry, DWORD* value);
// Fills a row from a packed value of the kind (weekly times are shown without a leading zero).
void ShowRegularityEntry(int kind, DWORD value, CRegularityEntry* entry);
