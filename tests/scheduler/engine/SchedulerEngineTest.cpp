// The scheduler engine on its real thread: task commands, the download-ID removal with its page
// messages, waits that serve sent messages, and the timer under the scheduler switch.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/DownloadStatus.h"
#include "scheduler/ISchedulerStep.h"
#include "scheduler/Regularity.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerLock.h"
#include "scheduler/SchedulerStep.h"
#include "scheduler/SchedulerTask.h"
#include "scheduler/support/EngineRunner.h"
#include "scheduler/support/FakeSchedulerServices.h"
#include "scheduler/support/FakeStep.h"
#include "support/WaitUntil.h"

namespace {

// The tests give commands to an engine running on its own thread and check the results from the
// test thread. Tasks built with NewTask carry one reference for the test, so a final Release that
// returns 0 proves that the engine and the steps have let go. Fake services stand in for the
// clock, the scheduler switch and the downloads, and CFakePage for the window the engine sends to.
// Tests that could deadlock run under a CWatchdog.
CSchedulerTask* NewTask(const char* name) {
  CSchedulerTask* task = new CSchedulerTask;
  task->AddRef();
  task->SetName(name);
  return task;
}

// No reference is taken for the caller: the returned step is good only while the task keeps it.
CSchedulerStep* AddDownloadStep(CSchedulerTask* task, std::vector<DWORD> ids) {
  CSchedulerStep* step = new CSchedulerStep(task);
  step->SetType(StepPerformDownload);
  CDWordArray a;
  for (DWORD id : ids) a.Add(id);
  step->SetDownloadIDs(a);
  task->AddStep(step);
  return step;
}

// Copies the IDs under the scheduler lock, since the engine thread changes these lists. CFakePage
// calls this while the engine is inside a sent message, so an engine that sent with the lock held
// would block both threads.
std::vector<DWORD> IDs(ISchedulerStep* step) {
  CSchedulerLockScope lock;
  std::vector<DWORD> v;
  for (DWORD id : *step->GetDownloadIDs()) v.push_back(id);
  return v;
}

// Ends the process when a test stalls (a deadlock would otherwise hold the run until its time-out).
class CWatchdog {
public:
  // The thread starts in the body, after m_done and m_ms are set, because Proc reads both at once.
  explicit CWatchdog(DWORD ms) : m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr)), m_ms(ms) {
    m_thread = CreateThread(nullptr, 0, Proc, this, 0, nullptr);
  }
  // The thread has to end before the handles close and the object goes, as Proc uses both.
  ~CWatchdog() {
    SetEvent(m_done);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_done);
  }

private:
  static DWORD WINAPI Proc(void* p) {
    auto* self = static_cast<CWatchdog*>(p);
    if (WaitForSingleObject(self->m_done, self->m_ms) == WAIT_TIMEOUT) {
      fprintf(stderr, "watchdog: the test is stalled (deadlock?)\n");
      fflush(stderr);
      // Ends the process without destructors or exit handlers, which could block on the same
      // deadlock; hence the flush before it.
      TerminateProcess(GetCurrentProcess(), 3);
    }
    return 0;
  }
  HANDLE m_done;
  DWORD m_ms;
  HANDLE m_thread;
};

// The scheduler page as far as command 603 goes: a window on the test thread that answers 0x80DC with a
// chosen task and records what it receives, with the steps' ID lists at that moment.
struct CPageRecord {
  UINT message;
  WPARAM wParam;
  std::vector<DWORD> watched;
};

// Windows runs Proc on the thread that created the window, even for messages sent from the engine
// thread, so records needs no lock. In return that thread must serve messages, or the sender stays
// blocked.
class CFakePage {
public:
  CFakePage() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TwSchedFakePage";
    // Fails from the second page in a process on, as the class already exists; the window is then
    // made from the first registration, which has the same Proc.
    RegisterClassA(&wc);
    hwnd = CreateWindowExA(0, "TwSchedFakePage", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    // Messages that arrive during the creation come before this pointer is set; Proc finds null
    // and passes them to the default handling.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~CFakePage() { DestroyWindow(hwnd); }

  // Serves messages until n records have arrived or the time is up.
  bool PumpUntil(size_t n, DWORD ms) {
    DWORD start = GetTickCount();
    while (records.size() < n && GetTickCount() - start < ms) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      // Sent messages are delivered inside PeekMessageA, which need not return TRUE for them, so
      // records can grow without a dispatch. This wait wakes for new input and at the latest after
      // 50 ms.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return records.size() >= n;
  }

  HWND hwnd = nullptr;
  ISchedulerTask* edited = nullptr;
  ISchedulerStep* watched = nullptr;
  std::vector<CPageRecord> records;

private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CFakePage*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && (message == MsgSchedGetEditedTask || message == MsgSchedShowTaskSteps)) {
      // Recorded before the answer, while the sender is still waiting, so the copy shows the lists
      // as they stand at this message.
      self->records.push_back({message, wParam, self->watched ? IDs(self->watched) : std::vector<DWORD>()});
      return message == MsgSchedGetEditedTask ? reinterpret_cast<LRESULT>(self->edited) : 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
};

class SchedulerEngine : public ::testing::Test {
protected:
  void SetUp() override {
    folder = TestWorkFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    services.fake.SetFolder(folder.c_str());
    // Off by default, so the timer runs no task while a test is about commands.
    services.fake.SetOn(false);
  }
  CScopedFakeServices services;
  std::string folder;
};

}  // namespace

