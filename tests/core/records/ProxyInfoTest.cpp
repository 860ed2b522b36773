#include <gtest/gtest.h>

#include <string>

#include "core/records/RecordsFixture.h"

namespace {

TEST(ProxyInfo, ParseProxyServerEntry) {
  struct {
    const char* text;
    const char* prefix;
    const char* addr;
    int port;
  } cases[] = {
      {"proxy:8080", "http=", "proxy", 8080},
      {"http=hp:80;ftp=fp:21", "http=", "hp", 80},
      {"http=hp:80;ftp=fp:21", "ftp=", "fp", 21},
      {"ftp=fp:2121", "http=", "", -1},
      {"http=hp", "http=", "", -1},          // no port: no address
      {"http=hp:99999", "http=", "hp", -1},  // no such port
      {"http=hp:0", "http=", "hp", -1},
      {"a:1:2", "http=", "", -1},            // two colons and no prefix
      {"http=hp:81x", "http=", "hp", 81},
  };
  for (const auto& c : cases) {
    CProxyInfo p = ParseProxyServerEntry(c.text, c.prefix);
    EXPECT_STREQ(c.addr, p.m_csAddr) << c.text << " " << c.prefix;
    EXPECT_EQ(c.port, p.m_iPort) << c.text << " " << c.prefix;
  }
  CProxyInfo none = ParseProxyServerEntry(NULL, "http=");
  EXPECT_EQ(-1, none.m_iPort);
}

TEST(ProxyInfo, BrowserSettingFillsBothRecords) {
  {
    CHTTPProxyInfo http;
    CFTPProxyInfo ftp;
    ApplyBrowserProxyText("one.host:3128", http, ftp);
    EXPECT_STREQ("one.host", http.m_csAddr);
    EXPECT_EQ(3128, ftp.m_iPort);
    EXPECT_TRUE(http.m_bUse);
    EXPECT_EQ(FTPProxyViaHTTP, ftp.m_eMode);
  }
  {
    CHTTPProxyInfo http;
    CFTPProxyInfo ftp;
    ApplyBrowserProxyText("ftp=f.host:21", http, ftp);
    EXPECT_EQ(FTPProxyServer, ftp.m_eMode);
    EXPECT_FALSE(http.m_bUse);
  }
  {
    CHTTPProxyInfo http;
    CFTPProxyInfo ftp;
    ApplyBrowserProxyText("http=same:80;ftp=same:80", http, ftp);
    EXPECT_EQ(FTPProxyViaHTTP, ftp.m_eMode);
  }
  {
    CHTTPProxyInfo http;
    CFTPProxyInfo ftp;
    ftp.m_eMode = FTPProxyServer;
    ApplyBrowserProxyText("http=h:80", http, ftp);
    EXPECT_EQ(FTPProxyNone, ftp.m_eMode);
    ftp.m_eMode = FTPProxyServer;
    ApplyBrowserProxyText("garbage", http, ftp);  // neither valid: the mode stays
    EXPECT_EQ(FTPProxyServer, ftp.m_eMode);
  }
}

TEST_F(RecordsTest, ReadBrowserProxyUsesTheInternetSettings) {
  const char* path = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
  CRegistryKey key;
  ASSERT_TRUE(key.Create(HKEY_CURRENT_USER, path));
  CString saved;
  bool had = key.ReadString("ProxyServer", &saved) != FALSE;
  key.WriteString("ProxyServer", "http=web.proxy:8000;ftp=ftp.proxy:2100");
  CHTTPProxyInfo http;
  CFTPProxyInfo ftp;
  ReadBrowserProxy(http, ftp);
  if (had)
    key.WriteString("ProxyServer", saved);
  else
    key.DeleteValue("ProxyServer");
  EXPECT_STREQ("web.proxy", http.m_csAddr);
  EXPECT_EQ(8000, http.m_iPort);
  EXPECT_TRUE(http.IsValid());
  EXPECT_STREQ("ftp.proxy", ftp.m_csAddr);
  EXPECT_EQ(FTPProxyServer, ftp.m_eMode);
  EXPECT_TRUE(ftp.IsValid());
}

TEST(ProxyInfo, SettersCheckAddressAndPort) {
  CProxyInfo p;
  EXPECT_FALSE(p.SetAddress("h", 65536));
  EXPECT_FALSE(p.SetAddress(NULL, 80));
  EXPECT_FALSE(p.IsValid());
  EXPECT_TRUE(p.SetAddress("h", 65535));
  EXPECT_TRUE(p.IsValid());

  CHTTPProxyInfo http;
  EXPECT_FALSE(http.Set(TRUE, "", 80));
  EXPECT_TRUE(http.Set(FALSE, "h", 80));
  EXPECT_FALSE(http.IsValid());  // not in use
  http.m_bUse = TRUE;
  EXPECT_TRUE(http.IsValid());

  CFTPProxyInfo ftp;
  EXPECT_TRUE(ftp.Set("f", 70000, FTPProxyNone, TRUE, "u", "p"));
  EXPECT_STREQ("", ftp.m_csAddr);
  EXPECT_EQ(-1, ftp.m_iPort);
  EXPECT_TRUE(ftp.m_bPasv);
  EXPECT_STREQ("u", ftp.m_csUserName);
  EXPECT_FALSE(ftp.Set("f", 70000, FTPProxyServer, FALSE, "x", "y"));
  EXPECT_STREQ("u", ftp.m_csUserName);  // refused: nothing stored
  EXPECT_TRUE(ftp.Set("f", 21, FTPProxyServer, FALSE, "x", "y"));
  EXPECT_TRUE(ftp.IsValid());
  CProxyInfo same;
  same.SetAddress("f", 21);
  EXPECT_TRUE(ftp.IsEqual(same));
}

TEST_F(RecordsTest, FtpProxyPasswordIsProtectedAndAPlainOneStillReads) {
  CRegistryKey root;
  ASSERT_TRUE(m_root.OpenKey(root));
  CFTPProxyInfo ftp;
  ftp.Set("f", 21, FTPProxyServer, TRUE, "user", "proxy-pass");
  ftp.Serialize(root, FALSE);
  CRegistryKey sub;
  ASSERT_TRUE(sub.Open(root, "FTP_ProxyInfo"));
  DWORD type = 0;
  std::string raw;
  ASSERT_TRUE(GetRawValue(sub, "csPassword", &type, &raw));
  EXPECT_EQ(std::string::npos, raw.find("proxy-pass"));
  CFTPProxyInfo back;
  back.Serialize(root, TRUE);
  EXPECT_STREQ("proxy-pass", back.m_csPassword);
  EXPECT_EQ(FTPProxyServer, back.m_eMode);
  EXPECT_TRUE(back.m_bPasv);

  sub.WriteString("csPassword", "earlier-plain");
  sub.WriteInt("iPort", 123456);  // no such port
  CFTPProxyInfo old;
  old.Serialize(root, TRUE);
  EXPECT_STREQ("earlier-plain", old.m_csPassword);
  EXPECT_EQ(-1, old.m_iPort);

  CFTPProxyInfo missing;
  missing.m_csUserName = "kept";
  missing.Serialize(root, TRUE, "NoSuchKey");
  EXPECT_STREQ("kept", missing.m_csUserName);
}

}  // namespace
