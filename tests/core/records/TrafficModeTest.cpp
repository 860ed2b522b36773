/*
 * Checks that a limit edited in a traffic mode's numbered registry subkey reaches the medium mode
 * on the next load and leaves the fast one alone.
 */
#include <gtest/gtest.h>

#include "core/records/RecordsFixture.h"

namespace {

TEST_F(RecordsTest, TrafficModesSaveUnderNumberedSubkeys) {
  LoadSettings();
  SaveSettings();
  CRegistryKey k;
  ASSERT_TRUE(k.Open(HKEY_CURRENT_USER, m_root.Sub("TrafficMode2")));
  DWORD quota = 0;
  ASSERT_TRUE(k.ReadDWord("dwTransferQuota", &quota));
  EXPECT_EQ(10240u, quota);
  // Written past the settings code, so the 9 seen later can only come from the load.
  k.WriteDWord("dwMaxDownloads", 9);
  k.Close();
  ResetSettings();
  LoadSettings();
  EXPECT_EQ(9u, GetTrafficModeInfo(TrafficMedium).m_dwMaxDownloads);
  EXPECT_EQ(3u, GetTrafficModeInfo(TrafficFast).m_dwMaxDownloads);
  CTrafficMode fresh;
  EXPECT_EQ(1u, fresh.m_dwMaxDownloads);
  EXPECT_EQ(0u, fresh.m_dwTransferQuota);
  EXPECT_TRUE(GetTrafficModeInfo(TrafficStopped) == fresh);
}

}  // namespace
