/*
 * Checks the string list and the DWORD list: searching, adding without duplicates, dropping empty
 * items, and storing strings in the registry under the names "0", "1" and so on. Loading reads
 * those names in order and appends to what the list already holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DWordArrayEx.h"
#include "core/StringArrayEx.h"
#include "core/registry/TestRegistryRoot.h"

namespace {

class StringArrayExTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_root.OpenKey(m_key)); }
  CTestRegistryRoot m_root;
  CRegistryKey m_key;
};

TEST_F(StringArrayExTest, FindAndAddUniqueFollowTheCaseFlag) {
  CStringArrayEx a;
  EXPECT_TRUE(a.AddUnique("Alpha", FALSE));
  EXPECT_TRUE(a.AddUnique("beta", FALSE));
  EXPECT_FALSE(a.AddUnique("ALPHA", FALSE));
  EXPECT_EQ(2, a.GetSize());
  EXPECT_EQ(0, a.Find("alpha", FALSE));
  EXPECT_EQ(-1, a.Find("alpha", TRUE));
  // With case counting, "ALPHA" differs from "Alpha" and is added at index 2.
  EXPECT_TRUE(a.AddUnique("ALPHA", TRUE));
  EXPECT_EQ(2, a.Find("ALPHA", TRUE));
  EXPECT_EQ(-1, a.Find(NULL, TRUE));
}

TEST_F(StringArrayExTest, SaveRewritesTheWholeList) {
  CStringArrayEx a;
  a.Add("one");
  a.Add("two");
  a.Add("three");
  a.SaveToRegistry(m_key, "List");
  a.RemoveAt(2);
  // The first save left "three" under the name "2". Unless this one removes it, the load below
  // would go on past "two" and bring it back.
  a.SaveToRegistry(m_key, "List");
  CStringArrayEx b;
  b.Add("kept");  // loading appends
  b.LoadFromRegistry(m_key, "List");
  ASSERT_EQ(3, b.GetSize());
  EXPECT_STREQ("kept", b[0]);
  EXPECT_STREQ("one", b[1]);
  EXPECT_STREQ("two", b[2]);
}

TEST_F(StringArrayExTest, LoadStopsAtTheFirstGapOrNonString) {
  CRegistryKey k;
  ASSERT_TRUE(k.Create(m_key, "Gap"));
  k.WriteString("0", "a");
  k.WriteString("1", std::string(2000, 'L').c_str());  // longer than any fixed buffer
  // With no value "2", loading ends after two items and never reaches this one.
  k.WriteString("3", "d");
  CStringArrayEx a;
  a.LoadFromRegistry(m_key, "Gap");
  ASSERT_EQ(2, a.GetSize());
  EXPECT_EQ(2000, a[1].GetLength());

  // Filling the gap lets the load go on to "3", where the number now stored there ends it after
  // three items.
  k.WriteString("2", "c");
  k.WriteDWord("3", 4);
  CStringArrayEx b;
  b.LoadFromRegistry(m_key, "Gap");
  EXPECT_EQ(3, b.GetSize());
  CStringArrayEx c;
  c.LoadFromRegistry(m_key, "Missing");
  EXPECT_EQ(0, c.GetSize());
}

TEST_F(StringArrayExTest, RemoveEmptyKeepsOrder) {
  CStringArrayEx a;
  const char* items[] = {"", "x", "", "", "y", ""};
  for (const char* s : items) a.Add(s);
  a.RemoveEmpty();
  ASSERT_EQ(2, a.GetSize());
  EXPECT_STREQ("x", a[0]);
  EXPECT_STREQ("y", a[1]);
}

TEST(DWordArrayEx, CopyAndFind) {
  CDWordArray src;
  src.Add(5);
  src.Add(9);
  src.Add(5);
  CDWordArrayEx a;
  a.Add(1);
  // Copy replaces the contents, so the 1 is gone, and returns the new size. Of the two fives, Find
  // reports the first.
  EXPECT_EQ(3, a.Copy(src));
  EXPECT_EQ(0, a.Find(5));
  EXPECT_EQ(1, a.Find(9));
  EXPECT_EQ(-1, a.Find(1));
}

}  // namespace
