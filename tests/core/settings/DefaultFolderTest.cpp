/*
 * Checks that the getter for the default download folder looks at the disk, and returns the
 * temporary folder once the folder that was set is gone.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include "core/settings/SettingsFixture.h"

namespace {

TEST_F(SettingsTest, MissingDownloadFolderFallsBackToTheTemporaryFolder) {
  const char* work = getenv("TW_TEST_WORK_WIN");
  ASSERT_TRUE(work != NULL);
  CString existing = CString(work) + "\\Downloads";
  ASSERT_TRUE(CreateDirectoryA(existing, NULL));
  SetDefDownloadFolder(existing);
  EXPECT_STREQ(existing, GetDefDownloadFolder());

  ASSERT_TRUE(RemoveDirectoryA(existing));  // deleted on disk meanwhile
  char temp[MAX_PATH + 1];
  ASSERT_GT(GetTempPathA(sizeof(temp), temp), 0u);
  EXPECT_STREQ(temp, GetDefDownloadFolder());
  // The fallback is not only handed out: the save stores it as well.
  SaveSettings();
  CRegistryKey root;
  ASSERT_TRUE(m_root.OpenKey(root));
  CString stored;
  ASSERT_TRUE(root.ReadString("csDefDownloadFolder", &stored));
  EXPECT_STREQ(temp, stored);
}

}  // namespace
