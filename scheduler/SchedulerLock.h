// The scheduler lock: one recursive lock for the whole scheduler. It guards the engine's task array and
// the editable state of every task and step that belongs to the engine (names, regularity, current step,
// last firing, step arrays, step kinds and their values, download ID lists, held downloads).
//
// Rule for every holder, on any thread: read and write that state only. Never send a window message,
// wait for another thread or call another engine while holding it, so every hold is short.
#pragma once

void EnterSchedulerLock();
void LeaveSchedulerLock();

// Holds the scheduler lock for the lifetime of the object.
class CSchedulerLockScope {
public:
  CSchedulerLockScope() { EnterSchedulerLock(); }
  ~CSchedulerLockScope() { LeaveSchedulerLock(); }
  CSchedulerLockScope(const CSchedulerLockScope&) = delete;
  CSchedulerLockScope& operator=(const CSchedulerLockScope&) = delete;
};
