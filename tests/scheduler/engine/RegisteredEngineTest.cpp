// The scheduler engine as the main frame runs it: started suspended, registered under its service ID
// (which starts it), stopped by the ordered shutdown, which makes it write its file and report back.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/ServiceIds.h"
#include "core/ServiceRegistry.h"
#include "scheduler/SchedulerIds.h"
#include "scheduler/SchedulerTask.h"
#include "scheduler/support/EngineRunner.h"
#include "scheduler/support/FakeSchedulerServices.h"

// The test puts its own CServiceRegistry in place, registers a scheduler engine there, adds a task
// through the interface it looks up, and shuts the registry down. The stop is reported by
// MsgServicesStopped to a message-only window, so the test keeps serving messages until that
// arrives or 20 seconds have passed, and reads the file after that. The former registry instance
// goes back in place at the end.
TEST(RegisteredSchedulerEngine, ShutdownWritesTheFileAndReportsTheStop) {
  CScopedFakeServices services;
  std::string folder = TestWorkFolder("registered");
  services.fake.SetFolder(folder.c_str());
  // A file left by an earlier run would be loaded as tasks, and could pass for the one this engine
  // has to write.
  DeleteFileA((folder + "TWSched.sch").c_str());

  CServiceRegistry registry;
  CServiceRegistry* previous = CServiceRegistry::ReplaceInstance(&registry);
  HWND frame = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(frame, nullptr);

  CWinThread* thread = StartSchedulerEngine();
  ASSERT_NE(thread, nullptr);
  CEngine* engine = static_cast<CEngine*>(thread);
  ASSERT_TRUE(registry.RegisterService(SID_SchedulerEngine, engine->GetEngineFace()));
  engine->Release();  // the registry holds the only reference now

  IEngine* found = nullptr;
  ASSERT_TRUE(registry.GetService(SID_SchedulerEngine, &found));
  ISchedulerEngine* sched = nullptr;
  ASSERT_EQ(found->QueryInterface(IID_ISchedulerEngine, reinterpret_cast<void**>(&sched)), S_OK);
  found->Release();
  CSchedulerTask* task = new CSchedulerTask;
  task->AddRef();
  task->SetName("Registered");
  EXPECT_TRUE(sched->AddTask(task));
  EXPECT_TRUE(sched->HasTasks());
  task->Release();
  sched->Release();

  registry.Shutdown(frame);
  MSG msg;
  bool stopped = false;
  DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps round to 0.
  while (!stopped && GetTickCount() - start < 20000) {
    // Takes this one message and leaves others queued; the 50 ms limit makes the loop look again
    // even when nothing new wakes the wait.
    if (PeekMessageA(&msg, frame, MsgServicesStopped, MsgServicesStopped, PM_REMOVE)) stopped = true;
    else MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  EXPECT_TRUE(stopped) << "the engine reported its stop";
  EXPECT_FALSE(registry.IsRunning());
  std::string written;
  ASSERT_TRUE(ReadWholeFile(folder + "TWSched.sch", &written));
  EXPECT_NE(written.find("sName : |Registered|"), std::string::npos);

  DestroyWindow(frame);
  CServiceRegistry::ReplaceInstance(previous);
}
