/*
 * Checks the recent lists of the settings store, both in memory and after a trip through the
 * registry. A list holds at most 20 entries, oldest first, and compares them without regard to
 * case.
 */
#include <gtest/gtest.h>

#include "core/settings/SettingsFixture.h"

namespace {

TEST_F(SettingsTest, RecentListsKeepTwentyNewestAndIgnoreCase) {
  // One more than the limit: file00 drops out, so file05 sits at index 4 below.
  for (int i = 0; i < 21; ++i) {
    CString url;
    url.Format("http://example.org/file%02d.zip", i);
    EXPECT_TRUE(AddDownloadURL(url));
  }
  CStringArray urls;
  GetDownloadURLs(urls);
  ASSERT_EQ(20, urls.GetSize());
  EXPECT_STREQ("http://example.org/file01.zip", urls[0]);   // the oldest went
  EXPECT_STREQ("http://example.org/file20.zip", urls[19]);  // newest last

  EXPECT_FALSE(AddDownloadURL("HTTP://EXAMPLE.ORG/FILE05.ZIP"));  // already there, other case
  GetDownloadURLs(urls);
  EXPECT_EQ(20, urls.GetSize());
  EXPECT_STREQ("http://example.org/file05.zip", urls[4]);  // neither added nor moved

  EXPECT_TRUE(AddBrowserURL("ftp://a/"));
  EXPECT_TRUE(AddSurferFilter("*.zip"));
  EXPECT_FALSE(AddSurferFilter("*.ZIP"));
  GetBrowserURLs(urls);
  EXPECT_EQ(1, urls.GetSize());
}

TEST_F(SettingsTest, RecentListsPersistWithoutEmptyEntries) {
  AddDownloadURL("http://one/");
  AddDownloadURL("http://two/");
  SaveSettings();
  CRegistryKey list;
  ASSERT_TRUE(m_root.OpenKey(list, "DownloadURLs"));
  list.WriteString("1", "");  // an empty entry among them
  list.WriteString("2", "http://three/");
  ResetSettings();
  LoadSettings();
  CStringArray urls;
  GetDownloadURLs(urls);
  ASSERT_EQ(2, urls.GetSize());
  EXPECT_STREQ("http://one/", urls[0]);
  EXPECT_STREQ("http://three/", urls[1]);
}

}  // namespace
