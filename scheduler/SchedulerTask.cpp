/*
 * Runs a named list of steps when one of the task's regularity values matches the clock. A Tick
 * carries out at most one step, repeats it on later Ticks while it reports that it is working, and
 * goes idle after the last one. Position, steps and settings are guarded by the scheduler lock,
 * but Execute and Reset are called outside it on steps that hold an extra reference. Steps created
 * here hold a reference on the task while the task holds one on them, and ReleaseSteps breaks that
 * cycle.
 */
#include "scheduler/SchedulerTask.h"

#include "core/PropertyTree.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/Regularity.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerServices.h"
#include "scheduler/SchedulerStep.h"
#include "scheduler/SchedulerTree.h"

namespace {

// COM promises the same IUnknown address for one object whichever interface is asked, so these
// addresses can be compared where interface pointers might differ. The caller's own reference
// keeps the object alive after the Release.
IUnknown* Identity(IUnknown* p) {
  IUnknown* unknown = nullptr;
  if (!p || FAILED(p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))) || !unknown) return nullptr;
  unknown->Release();  // only the address is compared
  return unknown;
}

}  // namespace

CSchedulerTask::CSchedulerTask() {}

CSchedulerTask::~CSchedulerTask() {}

HRESULT STDMETHODCALLTYPE CSchedulerTask::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISchedulerTask)) {
    *out = static_cast<ISchedulerTask*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CSchedulerTask::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }

