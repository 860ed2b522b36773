/*
 * Runs the scheduler's tasks on an engine thread: they are read from a file at start, ticked by a
 * timer and written back at stop. Other threads add and remove tasks by posting a command and
 * waiting for its event, while reads of the list go through the scheduler lock. Each listed task
 * carries one reference, and ReleaseSteps is called before the engine gives that reference up,
 * since the task and its steps hold each other. m_nTaskCount follows the list's size and is
 * updated under the lock with each change, so that HasTasks can read it without locking.
 */
#include "scheduler/SchedulerEngine.h"

#include "core/FormatUtils.h"
#include "core/PropertyTree.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/ISchedulerTask.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerServices.h"
#include "scheduler/SchedulerTask.h"
#include "scheduler/SchedulerTree.h"

IMPLEMENT_DYNCREATE(CSchedulerEngine, CEngine)

namespace {

const DWORD TickInterval = 1000;

// Leaves groups until the given one is current again (a reader that failed may have left it deeper).
void ReturnToGroup(CPropertyTree& tree, CPropertyNode* group) {
  while (tree.GetCurrentGroup() != group && tree.EndGroup()) {
  }
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

CSchedulerEngine::CSchedulerEngine()
    : m_nTaskCount(0), m_hNotifyWnd(nullptr), m_hLoaded(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

CSchedulerEngine::~CSchedulerEngine() {
  if (m_hLoaded) CloseHandle(m_hLoaded);
  CArray<ISchedulerTask*> tasks;
  {
    // Taking tasks from the end and inserting them at the front keeps their order. They are
    // released only after the lock has been left.
    CSchedulerLockScope lock;
    while (!m_aTasks.IsEmpty()) tasks.InsertAt(0, m_aTasks.Detach(m_aTasks.GetUpperBound()));
    m_nTaskCount = 0;
  }
  for (ISchedulerTask* task : tasks) {
    task->ReleaseSteps();
    task->Release();
  }
}

STDMETHODIMP CSchedulerEngine::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_INVALIDARG;
  if (IsEqualIID(riid, IID_ISchedulerEngine)) {
    *ppv = static_cast<ISchedulerEngine*>(this);
    AddRef();
    return S_OK;
  }
  return CEngine::QueryInterface(riid, ppv);
}

// One override serves both base interfaces, so references taken through either face share the
// count kept by CEngine.
STDMETHODIMP_(ULONG) CSchedulerEngine::AddRef() { return CEngine::AddRef(); }

STDMETHODIMP_(ULONG) CSchedulerEngine::Release() { return CEngine::Release(); }

CString CSchedulerEngine::GetSchedulerFilePath() {
  CString path = GetSchedulerServices()->GetProgramFolder();
  EnsureTrailingBackslash(path);
  path += SCHEDULER_FILE_NAME;
  return path;
}

// ---- ISchedulerEngine ----

bool CSchedulerEngine::PostAndWait(int type, void* object) {
  // Waiting for an event here would block the very thread that has to run the command, so none is
  // created and PostCommand's own result is the answer.
  if (IsEngineThread()) return PostCommand(type, object, 0, TRUE) != FALSE;
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!done) return false;
  // The event handle travels in a DWORD. Windows handles have only 32 significant bits, so
  // OnCommand can widen it back.
  if (!PostCommand(type, object, static_cast<DWORD>(reinterpret_cast<UINT_PTR>(done)), FALSE)) {
    CloseHandle(done);
    return false;
  }
  bool completed = WaitServingSentMessages(done);
  CloseHandle(done);
  return completed;
}

// A plain wait could deadlock: DoRemoveDownloads sends messages to the notify window, and if that
// window's thread were blocked here, each thread would wait for the other.
bool CSchedulerEngine::WaitServingSentMessages(HANDLE event) {
  HANDLE handles[2] = {event, m_hThread};
  // With a thread handle, result 1 means that the thread has ended and 2 that a sent message has
  // arrived; without one, 1 is the message. Hence the comparison with WAIT_OBJECT_0 + count.
  DWORD count = m_hThread ? 2 : 1;
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return true;
    if (r == WAIT_OBJECT_0 + count) {
      // Lets the messages sent to this thread's windows be handled; posted ones stay queued.
      MSG msg;
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      continue;
    }
    // The engine thread has ended (or the wait failed): the event may have been set just before.
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
  }
}

bool CSchedulerEngine::AddTask(ISchedulerTask* task) {
  if (!task) return false;
  // The caller's reference keeps the task alive while the command is queued, because this call
  // waits for it to run; DoAddTask takes the list's own reference.
  return PostAndWait(CmdAddTask, task);
}

