// Perform download: resumes the listed downloads and waits until none of them is active or waiting.
//
// The ID list is the step's value (guarded by the scheduler lock). The held downloads of the current
// run are touched by the engine thread only, apart from the destructor.
#pragma once

#include "classlib/Collections.h"
#include "core/OwningArrays.h"
#include "engine/DownloadParams.h"
#include "scheduler/SchedulerServices.h"
#include "scheduler/StepKind.h"

class CPerformDownloadStep : public CStepKind {
public:
  ~CPerformDownloadStep() override;

  void Exchange(IStepOptions* options, bool toEditor) override;
  bool Load(CPropertyTree* tree) override;
  void Save(CPropertyTree* tree) override;
  BOOL Execute() override;
  // Clears the "Scheduled" super status of every listed download that exists, then empties the list.
  void Reset() override;

  CDWordArray* GetDownloadIDs() { return &m_aIDs; }
  void SetDownloadIDs(const CDWordArray& ids) { m_aIDs.Copy(ids); }

  CDWordArray m_aIDs;
  int m_iDuration = 0;       // "iDuration": kept and written back, not used
  int m_iDurationUnits = 1;  // "iDurationUnits": kept and written back, not used

private:
  void ReleaseHeld();

  CInterfaceArray<ISchedulerDownload> m_aHeld;  // one reference each
  // Calls left in which a held download that still shows Paused counts as not yet taken up by the
  // downloader (its resume request is posted, and a busy downloader may need more than one tick).
  int m_nResumeGrace = 0;
};
