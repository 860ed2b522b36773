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

#include "scheduler/RegularityPacking.h"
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

