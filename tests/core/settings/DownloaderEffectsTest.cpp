#include <gtest/gtest.h>

#include <vector>

#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/settings/SettingsFixture.h"
#include "engine/IDownloader.h"
#include "support/IdleDownloader.h"

namespace {

// Stands in for the downloader service: records the calls that the settings make.
class CRecordingDownloader : public IEngine, public CIdleDownloader {
public:
  int schedules = 0;
  std::vector<std::pair<int, DWORD_PTR>> events;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == NULL) return E_INVALIDARG;
    *ppv = NULL;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEngine))
      *ppv = static_cast<IEngine*>(this);
    else if (IsEqualIID(riid, IID_IDownloader))
      *ppv = static_cast<IDownloader*>(this);
    else
      return E_NOINTERFACE;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  BOOL STDMETHODCALLTYPE Start() override { return TRUE; }
  BOOL STDMETHODCALLTYPE PostCommand(int, void*, DWORD, BOOL) override { return TRUE; }
  void STDMETHODCALLTYPE Stop() override {}
  BOOL STDMETHODCALLTYPE AddHandle(HANDLE, DWORD) override { return TRUE; }
  void STDMETHODCALLTYPE RemoveHandle(HANDLE, BOOL) override {}

  void Schedule() override { ++schedules; }
  void Notify(int event, DWORD_PTR arg1, DWORD_PTR) override { events.push_back({event, arg1}); }
};

class DownloaderEffectsTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_TRUE(GetServiceRegistry(&m_registry));
    ASSERT_TRUE(m_registry->RegisterService(SID_Downloader, static_cast<IEngine*>(&m_downloader)));
  }
  void TearDown() override {
    m_registry->UnregisterService(SID_Downloader);
    SettingsTest::TearDown();
  }
  IServiceRegistry* m_registry = NULL;
  CRecordingDownloader m_downloader;
};

TEST_F(DownloaderEffectsTest, SwitchingTheTrafficModeAsksForASchedulingPass) {
  SetTrafficMode(TrafficStopped);
  EXPECT_EQ(1, m_downloader.schedules);
  EXPECT_EQ(0u, GetMaxDownloads());
  SetTrafficMode(TrafficFast);
  EXPECT_EQ(2, m_downloader.schedules);
}

TEST_F(DownloaderEffectsTest, AutoDialNotifiesOnlyWhenItChanges) {
  CAutoDialSettings dial = GetAutoDial();
  SetAutoDial(dial);
  EXPECT_TRUE(m_downloader.events.empty());
  dial.Times = 4;
  SetAutoDial(dial);
  ASSERT_EQ(1u, m_downloader.events.size());
  EXPECT_EQ(EventSettingsChanged, m_downloader.events[0].first);
  EXPECT_EQ(0u, m_downloader.events[0].second);
  EXPECT_EQ(4u, GetAutoDial().Times);
  NotifySettingsChanged(2);
  ASSERT_EQ(2u, m_downloader.events.size());
  EXPECT_EQ(2u, m_downloader.events[1].second);
}

TEST_F(SettingsTest, SideEffectsDoNothingWithoutADownloader) {
  SetTrafficMode(TrafficSlow);
  CAutoDialSettings dial;
  dial.On = 1;
  SetAutoDial(dial);
  NotifySettingsChanged(1);
  EXPECT_EQ(TrafficSlow, GetTrafficMode());
  EXPECT_EQ(1u, GetAutoDial().On);
}

}  // namespace