ULONG STDMETHODCALLTYPE CSchedulerTask::Release() {
  LONG n = InterlockedDecrement(&m_nRefs);
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

int CSchedulerTask::GetStepCount() {
  CSchedulerLockScope lock;
  return m_aSteps.GetSize();
}

void CSchedulerTask::AddStep(ISchedulerStep* step) {
  if (!step) return;
  // The array gets its own reference, so the caller keeps and releases its own. Duplicates are not
  // filtered: a step added twice takes two references and runs twice.
  step->AddRef();
  CSchedulerLockScope lock;
  m_aSteps.Add(step);
}

bool CSchedulerTask::GetStep(int index, ISchedulerStep** step) {
  if (!step) return false;
  CSchedulerLockScope lock;
  // On a bad index *step is left untouched; on success the caller receives a reference and must
  // release it.
  if (index < 0 || index >= m_aSteps.GetSize()) return false;
  *step = m_aSteps[index];
  (*step)->AddRef();
  return true;
}

int CSchedulerTask::FindStep(ISchedulerStep* step) {
  IUnknown* wanted = Identity(step);
  if (!wanted) return -1;
  for (int i = 0; i < m_aSteps.GetSize(); ++i)
    if (Identity(m_aSteps[i]) == wanted) return i;
  return -1;
}

int CSchedulerTask::RemoveStep(ISchedulerStep* step) {
  int index;
  {
    CSchedulerLockScope lock;
    index = FindStep(step);
  }
  if (index >= 0) RemoveStepAt(index);
  return index;
}

void CSchedulerTask::RemoveStepAt(int index) {
  ISchedulerStep* removed = nullptr;
  {
    CSchedulerLockScope lock;
    if (index < 0 || index >= m_aSteps.GetSize()) return;
    // The array's reference moves to the local variable and is dropped after the lock is released,
    // because the last Release runs the step's destructor, which deletes its kind and releases the
    // task.
    removed = m_aSteps.Detach(index);
  }
  removed->Release();
}

void CSchedulerTask::InsertStep(ISchedulerStep* reference, bool above) {
  if (!reference) return;
  CSchedulerLockScope lock;
  int index = FindStep(reference);
  if (index < 0) return;
  ISchedulerStep* step = new CSchedulerStep(this);
  step->AddRef();
  // With the reference step at index 1, above inserts at 1 and pushes it to 2, while below inserts
  // at 2. The new step has type 0 and does nothing until it is given another type.
  m_aSteps.InsertAt(above ? index : index + 1, step);
}

// The step group may be missing, but the name, the regularity group and its type are required.
// Steps and values are appended to what the task already holds, so it should start out empty, and
// a failure leaves the parts read so far in place. The caller must own a reference on the task,
// since releasing a failed step also releases that step's reference on the task.
bool CSchedulerTask::Load(CPropertyTree* tree) {
  if (!tree) return false;
  CSchedulerLockScope lock;
  if (!tree->GetString("sName", &m_csName, FALSE)) return false;

  if (tree->EnterGroup("SCH_STEPS")) {
    int count = GetCurrentChildCount(tree);
    for (int i = 0; i < count; ++i) {
      CPropertyNode* child = GetCurrentChild(tree, i);
      if (!IsGroupNamed(child, "SCH_STEP")) continue;
      tree->PushGroup(child);
      ISchedulerStep* step = new CSchedulerStep(this);
      step->AddRef();
      bool loaded = step->Load(tree);
      // Each group entered or pushed needs one EndGroup on every path. The failure path below
      // therefore closes a second one, for SCH_STEPS.
      tree->EndGroup();
      if (!loaded) {
        step->Release();
        tree->EndGroup();
        return false;
      }
      m_aSteps.Add(step);
    }
    tree->EndGroup();
  }

  if (!tree->EnterGroup("SCH_REGUL")) return false;
  int type;
  if (!ReadNumber(tree, "eType", &type)) {
    tree->EndGroup();
    return false;
  }
  m_nType = type;
  int count = GetCurrentChildCount(tree);
  for (int i = 0; i < count; ++i) {
    CPropertyNode* child = GetCurrentChild(tree, i);
    if (!IsGroupNamed(child, "SCH_REGUL_VALUE")) continue;
    tree->PushGroup(child);
    DWORD value;
    // A value group without a readable number is skipped and does not fail the load.
    if (ReadNumber(tree, "dwValue", &value)) m_aValues.Add(value);
    tree->EndGroup();
  }
  tree->EndGroup();
  return true;
}

void CSchedulerTask::Save(CPropertyTree* tree) {
  if (!tree) return;
  CSchedulerLockScope lock;
  tree->AddString("sName", m_csName, FALSE);
  tree->BeginGroup("SCH_STEPS");
  for (ISchedulerStep* step : m_aSteps) {
    if (!tree->BeginGroup("SCH_STEP")) continue;
    step->Save(tree);
    if (!tree->EndGroup()) break;
  }
  tree->EndGroup();
  tree->BeginGroup("SCH_REGUL");
  tree->AddNumber("eType", static_cast<UINT>(m_nType));
  for (DWORD value : m_aValues) {
    tree->BeginGroup("SCH_REGUL_VALUE");
    tree->AddNumber("dwValue", value);
    tree->EndGroup();
  }
  tree->EndGroup();
}

CString CSchedulerTask::GetName() {
  CSchedulerLockScope lock;
  return m_csName;
}

void CSchedulerTask::SetName(const char* name) {
  if (!name) return;
  CSchedulerLockScope lock;
  m_csName = name;
}

int CSchedulerTask::GetType() {
  CSchedulerLockScope lock;
  return m_nType;
}

void CSchedulerTask::SetType(int type) {
  CSchedulerLockScope lock;
  m_nType = type;
}

// Returns the live array and not a copy, so the caller takes the scheduler lock around its use.
CDWordArray* CSchedulerTask::GetValues() { return &m_aValues; }

void CSchedulerTask::SetValues(const CDWordArray& values) {
  CSchedulerLockScope lock;
  m_aValues.Copy(values);
}

bool CSchedulerTask::IsRunning() {
  CSchedulerLockScope lock;
  return m_nCurrentStep != -1;
}

int CSchedulerTask::GetCurrentStep() {
  CSchedulerLockScope lock;
  return m_nCurrentStep;
}

void CSchedulerTask::Tick() {
  ISchedulerServices* services = GetSchedulerServices();
  DWORD ticks = services->GetTicks();
  CSchedulerTime now;
  services->GetLocalNow(&now);

  ISchedulerStep* step = nullptr;
  {
    CSchedulerLockScope lock;
    if (m_nCurrentStep == -1) {
      // A task that never fired has no hold-off, even in the first minute after the system started.
      if (m_bFired && ticks - m_dwLastFiring < FiringHoldOff) return;
      bool matched = false;
      for (DWORD value : m_aValues) {
        if (RegularityMatches(m_nType, value, now)) {
          matched = true;
          break;
        }
      }
      if (!matched) return;
      m_dwLastFiring = ticks;
      m_bFired = true;
      m_nCurrentStep = 0;
    }
    // Catches a task that fires with no steps, and steps removed since the last Tick that leave
    // the position past the end.
    if (m_nCurrentStep < 0 || m_nCurrentStep >= m_aSteps.GetSize()) {
      m_nCurrentStep = -1;
      return;
    }
    step = m_aSteps[m_nCurrentStep];
    // The extra reference keeps the step alive if another thread removes it from the task while it
    // executes.
    step->AddRef();
  }

  // Called without the lock, because a step may wait for another thread or call another engine,
  // which the lock's rule forbids.
  BOOL working = step->Execute();

  {
    CSchedulerLockScope lock;
    // TRUE keeps the position, so the same step is executed again on the next Tick. With two
    // steps, FALSE moves 0 to 1, and then 1 to 2, which is past the end and becomes -1, idle.
    if (!working && m_nCurrentStep != -1) {
      ++m_nCurrentStep;
      if (m_nCurrentStep >= m_aSteps.GetSize()) m_nCurrentStep = -1;
    }
  }
  step->Release();
}

void CSchedulerTask::ReleaseSteps() {
  // Steps are taken from the end and put at the front of this list, so A, B, C keep their order
  // and are released as A, B, C once the lock is free.
  CArray<ISchedulerStep*> steps;
  {
    CSchedulerLockScope lock;
    while (!m_aSteps.IsEmpty()) steps.InsertAt(0, m_aSteps.Detach(m_aSteps.GetUpperBound()));
  }
  for (ISchedulerStep* step : steps) step->Release();
}

void CSchedulerTask::ResetSteps() {
  CArray<ISchedulerStep*> steps;
  {
    CSchedulerLockScope lock;
    for (ISchedulerStep* step : m_aSteps) {
      // The referenced copy lets Reset run outside the lock even if the task's array changes
      // meanwhile.
      step->AddRef();
      steps.Add(step);
    }
  }
  for (ISchedulerStep* step : steps) {
    step->Reset();
    step->Release();
  }
}
