/*
 * A plain switch turns a kind number into a new heap object of the matching step class, which then
 * belongs to the caller.
 */
#include "scheduler/StepKind.h"

#include "scheduler/DialUpStep.h"
#include "scheduler/ExitStep.h"
#include "scheduler/HangUpStep.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/PerformDownloadStep.h"
#include "scheduler/PlaySoundStep.h"
#include "scheduler/StartProgramStep.h"
#include "scheduler/TurnOffStep.h"

CStepKind* CreateStepKind(int kind) {
  switch (kind) {
    case StepDialUp: return new CDialUpStep;
    case StepHangUp: return new CHangUpStep;
    case StepStartProgram: return new CStartProgramStep;
    case StepPlaySound: return new CPlaySoundStep;
    case StepPerformDownload: return new CPerformDownloadStep;
    case StepTurnOff: return new CTurnOffStep;
    case StepExit: return new CExitStep;
    // Null is an ordinary answer, so a caller tests the result before it calls Load or Execute.
    default: return nullptr;
  }
}
