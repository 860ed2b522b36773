/*
 * Resumes the listed downloads and reports the step as running until none of them is busy any
 * more. The first Execute of a run looks each ID up, resumes what it finds and keeps the
 * references in m_aHeld; later calls only poll those downloads, and a non-empty m_aHeld is what
 * tells the two phases apart. Once a poll finds nothing working, the held references are dropped,
 * so the next Execute begins a new run. GetStatus, Resume and the final Release are called outside
 * the scheduler lock, on arrays filled under it.
 */
#include "scheduler/PerformDownloadStep.h"

#include "core/PropertyTree.h"
#include "scheduler/IStepOptions.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerServices.h"
#include "scheduler/SchedulerTree.h"

CPerformDownloadStep::~CPerformDownloadStep() { ReleaseHeld(); }

void CPerformDownloadStep::ReleaseHeld() {
  CArray<ISchedulerDownload*> held;
  {
    // The references move to a local array under the lock and are released after it, so that a
    // download's cleanup on its last Release does not run with the lock held.
    CSchedulerLockScope lock;
    while (!m_aHeld.IsEmpty()) held.Add(m_aHeld.Detach(m_aHeld.GetUpperBound()));
  }
  for (ISchedulerDownload* d : held) d->Release();
}

void CPerformDownloadStep::Exchange(IStepOptions* options, bool toEditor) {
  if (toEditor) {
    int duration, units;
    {
      CSchedulerLockScope lock;
      duration = m_iDuration;
      units = m_iDurationUnits;
    }
    options->SetSelection(StepOptDuration, duration);
    options->SetSelection(StepOptDurationUnits, units);
    return;
  }
  int duration, units;
  // The controls are read before the lock is taken. A control that does not exist leaves its field
  // as it was.
  bool haveDuration = options->GetSelection(StepOptDuration, &duration);
  bool haveUnits = options->GetSelection(StepOptDurationUnits, &units);
  CSchedulerLockScope lock;
  if (haveDuration) m_iDuration = duration;
  if (haveUnits) m_iDurationUnits = units;
}

bool CPerformDownloadStep::Load(CPropertyTree* tree) {
  if (!ReadNumber(tree, "iDuration", &m_iDuration) || !ReadNumber(tree, "iDurationUnits", &m_iDurationUnits))
    return false;
  m_aIDs.RemoveAll();
  if (!tree->EnterGroup("SCH_DNL_LIST")) return false;
  int count = GetCurrentChildCount(tree);
  for (int i = 0; i < count; ++i) {
    CPropertyNode* child = GetCurrentChild(tree, i);
    if (!IsGroupNamed(child, "SCH_DNL")) continue;
    // Makes the child current so that "ID" is looked up inside it. An entry without a readable ID
    // is skipped and does not fail the load.
    tree->PushGroup(child);
    DWORD id;
    if (ReadNumber(tree, "ID", &id)) m_aIDs.Add(id);
    tree->EndGroup();
  }
  tree->EndGroup();
  return true;
}

void CPerformDownloadStep::Save(CPropertyTree* tree) {
  tree->AddNumber("iDuration", static_cast<UINT>(m_iDuration));
  tree->AddNumber("iDurationUnits", static_cast<UINT>(m_iDurationUnits));
  tree->BeginGroup("SCH_DNL_LIST");
  for (DWORD id : m_aIDs) {
    tree->BeginGroup("SCH_DNL");
    tree->AddNumber("ID", id);
    tree->EndGroup();
  }
  tree->EndGroup();
}

BOOL CPerformDownloadStep::Execute() {
  CDWordArray ids;
  CArray<ISchedulerDownload*> held;
  {
    CSchedulerLockScope lock;
    ids.Copy(m_aIDs);
    for (ISchedulerDownload* d : m_aHeld) {
      d->AddRef();
      held.Add(d);
    }
  }
  // An emptied list ends the run even while downloads are held; they are released, not paused.
  if (ids.IsEmpty()) {
    for (ISchedulerDownload* d : held) d->Release();
    if (!held.IsEmpty()) ReleaseHeld();
    return FALSE;
  }

  if (!held.IsEmpty()) {
    bool working = false;
    // The grace starts at 10, so a download that still shows Paused counts as working for ten
    // polls; the eleventh finds 0 and ends the step unless another download is busy.
    bool grace = m_nResumeGrace > 0;
    if (grace) --m_nResumeGrace;
    // The loop goes on after a working download is found, because every local reference still has
    // to be released.
    for (ISchedulerDownload* d : held) {
      if (!working) {
        DWORD status = d->GetStatus();
        if (d->IsActive() || status == StatusWaiting) {
          working = true;
          m_nResumeGrace = 0;  // the downloader has taken the resume up
        } else if (grace && status == StatusPaused) {
          working = true;
        }
      }
      d->Release();
    }
    if (working) return TRUE;
    ReleaseHeld();
    return FALSE;
  }

  // First call of this run.
  ISchedulerDownloads* downloads = GetSchedulerServices()->GetDownloads();
  if (!downloads) return FALSE;
  CArray<ISchedulerDownload*> found;
  for (DWORD id : ids) {
    ISchedulerDownload* d = nullptr;
    if (downloads->FindByID(id, &d) && d) found.Add(d);
  }
  downloads->Release();
  // None of the listed downloads exists any more: nothing to wait for.
  if (found.IsEmpty()) return FALSE;
  for (ISchedulerDownload* d : found) d->Resume();
  {
    CSchedulerLockScope lock;
    // The references returned by FindByID pass to m_aHeld, so there is no Release here.
    for (ISchedulerDownload* d : found) m_aHeld.Add(d);
  }
  m_nResumeGrace = 10;
  return TRUE;
}

void CPerformDownloadStep::Reset() {
  CDWordArray ids;
  {
    CSchedulerLockScope lock;
    ids.Copy(m_aIDs);
  }
  if (ISchedulerDownloads* downloads = GetSchedulerServices()->GetDownloads()) {
    for (DWORD id : ids) {
      ISchedulerDownload* d = nullptr;
      if (downloads->FindByID(id, &d) && d) {
        d->SetSuperStatus(StatusNone);
        d->Release();
      }
    }
    downloads->Release();
  }
  CSchedulerLockScope lock;
  m_aIDs.RemoveAll();
}
