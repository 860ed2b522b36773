/*
 * Posts the close request, so Execute does not wait for it.
 */
#include "scheduler/ExitStep.h"

#include "scheduler/SchedulerServices.h"

BOOL CExitStep::Execute() {
  GetSchedulerServices()->PostToMainWindow(WM_CLOSE, 0, 0);
  return FALSE;
}
