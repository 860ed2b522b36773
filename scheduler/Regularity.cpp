/*
 * Decides whether a moment lies in the firing window of a packed value, comparing UTC seconds for
 * a fixed date and local time fields for the repeating kinds.
 */
#include "scheduler/Regularity.h"

namespace {

// Both ends count, so a match holds for 16 different seconds and is reported on each call made
// within them.
bool InWindow(const CSchedulerTime& now) { return now.nSecond >= 0 && now.nSecond <= RegularityFiringWindow; }

}  // namespace

bool RegularityMatches(int kind, DWORD value, const CSchedulerTime& now) {
  switch (kind) {
    case RegularityFixed: {
      // In signed 64 bits a value still ahead of now gives a negative difference: 5 s early is -5
      // and does not match, 15 s late still does.
      long long diff = static_cast<long long>(now.dwUtcSeconds) - static_cast<long long>(value);
      return diff >= 0 && diff <= RegularityFiringWindow;
    }
    case RegularityHourly:
      return InWindow(now) && static_cast<DWORD>(now.nMinute) == value;
    case RegularityDaily: {
      int hour, minute;
      UnpackDailyValue(value, &hour, &minute);
      return InWindow(now) && hour == now.nHour && minute == now.nMinute;
    }
    case RegularityWeekly: {
      int weekday, hour, minute;
      UnpackWeeklyValue(value, &weekday, &hour, &minute);
      return InWindow(now) && weekday == now.nWeekday && hour == now.nHour &&
             minute == now.nMinute;
    }
    case RegularityMonthly: {
      int day, hour, minute;
      UnpackMonthlyValue(value, &day, &hour, &minute);
      return InWindow(now) && day == now.nDay && hour == now.nHour &&
             minute == now.nMinute;
    }
    default:
      return false;
  }
}

