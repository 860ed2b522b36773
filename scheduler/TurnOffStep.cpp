/*
 * Carries the chosen way of turning off between the options control, the property tree and the
 * main window. The value stays an index in the first two and becomes an action bit only when
 * Execute posts it.
 */
#include "scheduler/TurnOffStep.h"

#include "core/PropertyTree.h"
#include "scheduler/IStepOptions.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerServices.h"
#include "scheduler/SchedulerTree.h"

WPARAM CTurnOffStep::ActionBits(int howToTurnOff) {
  switch (howToTurnOff) {
    case ShutDown: return 4;
    case Restart: return 16;
    case LogOff: return 8;
    default: return 0;
  }
}

void CTurnOffStep::Exchange(IStepOptions* options, bool toEditor) {
  if (toEditor) {
    int how;
    {
      CSchedulerLockScope lock;
      how = m_nHowToTurnOff;
    }
    options->SetSelection(StepOptTurnOff, how);
    return;
  }
  // The selection lands in a local first, so a failed read leaves the stored value as it was.
  int sel;
  if (!options->GetSelection(StepOptTurnOff, &sel)) return;
  CSchedulerLockScope lock;
  m_nHowToTurnOff = sel;
}

bool CTurnOffStep::Load(CPropertyTree* tree) { return ReadNumber(tree, "HoToTurnOff", &m_nHowToTurnOff); }

void CTurnOffStep::Save(CPropertyTree* tree) { tree->AddNumber("HoToTurnOff", static_cast<UINT>(m_nHowToTurnOff)); }

BOOL CTurnOffStep::Execute() {
  int how;
  {
    CSchedulerLockScope lock;
    how = m_nHowToTurnOff;
  }
  // LogOff (2), for example, goes out as 8.
  GetSchedulerServices()->PostToMainWindow(MsgAutoTurnOff, ActionBits(how), 0);
  return FALSE;
}