// The index travels in the pointer argument and is checked only when the command runs; one that is
// out of range by then is ignored.
void CSchedulerEngine::RemoveTask(int index) { PostAndWait(CmdRemoveTask, reinterpret_cast<void*>(static_cast<INT_PTR>(index))); }

int CSchedulerEngine::GetTaskCount() {
  CSchedulerLockScope lock;
  return m_aTasks.GetSize();
}

bool CSchedulerEngine::GetTask(int index, ISchedulerTask** task) {
  if (!task) return false;
  CSchedulerLockScope lock;
  if (index < 0 || index >= m_aTasks.GetSize()) {
    *task = nullptr;
    return false;
  }
  *task = m_aTasks[index];
  (*task)->AddRef();
  return true;
}

bool CSchedulerEngine::HasTasks() {
  // The count means something once the engine thread has read the file, which it does first of all.
  if (m_hLoaded && !IsEngineThread()) WaitServingSentMessages(m_hLoaded);
  return m_nTaskCount.load() > 0;
}

// Takes over the array: it is deleted here when the post fails, in OnDiscardCommand when the
// command is dropped, and otherwise in DoRemoveDownloads after use.
void CSchedulerEngine::RemoveDownloads(CDWordArray* ids) {
  if (!ids) return;
  if (!PostCommand(CmdRemoveScheduledDownloads, ids, 0, FALSE)) delete ids;
}

void CSchedulerEngine::SetNotifyWindow(HWND window) { m_hNotifyWnd = window; }

// ---- engine thread ----

void CSchedulerEngine::OnStart() {
  LoadTasks();
  // Set even when nothing could be loaded; otherwise HasTasks would keep its callers waiting until
  // the thread ends.
  if (m_hLoaded) SetEvent(m_hLoaded);
  m_pTickTimer = CreateTimer(TickInterval);
}

void CSchedulerEngine::LoadTasks() {
  CString path = GetSchedulerFilePath();
  CPropertyTree tree;
  if (!tree.LoadFromFile(path)) {
    // A file that does not exist leaves nothing to preserve; only one that is there but could not
    // be read is marked to be kept.
    m_bKeepFileAside = FileExists(path);
    return;
  }
  if (!tree.EnterGroup("SCHEDULER")) return;
  CPropertyNode* scheduler = tree.GetCurrentGroup();
  int count = scheduler->GetChildCount();
  for (int i = 0; i < count; ++i) {
    CPropertyNode* child = scheduler->GetChild(i);
    if (!IsGroupNamed(child, "SCH_ACTION")) continue;
    tree.PushGroup(child);
    ISchedulerTask* task = new CSchedulerTask;
    task->AddRef();
    bool loaded = task->Load(&tree);
    ReturnToGroup(tree, scheduler);
    if (!loaded) {
      // Only this task is lost; the file is kept aside so that it is not lost for good.
      m_bKeepFileAside = true;
      task->ReleaseSteps();
      task->Release();
      continue;
    }
    // Other threads can see the task from here on, so it joins the list only after it has loaded
    // completely.
    CSchedulerLockScope lock;
    m_aTasks.Add(task);
    m_nTaskCount = m_aTasks.GetSize();
  }
}

void CSchedulerEngine::OnTimer(CEngineTimer* pTimer) {
  if (pTimer != m_pTickTimer || !GetSchedulerServices()->IsSchedulerOn()) return;
  // GetTask gives out a reference, so a task stays alive through its Tick without this loop
  // holding the lock. The count is taken once: a task added during the pass waits for the next
  // tick, and an index that is gone by then is skipped.
  int count = GetTaskCount();
  for (int i = 0; i < count; ++i) {
    ISchedulerTask* task = nullptr;
    if (!GetTask(i, &task)) continue;
    task->Tick();
    task->Release();
  }
}

void CSchedulerEngine::OnCommand(int nType, void* pObject, DWORD dwParam) {
  switch (nType) {
    case CmdAddTask:
      DoAddTask(static_cast<ISchedulerTask*>(pObject));
      break;
    case CmdRemoveTask:
      DoRemoveTask(static_cast<int>(reinterpret_cast<INT_PTR>(pObject)));
      break;
    case CmdRemoveScheduledDownloads:
      DoRemoveDownloads(static_cast<CDWordArray*>(pObject));
      return;
    default:
      return;
  }
  // Also reached when DoRemoveTask ignored a bad index, so that the waiting caller is released in
  // that case too.
  if (dwParam) SetEvent(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dwParam)));
}

void CSchedulerEngine::OnDiscardCommand(int nType, void* pObject, DWORD) {
  // Adding and removing tasks is waited for by their posters; the ID array is ours.
  if (nType == CmdRemoveScheduledDownloads) delete static_cast<CDWordArray*>(pObject);
}

