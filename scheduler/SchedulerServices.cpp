/*
 * Picks the services the scheduler objects work with: the installed instance when there is one,
 * otherwise the real one.
 */
#include "scheduler/SchedulerServices.h"

namespace {
ISchedulerServices* g_pServices = nullptr;
}

ISchedulerServices* GetSchedulerServices() { return g_pServices ? g_pServices : GetRealSchedulerServices(); }

ISchedulerServices* SetSchedulerServices(ISchedulerServices* services) {
  // Read before the assignment, because GetSchedulerServices looks at the pointer that is about to
  // change.
  ISchedulerServices* previous = GetSchedulerServices();
  g_pServices = services;
  return previous;
}
