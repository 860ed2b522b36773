// A scheduler task: a named list of steps with a regularity (Regularity.h).
//
// Reference counted (COM style). The task holds one reference on each step and each step one on its
// task; ReleaseSteps breaks that cycle and must be called before the last outside reference goes.
// Tick runs on the scheduler engine thread only. The state of a task in the engine's list is read and
// written under the scheduler lock (SchedulerLock.h); the operations below take it themselves.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include "classlib/Collections.h"
#include "classlib/String.h"

class CPropertyTree;
class ISchedulerStep;

class ISchedulerTask : public IUnknown {
public:
  virtual int GetStepCount() = 0;
  virtual void AddStep(ISchedulerStep* step) = 0;  // takes a reference; null ignored
  virtual bool GetStep(int index, ISchedulerStep** step) = 0;  // AddRef'd
  virtual int RemoveStep(ISchedulerStep* step) = 0;  // by COM identity; the former index, or -1
  virtual void RemoveStepAt(int index) = 0;          // callers pass a valid index
  // Creates an empty step (type 0) above or below the reference step; nothing when it is not ours.
  virtual void InsertStep(ISchedulerStep* reference, bool above) = 0;
  virtual bool Load(CPropertyTree* tree) = 0;  // from the current "SCH_ACTION" group
  virtual void Save(CPropertyTree* tree) = 0;  // into the current "SCH_ACTION" group
  virtual CString GetName() = 0;
  virtual void SetName(const char* name) = 0;  // null ignored
  virtual int GetType() = 0;                   // regularity kind
  virtual void SetType(int type) = 0;
  // The task's own array; read and change it under the scheduler lock only.
  virtual CDWordArray* GetValues() = 0;
  virtual void SetValues(const CDWordArray& values) = 0;
  virtual bool IsRunning() = 0;
  virtual void Tick() = 0;
  virtual void ReleaseSteps() = 0;
  virtual void ResetSteps() = 0;
  virtual ~ISchedulerTask() {}
};
