/*
 * Hangs up if there is a dial-up engine, and otherwise just finishes.
 */
#include "scheduler/HangUpStep.h"

#include "scheduler/SchedulerServices.h"

BOOL CHangUpStep::Execute() {
  if (ISchedulerDialUp* dialUp = GetSchedulerServices()->GetDialUp()) {
    dialUp->HangUp();
    dialUp->Release();
  }
  return FALSE;
}
