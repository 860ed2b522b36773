#include <gtest/gtest.h>

#include <string>

#include "core/PropertyNode.h"
#include "core/PropertyTree.h"
#include "core/UrlText.h"
#include "core/records/RecordsFixture.h"
#include "engine/LoginInfo.h"

namespace {

TEST(LoginInfo, ParseFromURLTakesTheLoginBeforeTheHost) {
  struct Case {
    const char* url;
    int use;
    const char* user;
    const char* password;
  } cases[] = {
      {"ftp://joe:pa55@ftp.example.org/pub/file.zip", 1, "joe", "pa55"},
      {"http://host/path?mail=a@b.c", 0, "", "keep"},          // the "@" comes after the first "/"
      {"ftp://joe@ftp.example.org", 0, "", "keep"},            // no "/" after the host
      {"http://host:8080/file.zip", 0, "", "keep"},            // a port is no password
      {"ftp://joe@host:2121/file", 1, "joe", "keep"},          // no password: the old one stays
      {"ftp://:pw@host/file", 0, "", "pw"},                     // a password without a user
      {"no scheme joe:pw@host/x", 0, "", "keep"},
      {"ftp://joe:p@ss@host/file", 1, "joe", "p@ss"},          // the last "@" before the host ends the login
      {"ftp://joe:a:b@host/file", 1, "joe", "a:b"},            // the first ":" separates the password
      {"ftp://j%6Fe:p%40ss%3A%2541@host/f", 1, "joe", "p@ss:%41"},   // decoded once, not twice
      {"http://joe%40work.example:pw@host/f", 1, "joe@work.example", "pw"},
  };
  for (const Case& c : cases) {
    CLoginInfo login;
    login.Set(0, "", "keep");
    CString url(c.url);
    EXPECT_TRUE(login.ParseFromURL(url)) << c.url;
    EXPECT_STREQ(c.url, url) << "the URL text is left as it was";
    EXPECT_EQ(c.use, login.GetUse()) << c.url;
    EXPECT_STREQ(c.user, login.GetUser()) << c.url;
    EXPECT_STREQ(c.password, login.GetPassword()) << c.url;
  }
}

TEST(LoginInfo, ParseFromURLRefusesLineEndsAndNulAfterDecoding) {
  const char* refused[] = {
      "ftp://joe%0D%0APASS%20x:pw@host/f",
      "ftp://joe:pw%0ADELE%20f@host/f",
      "ftp://joe:pw%00x@host/f",
      "ftp://jo%0De@host/f",
  };
  for (const char* url : refused) {
    CLoginInfo login;
    login.Set(1, "old", "oldpw");
    EXPECT_FALSE(login.ParseFromURL(url)) << url;
    EXPECT_STREQ("old", login.GetUser()) << url;
    EXPECT_STREQ("oldpw", login.GetPassword()) << url;
  }
}

TEST(LoginInfo, URLPrefix) {
  CLoginInfo login;
  login.Set(1, "joe", "");
  EXPECT_STREQ("joe@", login.GetURLPrefix());
  login.Set(1, "joe", "pw");
  EXPECT_STREQ("joe@", login.GetURLPrefix()) << "a URL text never carries the password";
  login.Set(1, "joe@work:x/y", "pw");
  EXPECT_STREQ("joe%40work%3Ax%2Fy@", login.GetURLPrefix());
  login.Set(0, "joe", "pw");
  EXPECT_STREQ("", login.GetURLPrefix());
  login.Set(1, "", "pw");
  EXPECT_STREQ("", login.GetURLPrefix());
}

TEST_F(RecordsTest, LoginRegistryFormKeepsThePasswordScrambled) {
  CRegistryKey site;
  ASSERT_TRUE(m_root.OpenKey(site, "Site"));
  CLoginInfo login;
  login.Set(1, "joe", "s3cr3t!");
  login.SaveToRegistry(site);
  CRegistryKey sub;
  ASSERT_TRUE(sub.Open(site, "Login"));
  DWORD type = 0;
  std::string raw;
  ASSERT_TRUE(GetRawValue(sub, "Password", &type, &raw));
  EXPECT_EQ(std::string::npos, raw.find("s3cr3t!"));
  CLoginInfo back;
  ASSERT_TRUE(back.LoadFromRegistry(site));
  EXPECT_TRUE(back == login);

  CRegistryKey none;
  ASSERT_TRUE(m_root.OpenKey(none, "NoLogin"));
  CLoginInfo untouched;
  untouched.Set(1, "a", "b");
  EXPECT_FALSE(untouched.LoadFromRegistry(none));
  EXPECT_STREQ("a", untouched.GetUser());
}

TEST(LoginInfo, PropertyTreeFormRoundTripsWithoutClearPassword) {
  CPropertyTree tree;
  CLoginInfo login;
  login.Set(1, "joe", "pa|ss{}");
  ASSERT_TRUE(tree.BeginGroup("DNL"));
  ASSERT_TRUE(login.Save(tree));
  ASSERT_TRUE(tree.EndGroup());
  CString text = tree.FormatText();
  EXPECT_EQ(-1, text.Find("pa|ss{}"));
  EXPECT_NE(-1, text.Find("LOGIN"));

  CPropertyTree back;
  ASSERT_TRUE(back.LoadText(text));
  ASSERT_TRUE(back.EnterGroup("DNL"));
  CLoginInfo loaded;
  ASSERT_TRUE(loaded.Load(back));
  EXPECT_TRUE(loaded == login);
}

TEST(LoginInfo, NodeWithoutLoginGroupLoadsEmpty) {
  CPropertyTree tree;
  tree.BeginGroup("DNL");
  tree.AddString("URL_remote", "http://x/");
  CLoginInfo login;
  EXPECT_TRUE(login.Load(tree));
  EXPECT_FALSE(login.IsUsed());
  EXPECT_STREQ("", login.GetUser());
  EXPECT_STREQ("", login.GetPassword());

  // A LOGIN group whose password is not in the scrambled form is refused.
  tree.BeginGroup("LOGIN");
  tree.AddNumber("Login", 1);
  tree.AddString("Username", "joe");
  tree.AddString("Password", "plain");
  tree.EndGroup();
  EXPECT_FALSE(login.Load(tree));
}

TEST(LoginInfo, ListFileLoginWithLineEndOrNulIsRefused) {
  // Sent as is, such a login would end the USER or PASS command early and start another one.
  struct Case {
    const char* user;      // as the list file writes it (escaped)
    const char* password;  // in clear, written scrambled
  } cases[] = {
      {"joe%0D%0ADELE x", "pw"},
      {"jo%00e", "pw"},
      {"joe", "pw\r\nQUIT"},
  };
  for (const Case& c : cases) {
    CPropertyTree written;
    ASSERT_TRUE(written.AddString("Password", c.password, TRUE));
    CString scrambled = written.FindChild("Password")->m_csValue;
    std::string text = std::string("TW\r\n{\r\n\tValueEscapes : |1|\r\n\tLOGIN\r\n\t{\r\n\t\tLogin : |1|\r\n") +
                       "\t\tUsername : |" + c.user + "|\r\n\t\tPassword : |" + scrambled.Str() + "|\r\n\t}\r\n}\r\n";
    CPropertyTree tree;
    ASSERT_TRUE(tree.LoadText(text.c_str())) << c.user;
    CLoginInfo login;
    login.Set(0, "before", "kept");
    EXPECT_FALSE(login.Load(tree)) << c.user;
    EXPECT_FALSE(HasLineEndOrNul(login.GetUser())) << c.user;
    EXPECT_FALSE(HasLineEndOrNul(login.GetPassword())) << c.user;
  }
}

}  // namespace
