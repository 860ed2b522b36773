/*
 * Exercises view filters from the text form of their values to their place in the settings. An
 * info string is parsed into a DWORD array, filters are loaded from and saved to subkeys of a
 * Filters key, removing a category renumbers the values, and a default set is built from the
 * current categories. The tests that touch the global settings rely on the fixture's reset, and
 * they set the categories before asking for the defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/RecordsFixture.h"

namespace {

// Copies the values into a vector so that a whole list can be compared in one expectation.
std::vector<DWORD> Values(const CViewFilter& f) {
  std::vector<DWORD> v;
  for (int i = 0; i < f.m_aValues.GetSize(); ++i) v.push_back(f.m_aValues[i]);
  return v;
}

TEST_F(RecordsTest, FilterValuesAreParsedFromInfo) {
  struct {
    const char* info;
    // Whatever is not a digit separates numbers, so "x12" gives 12, and neighbouring separators
    // add no zero. 4294967295 is the largest DWORD and would be lost in a signed 32-bit parse.
    std::vector<DWORD> values;
  } cases[] = {{"3,,x12", {3, 12}}, {"", {}}, {"7", {7}}, {",,", {}}, {"1 2;3", {1, 2, 3}},
               {"4294967295", {4294967295u}}};
  for (const auto& c : cases) {
    CDWordArray values;
    CViewFilter::ParseInfo(c.info, values);
    std::vector<DWORD> got;
    for (int i = 0; i < values.GetSize(); ++i) got.push_back(values[i]);
    EXPECT_EQ(c.values, got) << c.info;
  }
}

TEST_F(RecordsTest, FiltersLoadSortedByPositionAndSaveTheirIndex) {
  CRegistryKey filters;
  ASSERT_TRUE(m_root.OpenKey(filters, "Filters"));
  const struct {
    const char* name;
    int type;
    const char* info;
    int num;
  } stored[] = {{"Late", 2, "5,6", 9}, {"First", 0, "", 0}, {"Mid", 1, "3,,x12", 4}};
  // The positions 9, 0 and 4 match neither the creation order nor the alphabetical one, so only
  // sorting by num yields First, Mid, Late.
  for (const auto& s : stored) {
    CRegistryKey k;
    ASSERT_TRUE(k.Create(filters, s.name));
    k.WriteInt("type", s.type);
    k.WriteString("info", s.info);
    k.WriteInt("num", s.num);
  }
  {
    CRegistryKey bare;
    ASSERT_TRUE(bare.Create(filters, "Bare"));  // no values at all: type 0, num -1, no values
  }
  CViewFilterArray a;
  a.Load(filters);
  ASSERT_EQ(4, a.GetSize());
  EXPECT_STREQ("Bare", a[0]->m_csName);
  EXPECT_EQ(-1, a[0]->m_iNum);
  EXPECT_STREQ("First", a[1]->m_csName);
  EXPECT_STREQ("Mid", a[2]->m_csName);
  EXPECT_EQ(std::vector<DWORD>({3, 12}), Values(*a[2]));
  EXPECT_EQ(ViewFilterCategories, a[2]->m_iType);
  EXPECT_STREQ("Late", a[3]->m_csName);

  // With the old tree gone, what is read below must come from Save. The filters handle still
  // refers to the deleted key, hence the new one.
  DeleteRegKeyTree(HKEY_CURRENT_USER, m_root.Sub("Filters"));
  CRegistryKey fresh;
  ASSERT_TRUE(m_root.OpenKey(fresh, "Filters"));
  a.Save(fresh);
  CRegistryKey late;
  ASSERT_TRUE(late.Open(fresh, "Late"));
  int num = 0;
  CString info;
  EXPECT_TRUE(late.ReadInt("num", &num));
  // Late was loaded with num 9 but stands at index 3, and Save writes the index.
  EXPECT_EQ(3, num);
  EXPECT_TRUE(late.ReadString("info", &info));
  EXPECT_STREQ("5,6", info);
}

TEST_F(RecordsTest, RemovingACategoryRenumbersCategoryFilters) {
  CViewFilter f("Some", ViewFilterCategories);
  f.m_aValues.Add(1);
  f.m_aValues.Add(2);
  f.m_aValues.Add(4);
  EXPECT_TRUE(f.HasCategory(2));
  EXPECT_FALSE(f.HasCategory(3));
  // From {1, 2, 4} the 2 goes, the 4 above it drops to 3 and the 1 below it stays. FALSE means
  // that values are left.
  EXPECT_FALSE(f.RemoveCategory(2));
  EXPECT_EQ(std::vector<DWORD>({1, 3}), Values(f));
  // Category 0 is not in the list, yet the values above it still move down: {1, 3} becomes {0, 2}.
  EXPECT_FALSE(f.RemoveCategory(0));
  EXPECT_EQ(std::vector<DWORD>({0, 2}), Values(f));
  // Removes the 0 and turns the 2 into 1, which is why the next call asks for category 1.
  EXPECT_FALSE(f.RemoveCategory(0));
  EXPECT_TRUE(f.RemoveCategory(1));  // the last value went

  CViewFilter status("Done", ViewFilterStatus);
  // Status values are not category indexes, so a 2 here must survive the removal of category 2.
  status.m_aValues.Add(2);
  EXPECT_FALSE(status.HasCategory(2));
  EXPECT_FALSE(status.RemoveCategory(2));
  EXPECT_EQ(std::vector<DWORD>({2}), Values(status));
}

TEST_F(RecordsTest, DefaultFiltersFollowTheCategories) {
  SetCategory(0, CDownloadCategory("Music", "m", "mp3"));
  SetCategory(1, CDownloadCategory("Movies", "v", "avi"));
  CViewFilterArray a;
  MakeDefaultViewFilters(a);
  std::vector<std::string> names;
  for (int i = 0; i < a.GetSize(); ++i) names.push_back(std::string(a[i]->m_csName));
  EXPECT_EQ(std::vector<std::string>({"All", "Music", "Movies", "Active", "Finished", "Paused", "Failed"}),
            names);
  EXPECT_EQ(ViewFilterAll, a[0]->m_iType);
  EXPECT_TRUE(a[0]->m_aValues.IsEmpty());
  // Movies is category 1, and its filter carries that index as its only value.
  EXPECT_EQ(std::vector<DWORD>({1}), Values(*a[2]));
  EXPECT_EQ(std::vector<DWORD>({0x20002, 0x120003, 0x320007, 0x320008, 0x830015}), Values(*a[3]));
  EXPECT_EQ(std::vector<DWORD>({0x1030005}), Values(*a[4]));
  EXPECT_EQ(std::vector<DWORD>({0x1030006, 0xA1000D}), Values(*a[5]));
  EXPECT_EQ(15, a[6]->m_aValues.GetSize());
  EXPECT_EQ(ViewFilterStatus, a[6]->m_iType);
}

TEST_F(RecordsTest, FirstStartPutsInTheDefaultFiltersAndSavesThem) {
  SetCategory(0, CDownloadCategory("Pictures", "p", "gif"));
  LoadSettings();  // no key yet
  SaveSettings();
  EXPECT_TRUE(m_root.KeyExists("Filters\\All"));
  EXPECT_TRUE(m_root.KeyExists("Filters\\Pictures"));
  EXPECT_TRUE(m_root.KeyExists("Filters\\Failed"));
  ResetSettings();
  LoadSettings();
  CViewFilterArray copy;
  CopyFilters(copy);
  // All, the one category and the four status filters make six.
  ASSERT_EQ(6, copy.GetSize());
  EXPECT_STREQ("Pictures", copy[1]->m_csName);
  EXPECT_STREQ("Failed", copy[5]->m_csName);
}

TEST_F(RecordsTest, FilterArrayOwnershipAndCopies) {
  CViewFilterArray owner;
  owner.Add(new CViewFilter("A", ViewFilterAll));
  // Passing false makes the array borrow its filters. The owner still holds the same pointer, so
  // deleting through both would free it twice.
  CViewFilterArray view(false);
  view.Add(owner[0]);
  view.RemoveAll();  // does not delete
  EXPECT_STREQ("A", owner[0]->m_csName);
  CViewFilterArray copy;
  copy.Copy(owner);
  ASSERT_EQ(1, copy.GetSize());
  // The copy must hold objects of its own, because both arrays delete what they contain.
  EXPECT_NE(owner[0], copy[0]);
  SetFilters(owner);
  CViewFilterArray out;
  CopyFilters(out);
  ASSERT_EQ(1, out.GetSize());
  EXPECT_NE(GetFilters()->GetAt(0), out[0]);
}

}  // namespace
