/*
 * Plays one sound file, whose path is exchanged with the editor, loaded and saved as a string, and
 * copied under the scheduler lock before Execute uses it.
 */
#include "scheduler/PlaySoundStep.h"

#include "core/PropertyTree.h"
#include "scheduler/IStepOptions.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerServices.h"

void CPlaySoundStep::Exchange(IStepOptions* options, bool toEditor) {
  if (toEditor) {
    CString file;
    {
      CSchedulerLockScope lock;
      file = m_csSoundFile;
    }
    options->SetText(StepOptPath, file);
    return;
  }
  CString file;
  if (!options->GetText(StepOptPath, &file)) return;
  CSchedulerLockScope lock;
  m_csSoundFile = file;
}

bool CPlaySoundStep::Load(CPropertyTree* tree) { return tree->GetString("csSoundFile", &m_csSoundFile, FALSE); }

void CPlaySoundStep::Save(CPropertyTree* tree) { tree->AddString("csSoundFile", m_csSoundFile, FALSE); }

BOOL CPlaySoundStep::Execute() {
  CString file;
  {
    CSchedulerLockScope lock;
    file = m_csSoundFile;
  }
  if (!file.IsEmpty()) GetSchedulerServices()->PlaySoundFile(file);
  // The step is over on its first call; an empty path plays nothing and ends it the same way.
  return FALSE;
}
