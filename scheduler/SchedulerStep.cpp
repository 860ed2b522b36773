/*
 * Wraps one step of a task and passes its work to a kind object that SetType can exchange while
 * the step is in use. Execute, Reset and the editor exchanges call the kind outside the scheduler
 * lock, between BeginKindUse and EndKindUse, which count the users. Load, Save and the download ID
 * methods reach the kind under the lock instead, so they need no count.
 */
#include "scheduler/SchedulerStep.h"

#include "core/PropertyTree.h"
#include "scheduler/ISchedulerTask.h"
#include "scheduler/PerformDownloadStep.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerTree.h"
#include "scheduler/StepKind.h"

CSchedulerStep::CSchedulerStep(ISchedulerTask* task) : m_pTask(task) {
  if (m_pTask) m_pTask->AddRef();
}

CSchedulerStep::~CSchedulerStep() {
  delete m_pKind;
  for (CStepKind* kind : m_aRetiredKinds) delete kind;
  if (m_pTask) m_pTask->Release();
}

HRESULT STDMETHODCALLTYPE CSchedulerStep::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ISchedulerStep)) {
    *out = static_cast<ISchedulerStep*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CSchedulerStep::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRefs)); }

ULONG STDMETHODCALLTYPE CSchedulerStep::Release() {
  LONG n = InterlockedDecrement(&m_nRefs);
  if (n == 0) delete this;
  return static_cast<ULONG>(n);
}

void CSchedulerStep::ShowInEditor(IStepOptions* options) {
  if (!options) return;
  CStepKind* kind = BeginKindUse();
  if (kind) kind->Exchange(options, true);
  EndKindUse(kind);
}

void CSchedulerStep::StoreFromEditor(IStepOptions* options) {
  if (!options) return;
  CStepKind* kind = BeginKindUse();
  if (kind) kind->Exchange(options, false);
  EndKindUse(kind);
}

int CSchedulerStep::GetType() {
  CSchedulerLockScope lock;
  return m_nType;
}

void CSchedulerStep::SetType(int type) {
  CStepKind* old = nullptr;
  {
    CSchedulerLockScope lock;
    // Setting the type the step already has keeps the kind object and its values; a different type
    // replaces them with a new kind.
    if (type == m_nType) return;
    old = m_pKind;
    m_nType = type;
    m_pKind = CreateStepKind(type);
    // While Execute runs, the count is 1, so the old kind is parked here and deleted by the
    // EndKindUse that brings the count to 0. With no user it is deleted below, after the lock is
    // released.
    if (old && m_nKindUsers > 0) {
      m_aRetiredKinds.Add(old);
      old = nullptr;
    }
  }
  delete old;
}

CStepKind* CSchedulerStep::BeginKindUse() {
  CSchedulerLockScope lock;
  // Counted even when there is no kind, so every call needs its EndKindUse, also after a null
  // result. Counting and reading the pointer in one hold leaves SetType no gap in which to delete
  // the kind.
  ++m_nKindUsers;
  return m_pKind;
}

void CSchedulerStep::EndKindUse(CStepKind* kind) {
  CArray<CStepKind*> retired;
  {
    CSchedulerLockScope lock;
    if (--m_nKindUsers == 0) {
      // Emptying the list under the lock gives the pointers to this thread alone. With two users,
      // the first to finish takes the count from 2 to 1 and leaves the list for the other.
      retired.Copy(m_aRetiredKinds);
      m_aRetiredKinds.RemoveAll();
    }
  }
  for (CStepKind* k : retired) delete k;
}

bool CSchedulerStep::Load(CPropertyTree* tree) {
  int type;
  if (!tree || !ReadNumber(tree, "StepType", &type)) return false;
  // The type must be set first, since it creates the kind that reads the remaining values. A type
  // without a kind object loads successfully with nothing more to read.
  SetType(type);
  CSchedulerLockScope lock;
  return m_pKind ? m_pKind->Load(tree) : true;
}

void CSchedulerStep::Save(CPropertyTree* tree) {
  if (!tree) return;
  CSchedulerLockScope lock;
  tree->AddNumber("StepType", static_cast<UINT>(m_nType));
  if (m_pKind) m_pKind->Save(tree);
}

bool CSchedulerStep::GetTask(ISchedulerTask** task) {
  if (!task) return false;
  *task = m_pTask;
  if (m_pTask) m_pTask->AddRef();
  return m_pTask != nullptr;
}

BOOL CSchedulerStep::Execute() {
  CStepKind* kind = BeginKindUse();
  // A step without a kind returns FALSE, which CSchedulerTask::Tick takes as finished, so the task
  // moves past it.
  BOOL result = kind ? kind->Execute() : FALSE;
  EndKindUse(kind);
  return result;
}

CDWordArray* CSchedulerStep::GetDownloadIDs() {
  CSchedulerLockScope lock;
  if (m_nType != StepPerformDownload || !m_pKind) return nullptr;
  // The cast relies on type and kind changing together in SetType. The array belongs to the kind,
  // so the caller must keep the lock for as long as it uses the pointer.
  return static_cast<CPerformDownloadStep*>(m_pKind)->GetDownloadIDs();
}

void CSchedulerStep::SetDownloadIDs(const CDWordArray& ids) {
  CSchedulerLockScope lock;
  if (m_nType != StepPerformDownload || !m_pKind) return;
  static_cast<CPerformDownloadStep*>(m_pKind)->SetDownloadIDs(ids);
}

void CSchedulerStep::RemoveDownloadAt(int index) {
  CSchedulerLockScope lock;
  CDWordArray* current = GetDownloadIDs();
  if (!current) return;
  CDWordArray ids;
  // Works on a copy and stores it back within one hold of the recursive lock, which the nested
  // calls take again. Index 1 of 7, 8, 9 leaves 7, 9; an index out of range changes nothing.
  ids.Copy(*current);
  if (index < 0 || index >= ids.GetSize()) return;
  ids.RemoveAt(index);
  SetDownloadIDs(ids);
}

void CSchedulerStep::SetModified() {
  CSchedulerLockScope lock;
  m_bNewDownload = true;
}

bool CSchedulerStep::GetAndClearModified() {
  CSchedulerLockScope lock;
  bool was = m_bNewDownload;
  m_bNewDownload = false;
  return was;
}

void CSchedulerStep::Reset() {
  CStepKind* kind = BeginKindUse();
  if (kind) kind->Reset();
  EndKindUse(kind);
}
