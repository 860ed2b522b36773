#include "scheduler/SchedulerLock.h"

#include <windows.h>

namespace {

// Made on first use (engine threads and the UI thread may both come first) and never destroyed, so
// that objects released during process exit can still take it.
CRITICAL_SECTION* Lock() {
  static CRITICAL_SECTION* cs = [] {
    auto* p = new CRITICAL_SECTION;
    InitializeCriticalSection(p);
    return p;
  }();
  return cs;
}

}  // namespace

void EnterSchedulerLock() { EnterCriticalSection(Lock()); }
void LeaveSchedulerLock() { LeaveCriticalSection(Lock()); }
