// Regularity kinds of a scheduler task and their packed values.
//
//   kind 1 fixed date/time: seconds since 1970-01-01 00:00 UTC; fires when 0 <= now - value <= 15 s
//   kind 2 hourly:  the minute (whole value)
//   kind 3 daily:   bits 0-4 hour, bits 5-10 minute
//   kind 4 weekly:  bits 0-5 weekday (0 Sunday), bits 6-10 hour, bits 11-16 minute
//   kind 5 monthly: bits 0-5 day of the month (1-31), bits 6-10 hour, bits 11-16 minute
// Kinds 2-5 fire when every field equals the local time and the local second is at most 15.
// Kind 0 and any kind outside 0-5 never fire.
#pragma once

#include <windows.h>

#include "scheduler/SchedulerServices.h"

enum ERegularity {
  RegularityNone = 0,
  RegularityFixed = 1,
  RegularityHourly = 2,
  RegularityDaily = 3,
  RegularityWeekly = 4,
  RegularityMonthly = 5,
};

const int RegularityFiringWindow = 15;  // seconds after the moment during which a task may fire

// True when the packed value of the kind matches the moment.
bool RegularityMatches(int kind, DWORD value, const CSchedulerTime& now);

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
