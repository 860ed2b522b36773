#include <gtest/gtest.h>

#include "core/records/RecordsFixture.h"

namespace {

void PlantCategory(CRegistryKey& parent, const char* name, const char* exts, int num) {
  CRegistryKey k;
  ASSERT_TRUE(k.Create(parent, name));
  k.WriteString("csName", "stored name is ignored");
  k.WriteString("csFolder", CString("C:\\") + name);
  k.WriteString("csExtList", exts);
  k.WriteInt("iNum", num);
}

TEST_F(RecordsTest, CategoriesLoadInOrderOfTheirPositions) {
  CRegistryKey cats;
  ASSERT_TRUE(m_root.OpenKey(cats, "Categories"));
  PlantCategory(cats, "Alpha", "a", 3);
  PlantCategory(cats, "Beta", "b", 0);
  PlantCategory(cats, "Gamma", "c", 7);
  PlantCategory(cats, "TooFar", "d", 51);  // beyond the last position: skipped
  {
    CRegistryKey partial;
    ASSERT_TRUE(partial.Create(cats, "NoFolder"));
    partial.WriteString("csName", "NoFolder");
    partial.WriteString("csExtList", "x");
    partial.WriteInt("iNum", 1);  // missing csFolder: skipped
  }
  LoadCategories();
  ASSERT_EQ(3, GetCategoryCount());
  EXPECT_STREQ("Beta", GetCategory(0).m_csName);
  EXPECT_STREQ("Alpha", GetCategory(1).m_csName);
  EXPECT_STREQ("Gamma", GetCategory(2).m_csName);
  EXPECT_STREQ("C:\\Gamma", GetCategory(2).m_csFolder);

  SaveCategories();
  CRegistryKey k;
  int num = -1;
  ASSERT_TRUE(k.Open(HKEY_CURRENT_USER, m_root.Sub("Categories\\Gamma")));
  ASSERT_TRUE(k.ReadInt("iNum", &num));
  EXPECT_EQ(2, num);
  EXPECT_FALSE(m_root.KeyExists("Categories\\TooFar"));  // the key is rewritten whole
  EXPECT_FALSE(m_root.KeyExists("Categories\\NoFolder"));
}

TEST_F(RecordsTest, ExtensionListsAreLowerCaseAndMatchWholeWords) {
  CDownloadCategory c("Music", "C:\\Music", "MP3, WAV,ogg");
  EXPECT_STREQ("mp3, wav,ogg", c.m_csExtList);
  struct {
    const char* ext;
    bool match;
  } cases[] = {{"mp3", true}, {"MP3", true}, {"wav", true}, {"ogg", true}, {"og", false},
               {"p3", false}, {"mp", false}, {"", false},    {"wav,ogg", true}, {"mp3, wav,ogg!", false}};
  for (const auto& t : cases) EXPECT_EQ(t.match, c.HasExtension(t.ext)) << t.ext;
  EXPECT_FALSE(c.HasExtension(NULL));
  EXPECT_TRUE(CDownloadCategory::IsExtSeparator(','));
  EXPECT_TRUE(CDownloadCategory::IsExtSeparator(' '));
  EXPECT_FALSE(CDownloadCategory::IsExtSeparator(';'));

  CRegistryKey cats;
  ASSERT_TRUE(m_root.OpenKey(cats, "Categories"));
  PlantCategory(cats, "Docs", "PDF,Doc", 0);
  LoadCategories();
  EXPECT_STREQ("pdf,doc", GetCategory(0).m_csExtList);
  CDownloadCategory found;
  EXPECT_EQ(0, FindCategoryByExtension("DOC", &found));
  EXPECT_STREQ("Docs", found.m_csName);
  EXPECT_EQ(-1, FindCategoryByExtension("zip"));
}

TEST_F(RecordsTest, SetCategoryGrowsTheListAndRefusesPositionsPastTheLast) {
  EXPECT_TRUE(SetCategory(2, CDownloadCategory("C", "f", "c")));
  EXPECT_EQ(3, GetCategoryCount());
  EXPECT_STREQ("", GetCategory(0).m_csName);
  EXPECT_STREQ("", GetCategory(9).m_csName);
  EXPECT_TRUE(SetCategory(2, CDownloadCategory("C2", "f", "c")));
  EXPECT_STREQ("C2", GetCategory(2).m_csName);
  EXPECT_FALSE(SetCategory(kMaxCategoryNum + 1, CDownloadCategory("X", "f", "x")));
  std::vector<CDownloadCategory> copy;
  CopyCategories(copy);
  EXPECT_EQ(1u, copy.size());  // empty places are not handed out
  RemoveAllCategories();
  EXPECT_EQ(0, GetCategoryCount());
}

TEST_F(RecordsTest, DefaultCategoriesAndCountChar) {
  ASSERT_EQ(5, GetDefaultCategoryCount());
  CString icon;
  CDownloadCategory music = MakeDefaultCategory(0, "C:\\Downloads", &icon);
  EXPECT_STREQ("Music", music.m_csName);
  EXPECT_STREQ("C:\\Downloads\\Music", music.m_csFolder);
  EXPECT_STREQ("mp3,wav,wma,vqf,ogg", music.m_csExtList);
  EXPECT_STREQ("C:\\Downloads\\DefConfigAudio.ico", icon);
  EXPECT_STREQ("C:\\Downloads\\Documents", MakeDefaultCategory(4, "C:\\Downloads\\", NULL).m_csFolder);
  EXPECT_TRUE(MakeDefaultCategory(1, "D:", NULL).HasExtension("wmv"));
  EXPECT_EQ(2, CountChar("a,b,c", ','));
  EXPECT_EQ(0, CountChar(NULL, ','));
  EXPECT_EQ(0, CountChar("abc", 0));
}

}  // namespace
