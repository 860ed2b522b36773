// The Perform download step against the real downloader, fetching from the test HTTP server, reached
// through the real scheduler services and the service registry.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/TrafficMode.h"
#include "engine/DownloadParams.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"
#include "scheduler/PerformDownloadStep.h"
#include "scheduler/SchedulerServices.h"
#include "engine/downloader/DownloaderTestSupport.h"

namespace {

// Each test starts a CTestDownloader with its own list file in a folder named after the test, puts
// a file on the server's disk with AddScheduled and hands the new download's ID to a
// CPerformDownloadStep. The step is then driven by hand through Execute or Reset, while the test
// watches the same download through the IDownloadItem that AddDownload gave it. That item is a
// counted reference which the test releases at its end; the downloader pointer is borrowed from
// running and ends with it.
class PerformDownloadReal : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(GetServiceRegistry(&registry));
    folder = Env("TW_TEST_WORK_WIN") + "\\" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateDirectoryA(folder.c_str(), nullptr);
    running.reset(new CTestDownloader(folder + "\\list.twl"));
    ASSERT_TRUE(running->IsStarted());
    downloader = running->Get();
    // HasList can turn true some time after the start, so it is polled here; no test adds a
    // download before the list is there.
    ASSERT_TRUE(WaitUntil([&] { return downloader->HasList() != FALSE; }));
  }

  // Also runs when an assertion in SetUp failed; resetting an empty pointer does nothing.
  void TearDown() override { running.reset(); }

  // A scheduled (paused) download of a file put on the test server; its ID.
  int AddScheduled(const char* name, size_t size, IDownloadItem** item) {
    std::string path = Env("TW_HTTP_ROOT_WIN") + "\\" + name;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(f, INVALID_HANDLE_VALUE);
    std::string data(size, 'x');
    DWORD n = 0;
    WriteFile(f, data.data(), static_cast<DWORD>(data.size()), &n, nullptr);
    // The file was opened with share mode 0, so the server could not read it while this handle is
    // open.
    CloseHandle(f);

    auto* params = new CDownloadParams;
    std::string url = "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/" + name;
    params->m_csOriginalURL = url.c_str();
    EXPECT_TRUE(params->SetURL(url.c_str()));
    params->m_csLocalFolder = (folder + "\\").c_str();
    params->m_iClientID = ClientUser;
    params->m_iStartMode = StartScheduled;
    params->m_iPriority = PriorityNormal;
    int id = -1;
    downloader->AddDownload(params, &id, item);
    return id;
  }

  IServiceRegistry* registry = nullptr;
  std::unique_ptr<CTestDownloader> running;
  IDownloader* downloader = nullptr;  // running's
  std::string folder;
};

}  // namespace

TEST_F(PerformDownloadReal, ResumesTheListedDownloadsAndEndsWhenTheyAreDone) {
  ASSERT_EQ(GetSchedulerServices(), GetRealSchedulerServices());
  IDownloadItem* item = nullptr;
  int id = AddScheduled("sched-one.bin", 300000, &item);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return item->IsPaused() != FALSE; }));
  EXPECT_EQ(item->GetSuperStatus(), StatusScheduled);

  CPerformDownloadStep step;
  CDWordArray ids;
  // Put first, so the step has to get past an ID it cannot find to reach the real one.
  ids.Add(987654);  // no such download
  ids.Add(static_cast<DWORD>(id));
  step.SetDownloadIDs(ids);

  // One call per second, as the engine's ticks make them.
  EXPECT_TRUE(step.Execute()) << "the existing download is resumed and waited for";
  // Starts at 1 for the call above. The step has to return FALSE by call 29: at 30 the check below
  // fails, whether or not that last call ended it.
  int ticks = 1;
  while (ticks < 30) {
    Sleep(1000);
    ++ticks;
    if (!step.Execute()) break;
  }
  EXPECT_LT(ticks, 30) << "the step ended";
  EXPECT_TRUE(item->IsFinished());
  std::string target = folder + "\\sched-one.bin";
  EXPECT_NE(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
  item->Release();
}

TEST_F(PerformDownloadReal, ResetTakesTheScheduledStatusOff) {
  IDownloadItem* item = nullptr;
  int id = AddScheduled("sched-two.bin", 1000, &item);
  ASSERT_NE(item, nullptr);
  // Without this wait, the StatusNone expected after the reset could be seen before the scheduled
  // status was ever set.
  ASSERT_TRUE(WaitUntil([&] { return item->GetSuperStatus() == StatusScheduled; }));
  CPerformDownloadStep step;
  CDWordArray ids;
  ids.Add(static_cast<DWORD>(id));
  step.SetDownloadIDs(ids);
  step.Reset();
  EXPECT_TRUE(WaitUntil([&] { return item->GetSuperStatus() == StatusNone; }));
  EXPECT_TRUE(step.GetDownloadIDs()->IsEmpty());
  EXPECT_TRUE(item->IsPaused()) << "reset does not start it";
  item->Release();
}
