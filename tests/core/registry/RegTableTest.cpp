/*
 * Drives the table walk that loads and saves a group of settings. Each row ties a value name to a
 * variable, and SerializeRegTable moves the rows to or from one registry key, with bLoad giving
 * the direction. The sample record mixes a number, a block, plain and protected strings, and
 * nested records that walk tables of their own in subkeys. Its members start with defaults, which
 * show what a failed load leaves behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/RegTable.h"
#include "core/registry/TestRegistryRoot.h"

namespace {

// A record of the kind the settings use: its own subkey per index.
class CPairRecord : public CRegRecord {
public:
  DWORD a = 1;
  CString b = "b";
  // The index counts from 0 and the subkey from 1, so record 2 lands in Pair3. The subkey is made
  // under the key the outer walk passes in, and distinct names keep the records from overwriting
  // one another.
  void Serialize(HKEY hKey, BOOL bLoad, int iIndex) override {
    CString sub;
    sub.Format("Pair%d", iIndex + 1);
    const CRegTableEntry table[] = {REG_ROW_DWORD("a", a), REG_ROW_SZ("b", b), REG_ROW_END};
    SerializeRegTable(table, hKey, sub, bLoad);
  }
};

// The number and the block start out nonzero, so a member left alone can be told from one that was
// zeroed.
struct CSample {
  DWORD d = 7;
  BYTE block[24];
  CString s = "default";
  CString pw = "";
  CPairRecord pairs[3];
  CSample() { memset(block, 0x5A, sizeof(block)); }
};

// The table refers to the members of v, so it is built anew for each call. The "odd" row points at
// v.d too, so the checks on d also show whether that row disturbs it.
void Serialize(CSample& v, HKEY key, const char* sub, BOOL bLoad) {
  const CRegTableEntry table[] = {
      REG_ROW_DWORD("d", v.d),        REG_ROW_BIN("block", v.block), REG_ROW_SZ("s", v.s),
      REG_ROW_PROTECTED("pw", v.pw),  REG_ROW_RECORDS(v.pairs, 3),   {"odd", &v.d, 99, 0, 0},
      REG_ROW_END};
  SerializeRegTable(table, key, sub, bLoad);
}

class RegTableTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_root.OpenKey(m_key)); }
  CTestRegistryRoot m_root;
  CRegistryKey m_key;
};

TEST_F(RegTableTest, LoadFromMissingKeyKeepsEveryDefault) {
  CSample v;
  Serialize(v, m_key, "Missing", TRUE);
  // A load must not create the key it looks for.
  EXPECT_FALSE(m_root.KeyExists("Missing"));
  CSample fresh;
  EXPECT_EQ(fresh.d, v.d);
  EXPECT_EQ(0, memcmp(fresh.block, v.block, sizeof(v.block)));
  EXPECT_STREQ("default", v.s);
  EXPECT_EQ(1u, v.pairs[2].a);
}

TEST_F(RegTableTest, SaveThenLoadRestoresEveryKind) {
  CSample v;
  v.d = 0xFFFFFFFF;
  for (int i = 0; i < 24; ++i) v.block[i] = static_cast<BYTE>(i * 3);
  v.s = std::string(3000, 'q');
  v.pw = "dial secret";
  for (int i = 0; i < 3; ++i) {
    v.pairs[i].a = 100 + i;
    v.pairs[i].b.Format("rec%d", i);
  }
  Serialize(v, m_key, "Sample", FALSE);
  // A second object starts from the defaults, so the matches below come from the registry.
  CSample w;
  Serialize(w, m_key, "Sample", TRUE);
  EXPECT_EQ(v.d, w.d);
  EXPECT_EQ(0, memcmp(v.block, w.block, sizeof(v.block)));
  EXPECT_EQ(v.s, w.s);
  EXPECT_STREQ("dial secret", w.pw);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(v.pairs[i].a, w.pairs[i].a);
    EXPECT_EQ(v.pairs[i].b, w.pairs[i].b);
  }
  EXPECT_TRUE(m_root.KeyExists("Sample\\Pair3"));
}

TEST_F(RegTableTest, MistypedAndOverlongValuesKeepTheirDefaults) {
  CRegistryKey sub;
  ASSERT_TRUE(m_root.OpenKey(sub, "Bad"));
  DWORD three = 3;
  SetRawValue(sub, "s", REG_DWORD, &three, 4);            // a number where a string belongs
  SetRawValue(sub, "d", REG_SZ, "12345678", 9);           // a string where a number belongs
  BYTE sixteen[16] = {1, 2, 3};
  SetRawValue(sub, "block", REG_BINARY, sixteen, 16);     // a block of the wrong length
  SetRawValue(sub, "pw", REG_DWORD, &three, 4);
  CSample v;
  Serialize(v, m_key, "Bad", TRUE);
  EXPECT_STREQ("default", v.s);
  EXPECT_EQ(7u, v.d);
  EXPECT_STREQ("", v.pw);
  // A block differs here from the other kinds: its 0x5A default is lost instead of kept.
  for (BYTE b : v.block) EXPECT_EQ(0, b);  // wrong length: zeroed as a whole

  ULONGLONG eight = 1;
  // Eight bytes do not fit a DWORD, so the value is refused and d stays 7.
  SetRawValue(sub, "d", REG_BINARY, &eight, 8);
  Serialize(v, m_key, "Bad", TRUE);
  EXPECT_EQ(7u, v.d);
}

TEST_F(RegTableTest, RowsOnTheGivenKeyItselfAndItStaysOpen) {
  CSample v;
  v.d = 42;
  // A NULL subkey name puts the rows directly on the key passed in.
  Serialize(v, m_key, NULL, FALSE);
  DWORD d = 0;
  EXPECT_TRUE(m_key.ReadDWord("d", &d));  // the caller's key was not closed by the walk
  EXPECT_EQ(42u, d);
}

TEST_F(RegTableTest, DeleteRegKeyTreeRemovesNestedKeys) {
  CRegistryKey k;
  // One call creates the whole chain of keys. Windows refuses to delete a key that has subkeys, so
  // the deletion has to work from the deepest key upwards.
  ASSERT_TRUE(k.Create(m_key, "Tree\\A\\B\\C"));
  k.Close();
  ASSERT_TRUE(k.Create(m_key, "Tree\\A2"));
  k.WriteDWord("v", 1);
  k.Close();
  EXPECT_TRUE(DeleteRegKeyTree(m_key, "Tree"));
  EXPECT_FALSE(m_root.KeyExists("Tree"));
  EXPECT_TRUE(DeleteRegKeyTree(m_key, "Tree"));  // already gone
  // An empty name would mean the parent key itself, so it is refused, whereas a tree already gone
  // counts as success.
  EXPECT_FALSE(DeleteRegKeyTree(m_key, ""));
}

}  // namespace
