// CSchedulerEngine: the engine thread that owns the scheduler's tasks.
//
// OnStart reads the tasks from the scheduler file ("TWSched.sch" in the program folder) and starts a
// 1000 ms timer; each tick, while "bSchedulerOn" is set, every task is ticked in list order; OnStop
// writes all tasks back to the file (the whole file, every stop). A file that could not be read cleanly
// (unreadable, a syntax error, a task that failed to load) is kept aside as "TWSched.sch.bad" before it
// is overwritten; the tasks that did load are kept.
// HasTasks called on another thread waits until the file has been read, so that a question asked right
// after the program's start does not miss the tasks.
//
// Commands (IEngine::PostCommand): 601 add task, 602 remove task, 603 remove scheduled downloads
// (SchedulerIds.h). For 601 and 602 the param may carry an event that the engine sets once the command
// has run (AddTask and RemoveTask wait on it while serving sent messages); 0 when there is none.
#pragma once

#include <atomic>

#include "core/Engine.h"
#include "core/OwningArrays.h"
#include "scheduler/ISchedulerEngine.h"

class CEngineTimer;

class CSchedulerEngine : public CEngine, public ISchedulerEngine {
  DECLARE_DYNCREATE(CSchedulerEngine)

public:
  CSchedulerEngine();
  ~CSchedulerEngine() override;

  // IUnknown of both faces: IUnknown and IEngine give the IEngine face, ISchedulerEngine its own face.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // ISchedulerEngine
  bool AddTask(ISchedulerTask* task) override;
  void RemoveTask(int index) override;
  int GetTaskCount() override;
  bool GetTask(int index, ISchedulerTask** task) override;
  bool HasTasks() override;
  void RemoveDownloads(CDWordArray* ids) override;
  void SetNotifyWindow(HWND window) override;

  // The scheduler file's path: the program folder, a backslash, "TWSched.sch".
  static CString GetSchedulerFilePath();

protected:
  void OnStart() override;
  void OnStop() override;
  void OnCommand(int nType, void* pObject, DWORD dwParam) override;
  void OnDiscardCommand(int nType, void* pObject, DWORD dwParam) override;
  void OnTimer(CEngineTimer* pTimer) override;

private:
  void LoadTasks();
  void SaveTasks();
  void DoAddTask(ISchedulerTask* task);
  void DoRemoveTask(int index);
  void DoRemoveDownloads(CDWordArray* ids);
  // Posts the command and waits for its done event while serving sent messages; false when the engine
  // will never run it.
  bool PostAndWait(int type, void* object);
  // Waits until the event is set or the engine thread has ended, serving the messages sent to this
  // thread's windows meanwhile; true when the event was set.
  bool WaitServingSentMessages(HANDLE event);

  CInterfaceArray<ISchedulerTask> m_aTasks;  // one reference each; guarded by the scheduler lock
  std::atomic<int> m_nTaskCount;
  CEngineTimer* m_pTickTimer = nullptr;
  std::atomic<HWND> m_hNotifyWnd;
  bool m_bKeepFileAside = false;  // the file read at start was not read cleanly
  HANDLE m_hLoaded;               // manual reset: set once OnStart has read the scheduler file
};

// Creates the scheduler engine thread, suspended (normal priority, default stack). The caller registers
// its IEngine face under SID_SchedulerEngine (which resumes it) and then releases its own reference.
CWinThread* StartSchedulerEngine();
