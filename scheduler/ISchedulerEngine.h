// ISchedulerEngine: the scheduler engine's own face, queried from its IEngine face (registered under
// SID_SchedulerEngine). Both faces share the engine's one reference count.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include "classlib/Collections.h"

class ISchedulerTask;

class ISchedulerEngine : public IUnknown {
public:
  // Appends the task (the engine takes a reference) and returns once the engine thread has done it.
  // While waiting the caller keeps serving messages sent to its windows (posted ones stay queued), so
  // the UI thread may call it while the engine is sending to the scheduler page. Not on the engine
  // thread. False when the engine has ended and the task was not added.
  virtual bool AddTask(ISchedulerTask* task) = 0;
  // Removes the task at the index (its steps are reset and released first) and returns once done;
  // waits as AddTask does. An index out of range does nothing.
  virtual void RemoveTask(int index) = 0;
  virtual int GetTaskCount() = 0;
  // Under the scheduler lock: the task at the index, AddRef'd; false (and *task null) out of range;
  // false for a null out pointer.
  virtual bool GetTask(int index, ISchedulerTask** task) = 0;
  // True when there is a task (no lock: an atomic read of the count).
  virtual bool HasTasks() = 0;
  // Drops the IDs from the Perform download steps (each from the first step holding it). The engine
  // owns the heap array from the call on and deletes it; nothing for null. Does not wait.
  virtual void RemoveDownloads(CDWordArray* ids) = 0;
  // The scheduler page, which receives 0x80DC and 0x80DD while command 603 runs (sent from the engine
  // thread, never with the scheduler lock held). Null: none.
  virtual void SetNotifyWindow(HWND window) = 0;
};
