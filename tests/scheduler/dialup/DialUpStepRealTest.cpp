// The Dial up and Hang up steps against the real dial-up engine (over the fake remote access service of
// the dial-up engine's tests), reached through the real scheduler services and the service registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/DialUpEngine.h"
#include "engine/IDialUpEngine.h"
#include "engine/IDownloader.h"
#include "engine/dialup/FakeRasApi.h"
#include "scheduler/DialUpStep.h"
#include "scheduler/HangUpStep.h"
#include "scheduler/SchedulerServices.h"
#include "support/WaitUntil.h"

namespace {

class DialUpStepReal : public ::testing::Test {
protected:
  void SetUp() override {
    SetRasApi(&ras);
    ras.AddEntry("Office", "555-0100", "alice", "pw", true);
    SetActiveDialUp("Office");
    ASSERT_TRUE(GetServiceRegistry(&registry));
    std::string folder = std::string(getenv("TW_TEST_WORK_WIN") ? getenv("TW_TEST_WORK_WIN") : ".") + "\\" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateDirectoryA(folder.c_str(), nullptr);
    downloader = StartDownloaderWithList((folder + "\\list.twl").c_str());
    ASSERT_NE(downloader, nullptr);
    ASSERT_TRUE(registry->RegisterService(SID_Downloader, downloader));
    engine = static_cast<CDialUpEngine*>(StartDialUpEngine());
    ASSERT_NE(engine, nullptr);
    ASSERT_TRUE(registry->RegisterService(SID_DialUpEngine, engine->GetEngineFace()));
    ASSERT_EQ(engine->GetEngineFace()->QueryInterface(IID_IDialUpEngine, reinterpret_cast<void**>(&dialer)), S_OK);
  }

  void TearDown() override {
    if (dialer) dialer->Release();
    if (engine) {
      engine->Stop();
      registry->UnregisterService(SID_DialUpEngine);
      engine->Release();
    }
    ras.Join();
    if (downloader) {
      downloader->Stop();
      registry->UnregisterService(SID_Downloader);
      downloader->Release();
    }
    SetRasApi(nullptr);
    SetActiveDialUp("");
  }

  // Calls Execute once per tick (shortened to the given interval) until the step is done; the number of
  // calls, or -1 when it was still working after the bound.
  int RunToEnd(CDialUpStep& step, DWORD tickMs, int bound) {
    for (int calls = 1; calls <= bound; ++calls) {
      if (!step.Execute()) return calls;
      Sleep(tickMs);
    }
    return -1;
  }

  CFakeRasApi ras;
  IServiceRegistry* registry = nullptr;
  IEngine* downloader = nullptr;  // the real downloader, which the dial-up engine tells of connections
  CDialUpEngine* engine = nullptr;
  IDialUpEngine* dialer = nullptr;
};

}  // namespace

TEST_F(DialUpStepReal, DialsWaitsForTheConnectionThenFindsItUp) {
  ASSERT_EQ(GetSchedulerServices(), GetRealSchedulerServices());
  ras.Script(CFakeRasApi::Connects, 300);
  CDialUpStep step;
  int calls = RunToEnd(step, 200, 50);
  EXPECT_GE(calls, 2) << "the step waited for the line";
  EXPECT_TRUE(dialer->IsConnected());
  ASSERT_EQ(ras.Dials().size(), 1u);
  EXPECT_EQ(ras.Dials()[0].entry, "Office");

  CDialUpStep again;
  EXPECT_FALSE(again.Execute()) << "already online: done without a dial";
  EXPECT_EQ(ras.Dials().size(), 1u);

  CHangUpStep hangUp;
  EXPECT_FALSE(hangUp.Execute());
  EXPECT_TRUE(WaitUntil([&] { return !ras.HangUps().empty(); })) << "the hang-up reached the line";
}

TEST_F(DialUpStepReal, EndsWhenDiallingHasFinallyFailed) {
  ras.Script(CFakeRasApi::FailsLater, 100);
  ras.Script(CFakeRasApi::FailsLater, 100);
  CDialUpStep step;
  step.m_iRetry = 2;
  step.m_iDelay = 1;
  int calls = RunToEnd(step, 250, 80);
  EXPECT_NE(calls, -1) << "the step ended after the last failed attempt";
  EXPECT_EQ(ras.Dials().size(), 2u);
  EXPECT_FALSE(dialer->IsConnected());
  EXPECT_FALSE(dialer->HasDialRequest());
}
