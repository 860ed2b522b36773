// A step of a scheduler task (one thing that the task does when it runs).
//
// Reference counted (COM style); a step holds a counted reference to its task. Execute runs on the
// scheduler engine thread; the editor operations on the UI thread. The state of a step that belongs to
// the engine is read and written under the scheduler lock (SchedulerLock.h); Execute and Reset take it
// themselves and make their outside calls without it.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include "classlib/Collections.h"

class CPropertyTree;
class IStepOptions;
class ISchedulerTask;

// Step kinds ("StepType").
enum EStepKind {
  StepNone = 0,
  StepDialUp = 1,
  StepHangUp = 2,
  StepStartProgram = 3,
  StepPlaySound = 4,
  StepPerformDownload = 5,
  StepTurnOff = 6,
  StepExit = 7,
};

class ISchedulerStep : public IUnknown {
public:
  virtual void ShowInEditor(IStepOptions* options) = 0;     // nothing for null
  virtual void StoreFromEditor(IStepOptions* options) = 0;  // nothing for null
  virtual int GetType() = 0;
  // A new type replaces the kind object: its values start at their defaults. The same type keeps them.
  virtual void SetType(int type) = 0;
  virtual bool Load(CPropertyTree* tree) = 0;  // from the current "SCH_STEP" group
  virtual void Save(CPropertyTree* tree) = 0;  // into the current "SCH_STEP" group
  virtual bool GetTask(ISchedulerTask** task) = 0;  // the owning task, AddRef'd
  // TRUE while the step is still working (call again at the next tick), FALSE when done.
  virtual BOOL Execute() = 0;
  // The Perform download kind's own list (check GetType() == StepPerformDownload first; null otherwise).
  virtual CDWordArray* GetDownloadIDs() = 0;
  virtual void SetDownloadIDs(const CDWordArray& ids) = 0;  // type 5 only: copies the list
  virtual void RemoveDownloadAt(int index) = 0;             // out of range: nothing
  virtual void SetModified() = 0;
  virtual bool GetAndClearModified() = 0;
  // Undoes the step's outside effects before it is discarded.
  virtual void Reset() = 0;
  virtual ~ISchedulerStep() {}
};
