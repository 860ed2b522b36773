#include <gtest/gtest.h>

#include "core/records/RecordsFixture.h"

namespace {

TEST_F(RecordsTest, SitesRoundTripThroughSiteMgr) {
  AddSite(CSiteLogin(TRUE, "ftp.example.org", "joe", "pw1"));
  AddSite(CSiteLogin(FALSE, "http://www.example.com/", "ann", "pw2"));
  SaveSettings();
  EXPECT_TRUE(m_root.KeyExists("SiteMgr\\ftp.example.org\\Login"));
  RemoveAllSites();
  EXPECT_EQ(0, GetSiteCount());
  ResetSettings();
  LoadSettings();
  ASSERT_EQ(2, GetSiteCount());
  CSiteLogin a = GetSite(0), b = GetSite(1);
  if (a.m_csSite != "ftp.example.org") std::swap(a, b);  // enumeration order is the registry's
  EXPECT_STREQ("ftp.example.org", a.m_csSite);
  EXPECT_TRUE(a.m_login.IsUsed());
  EXPECT_STREQ("joe", a.m_login.GetUser());
  EXPECT_STREQ("pw1", a.m_login.GetPassword());
  EXPECT_FALSE(b.m_login.IsUsed());
  EXPECT_STREQ("", GetSite(5).m_csSite);
  EXPECT_TRUE(SetSite(0, CSiteLogin(TRUE, "renamed", "u", "p")));
  EXPECT_FALSE(SetSite(2, CSiteLogin()));
  EXPECT_STREQ("renamed", GetSite(0).m_csSite);
}

TEST_F(RecordsTest, FindSiteMatchesByHostOrServer) {
  AddSite(CSiteLogin(TRUE, "ftp.plain.org", "p", "1"));
  AddSite(CSiteLogin(TRUE, "ftp://ftp.url.org/pub/", "u", "2"));
  struct {
    const char* host;
    int index;
  } cases[] = {
      {"FTP.PLAIN.ORG", 0},                      // the name itself, any case
      {"ftp.plain.org.evil", -1},
      {"ftp://ftp.plain.org/dir/file.zip", 0},   // a URL of a site entered by name
      {"ftp://ftp.url.org/other/file", 1},       // another URL of the same server
      {"ftp.url.org", -1},                       // a plain name finds only a site of exactly that name
      {"ftp://elsewhere.org/", -1},
      {"not a url", -1},
  };
  for (const auto& c : cases) {
    CSiteLogin found;
    EXPECT_EQ(c.index, FindSite(c.host, &found)) << c.host;
  }
  EXPECT_EQ(-1, FindSite(NULL));
  CSiteLogin s(TRUE, "ftp.plain.org", "", "");
  EXPECT_FALSE(s.MatchesHost(NULL));
}

}  // namespace