void CSchedulerEngine::DoAddTask(ISchedulerTask* task) {
  if (!task) return;
  task->AddRef();
  CSchedulerLockScope lock;
  m_aTasks.Add(task);
  m_nTaskCount = m_aTasks.GetSize();
}

void CSchedulerEngine::DoRemoveTask(int index) {
  ISchedulerTask* task = nullptr;
  {
    CSchedulerLockScope lock;
    if (index < 0 || index >= m_aTasks.GetSize()) return;
    // Detach hands the list's reference to this method, which gives it up with the last Release.
    // ResetSteps works on the steps and so has to come before ReleaseSteps.
    task = m_aTasks.Detach(index);
    m_nTaskCount = m_aTasks.GetSize();
  }
  task->ResetSteps();
  task->ReleaseSteps();
  task->Release();
}

void CSchedulerEngine::DoRemoveDownloads(CDWordArray* ids) {
  if (!ids) return;
  HWND notify = m_hNotifyWnd.load();
  ISchedulerTask* edited = nullptr;
  if (notify) {
    // The window is asked for the task being edited, is then sent a null task while the lists
    // change, and gets the same task back at the end. SendMessage blocks until the window's thread
    // answers, so these calls stay outside the scheduler lock, which that thread may need in order
    // to answer.
    edited = reinterpret_cast<ISchedulerTask*>(SendMessageA(notify, MsgSchedGetEditedTask, 0, 0));
    SendMessageA(notify, MsgSchedShowTaskSteps, 0, 0);
  }
  {
    CSchedulerLockScope lock;
    for (DWORD id : *ids) {
      // Each ID in the array takes out at most one entry: the flag ends the task and step loops,
      // and the break leaves the list as soon as it has been shortened.
      bool removed = false;
      for (int t = 0; t < m_aTasks.GetSize() && !removed; ++t) {
        ISchedulerTask* task = m_aTasks[t];
        for (int s = 0; s < task->GetStepCount() && !removed; ++s) {
          ISchedulerStep* step = nullptr;
          if (!task->GetStep(s, &step)) continue;
          CDWordArray* list = step->GetType() == StepPerformDownload ? step->GetDownloadIDs() : nullptr;
          if (list) {
            for (int k = 0; k < list->GetSize(); ++k) {
              if ((*list)[k] == id) {
                step->RemoveDownloadAt(k);
                removed = true;
                break;
              }
            }
          }
          step->Release();
        }
      }
    }
  }
  if (notify) SendMessageA(notify, MsgSchedShowTaskSteps, reinterpret_cast<WPARAM>(edited), 0);
  // An array whose poster is waiting is left to that poster.
  if (!IsPosterWaiting()) delete ids;
}

void CSchedulerEngine::OnStop() {
  // The timer goes first, because SaveTasks releases the steps and a later tick would have none to
  // run.
  if (m_pTickTimer) {
    KillTimer(m_pTickTimer);
    m_pTickTimer = nullptr;
  }
  SaveTasks();
}

void CSchedulerEngine::SaveTasks() {
  CPropertyTree tree;
  CArray<ISchedulerTask*> tasks;
  {
    // One lock spans the whole writing of the tree, so that the saved tasks all show the same
    // moment. Only the tree is built here; the file is written after the lock.
    CSchedulerLockScope lock;
    for (ISchedulerTask* task : m_aTasks) {
      task->AddRef();
      tasks.Add(task);
    }
    tree.BeginGroup("SCHEDULER");
    for (ISchedulerTask* task : tasks) {
      if (!tree.BeginGroup("SCH_ACTION")) continue;
      task->Save(&tree);
      if (!tree.EndGroup()) break;
    }
    tree.EndGroup();
  }
  // The steps may go only now that the tree holds their data. The list keeps its own reference on
  // each task until the destructor.
  for (ISchedulerTask* task : tasks) {
    task->ReleaseSteps();
    task->Release();
  }

  CString path = GetSchedulerFilePath();
  // The old file has to be set aside before SaveToFile replaces it. The copy is the fallback for a
  // file that cannot be moved, and an earlier ".bad" file is overwritten either way.
  if (m_bKeepFileAside && FileExists(path)) {
    CString aside = path + ".bad";
    if (!MoveFileExA(path, aside, MOVEFILE_REPLACE_EXISTING)) CopyFileA(path, aside, FALSE);
    m_bKeepFileAside = false;
  }
  tree.SaveToFile(path);
}

CWinThread* StartSchedulerEngine() {
  return AfxBeginThread(RUNTIME_CLASS(CSchedulerEngine), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
}
