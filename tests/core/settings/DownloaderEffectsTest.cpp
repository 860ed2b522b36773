/*
 * Checks which settings calls reach the downloader service, seen through a recording downloader.
 * The derived fixture registers it after the base reset and unregisters it before the base
 * teardown. The last test uses the plain fixture, where the same calls must still change the
 * store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/settings/SettingsFixture.h"
#include "engine/IDownloader.h"
#include "support/RecordingDownloader.h"

namespace {

class DownloaderEffectsTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_TRUE(GetServiceRegistry(&m_registry));
    ASSERT_TRUE(m_registry->RegisterService(SID_Downloader, static_cast<IEngine*>(&m_downloader)));
  }
  void TearDown() override {
    // The registered object is a member of the fixture, so it has to leave the registry before the
    // fixture is destroyed.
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
  // Writing back the values just read is no change, so no event may follow.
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
