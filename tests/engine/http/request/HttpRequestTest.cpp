#include <gtest/gtest.h>

#include <string>

#include "engine/HttpRequest.h"

namespace
{

CHttpRequest Direct(int method)
{
    CHttpRequest r;
    r.m_iMethod = method;
    r.m_csHost = "files.example";
    r.m_csObject = "/pub/a.zip";
    r.m_iScheme = 3;
    return r;
}

std::string Text(const CHttpRequest& r, BOOL hide = FALSE)
{
    return std::string(r.Format(hide).GetString());
}

} // namespace

TEST(HttpRequest, ProbeIsAGetDirectlyAndAHeadThroughTheProxy)
{
    CHttpRequest r = Direct(1);
    EXPECT_EQ("GET /pub/a.zip HTTP/1.0\r\n"
              "User-Agent: Mozilla/4.0 (compatible; MSIE 5.0; Windows98)\r\n"
              "Accept: */*\r\n"
              "Host: files.example\r\n\r\n",
              Text(r));
    r.m_bUseProxy = TRUE;
    EXPECT_EQ(0u, Text(r).find("HEAD http://files.example/pub/a.zip HTTP/1.0\r\n"));
    r.m_iMethod = 2;
    r.m_iScheme = 1;
    EXPECT_EQ(0u, Text(r).find("GET ftp://files.example/pub/a.zip HTTP/1.0\r\n"));
}

TEST(HttpRequest, RangeLineOnlyForRangedGets)
{
    CHttpRequest r = Direct(2);
    r.m_dwRangeStart = 100;
    r.m_dwRangeEnd = 199;
    EXPECT_NE(std::string::npos, Text(r).find("\r\nHost: files.example\r\nRange: bytes=100-199\r\n\r\n"));
    // Offsets of 2 GiB and more are printed unsigned.
    r.m_dwRangeStart = 3000000000u;
    r.m_dwRangeEnd = 4000000000u;
    EXPECT_NE(std::string::npos, Text(r).find("Range: bytes=3000000000-4000000000\r\n"));
    // An open end after a start other than 0 still asks from that start.
    r.m_dwRangeStart = 500;
    r.m_dwRangeEnd = 0xFFFFFFFF;
    EXPECT_NE(std::string::npos, Text(r).find("Range: bytes=500-\r\n"));
    r.m_dwRangeStart = 0;
    EXPECT_EQ(std::string::npos, Text(r).find("Range:"));
    CHttpRequest whole = Direct(3);
    whole.m_dwRangeStart = 0;
    whole.m_dwRangeEnd = 99;
    EXPECT_EQ(std::string::npos, Text(whole).find("Range:"));
}

TEST(HttpRequest, OneAuthorizationLineBeforeRefererAndHost)
{
    CHttpRequest r = Direct(2);
    r.m_bUseLogin = TRUE;
    r.m_csUser = "a-rather-long-user-name-of-thirty";     // 33 characters
    r.m_csPassword = "and-a-password-of-27-chars";        // 26 characters
    r.m_csReferer = "www.example.org";
    std::string text = Text(r);
    size_t auth = text.find("\r\nAuthorization: Basic ");
    ASSERT_NE(std::string::npos, auth);
    size_t end = text.find("\r\n", auth + 2);
    std::string encoded = text.substr(auth + 23, end - auth - 23);
    EXPECT_EQ("YS1yYXRoZXItbG9uZy11c2VyLW5hbWUtb2YtdGhpcnR5OmFuZC1hLXBhc3N3b3JkLW9mLTI3LWNoYXJz", encoded);
    EXPECT_EQ(text.find("\r\nReferer: http://www.example.org\r\nHost: files.example\r\n"), end);
    EXPECT_EQ(text.rfind("Authorization"), text.find("Authorization"));
    // The logged form leaves the credentials out.
    std::string logged = Text(r, TRUE);
    EXPECT_NE(std::string::npos, logged.find("\r\nAuthorization: Basic\r\n"));
    EXPECT_EQ(std::string::npos, logged.find(encoded));
}

TEST(HttpRequest, RefererFormsAndPort)
{
    CHttpRequest r = Direct(2);
    r.m_csReferer = "HTTP://Other.example/page";
    EXPECT_NE(std::string::npos, Text(r).find("\r\nReferer: HTTP://Other.example/page\r\n"));
    r.m_csReferer.Empty();
    EXPECT_EQ(std::string::npos, Text(r).find("Referer"));
    r.m_wPort = 8080;
    EXPECT_NE(std::string::npos, Text(r).find("\r\nHost: files.example:8080\r\n"));
    r.m_wPort = 80;
    EXPECT_NE(std::string::npos, Text(r).find("\r\nHost: files.example\r\n"));
}

TEST(HttpRequest, PathBytesThatWouldSplitTheRequestAreEscaped)
{
    CHttpRequest r = Direct(2);
    r.m_csObject = "/a b\r\nX-Injected: 1";
    std::string text = Text(r);
    EXPECT_EQ(0u, text.find("GET /a%20b%0D%0AX-Injected:%201 HTTP/1.0\r\n"));
    // A decoded ftp path sent through the proxy is encoded again.
    r.m_bUseProxy = TRUE;
    r.m_iScheme = 1;
    r.m_csObject = "/pub/100% done.txt";
    EXPECT_EQ(0u, Text(r).find("GET ftp://files.example/pub/100%25%20done.txt HTTP/1.0\r\n"));
}
