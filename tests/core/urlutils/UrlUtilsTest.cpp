// URL helpers over the URL parser, and socket address texts.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include "core/UrlUtils.h"

TEST(UrlServer, ValidAndInvalid)
{
    EXPECT_STREQ(GetUrlServer("http://www.example.com/a.zip"), "www.example.com");
    EXPECT_STREQ(GetUrlServer("ftp://user:pw@ftp.example.org:2121/x"), "ftp.example.org");
    EXPECT_STREQ(GetUrlServer(nullptr), "");
    EXPECT_STREQ(GetValidUrlServer("http://www.example.com/a.zip"), "www.example.com");
    EXPECT_STREQ(GetValidUrlServer("xyz://server.example/path"), "") << "unknown service type";
    EXPECT_STREQ(GetUrlServer("xyz://server.example/path"), "server.example");
    EXPECT_STREQ(GetValidUrlServer("no url at all"), "");
    EXPECT_STREQ(GetValidUrlServer(nullptr), "");
}

TEST(UrlFolder, Table)
{
    struct Case { const char* url; const char* folder; };
    const Case cases[] = {
        { "ftp://host/dir/file.zip", "/dir" },
        { "ftp://host/file.zip", "" },
        { "ftp://host/dir/sub/", "/dir/sub/" },
        { "ftp://host/dir.d/sub", "/dir.d/sub" },
        { "ftp://host", "/" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(GetUrlFolder(c.url), c.folder) << c.url;
}

TEST(IsHttpOrFtpUrl, Table)
{
    struct Case { const char* url; bool ok; };
    const Case cases[] = {
        { "http://www.example.com/file.zip", true },
        { "ftp://ftp.example.org/pub/", true },
        { "HTTP://WWW.EXAMPLE.COM/", true },
        { "https://secure.example.com/file.zip", false },
        { "file:///C:/file.zip", false },
        { "mailto:someone@example.com", false },
        { "http://www.example.com/cgi?to=mailto:someone", false },
        { "just some text", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHttpOrFtpUrl(c.url), c.ok) << c.url;
    EXPECT_FALSE(IsHttpOrFtpUrl(nullptr));
}

TEST(FormatSockAddr, OctetsInNetworkOrderAndPort)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("192.168.10.200");
    a.sin_port = htons(8021);
    EXPECT_STREQ(FormatSockAddr(&a, FALSE), "192.168.10.200");
    EXPECT_STREQ(FormatSockAddr(&a, TRUE), "192.168.10.200:8021");
    EXPECT_STREQ(FormatSockAddr(nullptr, TRUE), "");
}
