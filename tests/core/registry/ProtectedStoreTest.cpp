/*
 * Checks how protected strings are kept under a registry key. A written text becomes a binary
 * block that does not show the clear text, reads back unchanged and gives way to a different text.
 * Plain strings are read as well, while damaged, mistyped or missing values are refused. The raw
 * helpers bypass the protecting layer to inspect or plant the stored bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ProtectedStore.h"
#include "core/registry/TestRegistryRoot.h"

namespace {

// Members are destroyed in reverse order of declaration, so m_key goes before m_root deletes the
// tree it lies in.
class ProtectedStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_root.OpenKey(m_key)); }
  CTestRegistryRoot m_root;
  CRegistryKey m_key;
};

TEST_F(ProtectedStoreTest, StoresAnOpaqueBlockThatReadsBack) {
  ASSERT_TRUE(WriteProtectedString(m_key, "pw", "MySecret123"));
  DWORD type = 0;
  std::string raw;
  ASSERT_TRUE(GetRawValue(m_key, "pw", &type, &raw));
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  EXPECT_EQ(std::string::npos, raw.find("MySecret123"));
  CString back;
  ASSERT_TRUE(ReadProtectedString(m_key, "pw", &back));
  EXPECT_STREQ("MySecret123", back);

  // The same text again leaves the stored block untouched (saving twice changes nothing).
  ASSERT_TRUE(WriteProtectedString(m_key, "pw", "MySecret123"));
  std::string raw2;
  ASSERT_TRUE(GetRawValue(m_key, "pw", &type, &raw2));
  EXPECT_EQ(raw, raw2);
  ASSERT_TRUE(WriteProtectedString(m_key, "pw", "Other"));
  ASSERT_TRUE(ReadProtectedString(m_key, "pw", &back));
  EXPECT_STREQ("Other", back);
}

TEST_F(ProtectedStoreTest, PlainValueOfAnEarlierVersionIsStillRead) {
  m_key.WriteString("pw", "legacy", 0);
  CString back;
  ASSERT_TRUE(ReadProtectedString(m_key, "pw", &back));
  EXPECT_STREQ("legacy", back);
  // The next write replaces it by the protected form.
  ASSERT_TRUE(WriteProtectedString(m_key, "pw", back));
  DWORD type = 0;
  std::string raw;
  ASSERT_TRUE(GetRawValue(m_key, "pw", &type, &raw));
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
}

TEST_F(ProtectedStoreTest, DamagedOrMistypedValuesAreRefused) {
  BYTE junk[40];
  memset(junk, 0x42, sizeof(junk));
  SetRawValue(m_key, "junk", REG_BINARY, junk, sizeof(junk));
  DWORD d = 1;
  SetRawValue(m_key, "num", REG_DWORD, &d, 4);
  // A preset text shows that a refused read leaves the output alone.
  CString out = "unchanged";
  EXPECT_FALSE(ReadProtectedString(m_key, "junk", &out));
  EXPECT_FALSE(ReadProtectedString(m_key, "num", &out));
  EXPECT_FALSE(ReadProtectedString(m_key, "missing", &out));
  EXPECT_STREQ("unchanged", out);
  // An empty string is a stored value, not a missing one: the read succeeds and overwrites the
  // output.
  ASSERT_TRUE(WriteProtectedString(m_key, "empty", ""));
  EXPECT_TRUE(ReadProtectedString(m_key, "empty", &out));
  EXPECT_STREQ("", out);
}

}  // namespace
