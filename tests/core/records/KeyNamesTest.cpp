// Category, filter and site names become registry key names: a name that cannot be exactly one key name is
// refused by every setter, and a record never writes outside its own key.
#include <gtest/gtest.h>

#include <string>

#include "core/records/RecordsFixture.h"

namespace {

void KeepOneOfEach() {
  ASSERT_TRUE(SetCategory(0, CDownloadCategory("Keep", "C:\\Keep", "zip")));
  ASSERT_TRUE(AddSite(CSiteLogin(TRUE, "keep.example.org", "u", "p")));
  CViewFilterArray filters;
  filters.Add(new CViewFilter("KeepFilter", ViewFilterAll));
  ASSERT_TRUE(SetFilters(filters));
}

void ExpectOnlyTheKeptOnes(const std::string& name) {
  EXPECT_EQ(1, GetCategoryCount()) << name;
  EXPECT_STREQ("Keep", GetCategory(0).m_csName) << name;
  EXPECT_EQ(1, GetSiteCount()) << name;
  EXPECT_STREQ("keep.example.org", GetSite(0).m_csSite) << name;
  CViewFilterArray filters;
  CopyFilters(filters);
  ASSERT_EQ(1, filters.GetSize()) << name;
  EXPECT_STREQ("KeepFilter", filters[0]->m_csName) << name;
}

TEST_F(RecordsTest, NamesThatAreNoKeyNameAreRefusedByEverySetter) {
  KeepOneOfEach();
  const std::string bad[] = {"", std::string(256, 'n'), "Music\\Rock", "\\", "trailing\\"};
  for (const std::string& name : bad) {
    const char* psz = name.c_str();
    EXPECT_FALSE(SetCategory(0, CDownloadCategory(psz, "C:\\x", "x"))) << name;
    EXPECT_FALSE(SetCategory(1, CDownloadCategory(psz, "C:\\x", "x"))) << name;
    EXPECT_FALSE(SetCategories({CDownloadCategory("Fine", "C:\\f", "f"), CDownloadCategory(psz, "C:\\x", "x")}))
        << name;
    EXPECT_FALSE(AddSite(CSiteLogin(TRUE, psz, "u", "p"))) << name;
    EXPECT_FALSE(SetSite(0, CSiteLogin(TRUE, psz, "u", "p"))) << name;
    CViewFilterArray filters;
    filters.Add(new CViewFilter("Fine", ViewFilterAll));
    filters.Add(new CViewFilter(psz, ViewFilterStatus));
    EXPECT_FALSE(SetFilters(filters)) << name;
    ExpectOnlyTheKeptOnes(name);
  }
}

TEST_F(RecordsTest, TheLongestKeyNameIsTakenAndLoadsBack) {
  const std::string longest(255, 'n');
  ASSERT_TRUE(SetCategory(0, CDownloadCategory(longest.c_str(), "C:\\x", "x")));
  ASSERT_TRUE(AddSite(CSiteLogin(TRUE, longest.c_str(), "u", "p")));
  ASSERT_TRUE(SetSite(0, CSiteLogin(TRUE, longest.c_str(), "u2", "p2")));
  CViewFilterArray filters;
  filters.Add(new CViewFilter(longest.c_str(), ViewFilterAll));
  ASSERT_TRUE(SetFilters(filters));
  SaveSettings();
  ResetSettings();
  LoadSettings();
  ASSERT_EQ(1, GetCategoryCount());
  EXPECT_STREQ(longest.c_str(), GetCategory(0).m_csName);
  ASSERT_EQ(1, GetSiteCount());
  EXPECT_STREQ(longest.c_str(), GetSite(0).m_csSite);
  EXPECT_STREQ("u2", GetSite(0).m_login.GetUser());
  CViewFilterArray loaded;
  CopyFilters(loaded);
  ASSERT_EQ(1, loaded.GetSize());
  EXPECT_STREQ(longest.c_str(), loaded[0]->m_csName);
}

// A record whose name was changed past the setters still writes nothing: an empty name would put its values
// into the list's own key, one with "\" would make a key below another entry.
TEST_F(RecordsTest, RecordsWithoutAKeyNameSaveNothing) {
  CRegistryKey parent;
  ASSERT_TRUE(m_root.OpenKey(parent, "Records"));
  for (const char* name : {"", "a\\b"}) {
    CDownloadCategory category("x", "C:\\x", "x");
    category.m_csName = name;
    category.Save(parent);
    CViewFilter filter(name, ViewFilterStatus);
    filter.Save(parent);
    CSiteLogin site(TRUE, name, "u", "p");
    site.Save(parent);
  }
  CRegDump dump;
  DumpRegistryTree(HKEY_CURRENT_USER, std::string(m_root.Sub("Records")), "", dump);
  EXPECT_TRUE(dump.empty()) << dump.begin()->first;
}

}  // namespace