TEST_F(SchedulerEngine, FacesShareOneCount) {
  CEngineRunner run;
  ISchedulerEngine* sched = nullptr;
  IEngine* face = run.engine->GetEngineFace();
  ASSERT_EQ(face->QueryInterface(IID_ISchedulerEngine, reinterpret_cast<void**>(&sched)), S_OK);
  IEngine* back = nullptr;
  ASSERT_EQ(sched->QueryInterface(IID_IEngine, reinterpret_cast<void**>(&back)), S_OK);
  EXPECT_EQ(back, face);
  IUnknown* unknown = nullptr;
  ASSERT_EQ(sched->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(face));
  // Reuses unknown as the out pointer, so the IUnknown reference taken above is given back through
  // face, which has the same count.
  EXPECT_EQ(sched->QueryInterface(IID_ISchedulerTask, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
  EXPECT_EQ(sched->QueryInterface(IID_ISchedulerTask, nullptr), E_INVALIDARG);
  // The two AddRef calls go through different faces; with separate counts the second would not
  // give before + 1.
  ULONG before = sched->AddRef();
  EXPECT_EQ(face->AddRef(), before + 1);
  face->Release();
  sched->Release();
  back->Release();
  face->Release();  // the IUnknown reference
  sched->Release();
}

TEST_F(SchedulerEngine, AddGetAndRemoveTasks) {
  CEngineRunner run;
  ISchedulerEngine* sched = run.engine;
  EXPECT_FALSE(sched->HasTasks());
  CSchedulerTask* a = NewTask("A");
  CSchedulerTask* b = NewTask("B");
  CFakeDownload* d = services.fake.m_downloads.Add(5);
  // Only download 5 exists, so resetting this step also meets an ID without a download.
  AddDownloadStep(b, {5, 6});
  EXPECT_TRUE(sched->AddTask(a));
  EXPECT_TRUE(sched->AddTask(b));
  EXPECT_FALSE(sched->AddTask(nullptr));
  EXPECT_TRUE(sched->HasTasks());
  EXPECT_EQ(sched->GetTaskCount(), 2);

  // Starts as a non-null dummy, so the null seen after the failed call must have been written by
  // GetTask.
  ISchedulerTask* t = reinterpret_cast<ISchedulerTask*>(1);
  EXPECT_FALSE(sched->GetTask(2, &t));
  EXPECT_EQ(t, nullptr);
  EXPECT_FALSE(sched->GetTask(-1, &t));
  EXPECT_FALSE(sched->GetTask(0, nullptr));
  ASSERT_TRUE(sched->GetTask(1, &t));
  EXPECT_EQ(t, static_cast<ISchedulerTask*>(b));
  t->Release();

  // With two tasks the valid indexes are 0 and 1; the index just past the end and a negative one
  // change nothing.
  sched->RemoveTask(2);
  sched->RemoveTask(-1);
  EXPECT_EQ(sched->GetTaskCount(), 2);
  sched->RemoveTask(1);  // B: its steps are reset (the scheduled status goes) and released
  EXPECT_EQ(sched->GetTaskCount(), 1);
  // Checked without polling: RemoveTask returns only after the engine has done the removal.
  EXPECT_EQ(d->SuperStatus(), StatusNone);
  EXPECT_EQ(b->GetStepCount(), 0);
  EXPECT_EQ(b->Release(), 0u) << "the engine and the steps let go of the removed task";
  sched->RemoveTask(0);
  EXPECT_FALSE(sched->HasTasks());
  EXPECT_EQ(a->Release(), 0u);
  sched->RemoveDownloads(nullptr);
}

TEST_F(SchedulerEngine, RemoveDownloadsTakesEachIDFromTheFirstStepAndTellsThePage) {
  CWatchdog watchdog(30000);
  CEngineRunner run;
  CFakePage page;
  CSchedulerTask* t1 = NewTask("T1");
  CSchedulerTask* t2 = NewTask("T2");
  CSchedulerStep* s10 = AddDownloadStep(t1, {1, 2});
  CSchedulerStep* s11 = AddDownloadStep(t1, {2, 3});
  CSchedulerStep* s20 = AddDownloadStep(t2, {3});
  ASSERT_TRUE(run.engine->AddTask(t1));
  ASSERT_TRUE(run.engine->AddTask(t2));
  run.engine->SetNotifyWindow(page.hwnd);
  page.edited = t2;
  page.watched = s11;

  // ID 2 leaves s10, the first step holding it, and stays in s11; ID 3 leaves s11 and stays in
  // s20; 9 is in no step. So {1,2}, {2,3}, {3} become {1}, {2}, {3}.
  auto* ids = new CDWordArray;
  ids->Add(2);
  ids->Add(3);
  ids->Add(9);
  run.engine->RemoveDownloads(ids);  // the engine owns and deletes the array
  ASSERT_TRUE(page.PumpUntil(3, 10000));
  ASSERT_EQ(page.records.size(), 3u);
  EXPECT_EQ(page.records[0].message, MsgSchedGetEditedTask);
  EXPECT_EQ(page.records[1].message, MsgSchedShowTaskSteps);
  EXPECT_EQ(page.records[1].wParam, 0u);
  EXPECT_EQ(page.records[1].watched, (std::vector<DWORD>{2, 3})) << "editors close before the lists change";
  EXPECT_EQ(page.records[2].message, MsgSchedShowTaskSteps);
  EXPECT_EQ(page.records[2].wParam, reinterpret_cast<WPARAM>(static_cast<ISchedulerTask*>(t2)));
  EXPECT_EQ(page.records[2].watched, (std::vector<DWORD>{2})) << "the edited task comes back with the new lists";

  EXPECT_EQ(IDs(s10), (std::vector<DWORD>{1}));
  EXPECT_EQ(IDs(s11), (std::vector<DWORD>{2}));
  EXPECT_EQ(IDs(s20), (std::vector<DWORD>{3})) << "an ID is dropped from one step only";
  // The page is declared after the runner and is destroyed first, so the engine must forget the
  // window before that.
  run.engine->SetNotifyWindow(nullptr);
  t1->Release();
  t2->Release();
}

// With a plain wait in AddTask, the engine would stand in its send and this thread in the wait,
// each needing the other; the watchdog would end the process after 30 seconds.
TEST_F(SchedulerEngine, AddTaskWhileTheEngineSendsToThePageDoesNotDeadlock) {
  CWatchdog watchdog(30000);
  CEngineRunner run;
  CFakePage page;
  CSchedulerTask* t1 = NewTask("T1");
  CSchedulerStep* step = AddDownloadStep(t1, {4});
  ASSERT_TRUE(run.engine->AddTask(t1));
  run.engine->SetNotifyWindow(page.hwnd);
  page.edited = t1;
  page.watched = step;

  auto* ids = new CDWordArray;
  ids->Add(4);
  run.engine->RemoveDownloads(ids);
  // The engine runs 603 before 601, so it sends to our window while we wait in AddTask without pumping.
  CSchedulerTask* t2 = NewTask("T2");
  EXPECT_TRUE(run.engine->AddTask(t2));
  EXPECT_EQ(page.records.size(), 3u) << "the sent messages were served inside the wait";
  EXPECT_EQ(run.engine->GetTaskCount(), 2);
  EXPECT_TRUE(IDs(step).empty());
  run.engine->RemoveTask(1);  // the same wait for removal
  EXPECT_EQ(run.engine->GetTaskCount(), 1);
  run.engine->SetNotifyWindow(nullptr);
  t1->Release();
  EXPECT_EQ(t2->Release(), 0u);
}

TEST_F(SchedulerEngine, TicksOnlyWhileTheSchedulerIsOn) {
  CFakeStep step({TRUE, FALSE});  // outlives the engine
  CEngineRunner run;
  DWORD daily = 0;
  PackDailyValue(9, 15, &daily);
  // The time lies in the minute 9:15 packed above, so the task is due as soon as the switch goes
  // on.
  services.fake.SetLocal(2026, 3, 10, 9, 15, 5);
  CSchedulerTask* task = NewTask("Daily");
  task->SetType(RegularityDaily);
  CDWordArray values;
  values.Add(daily);
  task->SetValues(values);
  task->AddStep(&step);
  ASSERT_TRUE(run.engine->AddTask(task));

  // The engine asks for the switch at every tick: two ticks pass.
  auto waitForTicks = [&](int n) {
    int asked = services.fake.OnAsked();
    // Counts from the moment of the call. The second question also shows that the tick behind the
    // first one has finished, since one thread runs them all.
    return WaitUntil([&] { return services.fake.OnAsked() >= asked + n; });
  };
  ASSERT_TRUE(waitForTicks(2));
  EXPECT_EQ(step.Calls(), 0) << "switched off: no task is examined";
  services.fake.SetOn(true);
  EXPECT_TRUE(WaitUntil([&] { return step.Calls() >= 2; }));
  EXPECT_EQ(step.Calls(), 2) << "fired, then the step ran again while it returned TRUE";
  ASSERT_TRUE(waitForTicks(2));
  EXPECT_EQ(step.Calls(), 2) << "the 60 s hold-off keeps it from firing again";
  EXPECT_FALSE(task->IsRunning());
  // An explicit stop, so the step's count can be checked while the test still holds the task: the
  // steps must have been taken out of it.
  run.Stop();
  EXPECT_EQ(step.m_refs.load(), 0) << "stop released the steps";
  task->Release();
}
