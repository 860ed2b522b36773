// The URL parser over the system's URL functions.
#include <gtest/gtest.h>

#include "classlib/UrlParse.h"

namespace {

struct UrlCase
{
    const char* url;
    BOOL ok;
    DWORD type;
    const char* server;
    const char* object;
    INTERNET_PORT port;
};

const UrlCase kCases[] = {
    { "http://www.example.com/dir/file.zip", TRUE, AFX_INET_SERVICE_HTTP, "www.example.com", "/dir/file.zip", 80 },
    { "http://www.example.com", TRUE, AFX_INET_SERVICE_HTTP, "www.example.com", "/", 80 },
    { "http://host:8080/a/b?x=1&y=2#top", TRUE, AFX_INET_SERVICE_HTTP, "host", "/a/b?x=1&y=2#top", 8080 },
    { "ftp://ftp.example.org/pub/file.tar.gz", TRUE, AFX_INET_SERVICE_FTP, "ftp.example.org", "/pub/file.tar.gz", 21 },
    { "ftp://user:secret@ftp.example.org:2121/x", TRUE, AFX_INET_SERVICE_FTP, "ftp.example.org", "/x", 2121 },
    { "https://secure.example.com/login", TRUE, AFX_INET_SERVICE_HTTPS, "secure.example.com", "/login", 443 },
    { "HTTP://Host.Example.com/Path", TRUE, AFX_INET_SERVICE_HTTP, "Host.Example.com", "/Path", 80 },
    { "http://127.0.0.1:1/", TRUE, AFX_INET_SERVICE_HTTP, "127.0.0.1", "/", 1 },
    { "not a url", FALSE, AFX_INET_SERVICE_UNK, "", "", 0 },
    { "", FALSE, AFX_INET_SERVICE_UNK, "", "", 0 },
};

}  // namespace

TEST(AfxParseURL, Table)
{
    for (const UrlCase& c : kCases)
    {
        DWORD type = 12345;
        CString server("old"), object("old");
        INTERNET_PORT port = 7;
        BOOL ok = AfxParseURL(c.url, type, server, object, port);
        EXPECT_EQ(ok, c.ok) << c.url;
        EXPECT_EQ(type, c.type) << c.url;
        EXPECT_STREQ(server, c.server) << c.url;
        if (c.ok)
        {
            EXPECT_STREQ(object, c.object) << c.url;
            EXPECT_EQ(port, c.port) << c.url;
        }
    }
}

TEST(AfxParseURL, OtherSchemesAndLogins)
{
    DWORD type;
    CString server, object, user, password;
    INTERNET_PORT port;
    ASSERT_TRUE(AfxParseURLEx("ftp://anna:pw@host/file", type, server, object, port, user, password));
    EXPECT_STREQ(user, "anna");
    EXPECT_STREQ(password, "pw");
    EXPECT_STREQ(server, "host");

    AfxParseURL("file:///C:/dir/file.txt", type, server, object, port);
    EXPECT_EQ(type, AFX_INET_SERVICE_FILE);
    AfxParseURL("mailto:someone@example.com", type, server, object, port);
    EXPECT_NE(type, AFX_INET_SERVICE_HTTP);
    EXPECT_NE(type, AFX_INET_SERVICE_FTP);
    BOOL ok = AfxParseURL("xyz://server.example/path", type, server, object, port);
    EXPECT_EQ(type, AFX_INET_SERVICE_UNK);
    EXPECT_STREQ(server, "server.example") << "ok=" << ok;
    EXPECT_FALSE(AfxParseURL(nullptr, type, server, object, port));
}

TEST(AfxParseURL, BlanksInThePathAreEscaped)
{
    DWORD type;
    CString server, object;
    INTERNET_PORT port;
    ASSERT_TRUE(AfxParseURL("http://host/my file.zip", type, server, object, port));
    EXPECT_STREQ(object, "/my%20file.zip");
    ASSERT_TRUE(AfxParseURL("http://host/a%20b.zip", type, server, object, port));
    EXPECT_STREQ(object, "/a%20b.zip") << "escapes already present are kept";
}
