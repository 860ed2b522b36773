/*
 * Dials as a step that is polled: the first Execute places the request and returns TRUE, and later
 * calls watch for a connection or for the request to vanish. Exchange, Load and Save move the two
 * settings between the step, its editor and the property tree. Exchange and Execute hold the
 * scheduler lock only while they touch the settings, so calls to the editor and the dial-up engine
 * run without it.
 */
#include "scheduler/DialUpStep.h"

#include <stdlib.h>

#include "core/PropertyTree.h"
#include "scheduler/IStepOptions.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerServices.h"
#include "scheduler/SchedulerTree.h"

namespace {

// The number at the start of a combo item text ("5 times"), -1 when it does not start with a digit.
int LeadingNumber(const CString& text) {
  const char* s = text;
  if (*s < '0' || *s > '9') return -1;
  return atoi(s);
}

// Matches by number, so 5 selects "5 times" but not "15 times". Without a match the selection
// stays as it was.
void ShowNumber(IStepOptions* options, unsigned id, int value) {
  int count = 0;
  if (!options->GetItemCount(id, &count)) return;
  for (int i = 0; i < count; ++i) {
    CString text;
    if (options->GetItemText(id, i, &text) && LeadingNumber(text) == value) {
      options->SetSelection(id, i);
      return;
    }
  }
}

// False means the selection could not be read, and Exchange then keeps the stored value.
bool ReadSelectedNumber(IStepOptions* options, unsigned id, int* value) {
  int sel = -1;
  if (!options->GetSelection(id, &sel)) return false;
  CString text;
  *value = (sel >= 0 && options->GetItemText(id, sel, &text)) ? LeadingNumber(text) : -1;
  return true;
}

}  // namespace

void CDialUpStep::Exchange(IStepOptions* options, bool toEditor) {
  if (toEditor) {
    int retry, delay;
    {
      CSchedulerLockScope lock;
      retry = m_iRetry;
      delay = m_iDelay;
    }
    ShowNumber(options, StepOptDialRetry, retry);
    ShowNumber(options, StepOptDialDelay, delay);
    return;
  }
  int retry, delay;
  bool haveRetry = ReadSelectedNumber(options, StepOptDialRetry, &retry);
  bool haveDelay = ReadSelectedNumber(options, StepOptDialDelay, &delay);
  CSchedulerLockScope lock;
  if (haveRetry) m_iRetry = retry;
  if (haveDelay) m_iDelay = delay;
}

bool CDialUpStep::Load(CPropertyTree* tree) {
  return ReadNumber(tree, "iRetry", &m_iRetry) && ReadNumber(tree, "iDelay", &m_iDelay);
}

void CDialUpStep::Save(CPropertyTree* tree) {
  tree->AddNumber("iRetry", static_cast<UINT>(m_iRetry));
  tree->AddNumber("iDelay", static_cast<UINT>(m_iDelay));
}

BOOL CDialUpStep::Execute() {
  ISchedulerDialUp* dialUp = GetSchedulerServices()->GetDialUp();
  if (!dialUp) return FALSE;
  int retry, delay;
  {
    CSchedulerLockScope lock;
    retry = m_iRetry;
    delay = m_iDelay;
  }
  BOOL result;
  if (m_bDialRequested) {
    if (dialUp->IsConnected()) {
      m_bDialRequested = false;
      result = FALSE;
    } else {
      bool held = dialUp->HasDialRequest() || dialUp->GetDialState() != 0;
      // Once the request has been seen, its absence counts as failure without waiting out the
      // grace period.
      if (held) m_bRequestSeen = true;
      // Starts from 0 when the request is placed, so with a grace of 10 a request never seen fails
      // on the tenth waiting call.
      ++m_nWaitTicks;
      // The engine drops the request after its last failed attempt: the dial has finally failed.
      if (!held && (m_bRequestSeen || m_nWaitTicks >= RequestGraceTicks)) {
        m_bDialRequested = false;
        result = FALSE;
      } else {
        result = TRUE;
      }
    }
  } else if (dialUp->IsConnected() || dialUp->GetDialState() != 0) {
    result = FALSE;  // online already, or a dial or hang-up is under way elsewhere
  } else {
    m_bDialRequested = true;
    m_bRequestSeen = false;
    m_nWaitTicks = 0;
    dialUp->Dial(retry, delay);
    result = TRUE;
  }
  // Every path after the null check must reach this line, which gives back the reference from
  // GetDialUp.
  dialUp->Release();
  return result;
}
