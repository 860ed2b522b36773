// URL text helpers that need no parser: escapes, stripping, page detection and host labels.
#include <gtest/gtest.h>

#include <string>

#include "core/UrlText.h"

TEST(UrlDecode, Table)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        { "a%20b", "a b" },       { "%41%4a%4A", "AJJ" },  { "100%", "100%" },  { "%4", "%4" },
        { "%4g", "%4g" },         { "%%41", "%A" },        { "%2541", "%41" },  { "", "" },
        { "plain", "plain" },     { "a%2", "a%2" },
    };
    for (const Case& c : cases)
    {
        CString s(c.in);
        UrlDecode(s);
        EXPECT_STREQ(s, c.out) << c.in;
    }
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('f'), 15);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), -1);
    EXPECT_EQ(HexDigitValue('%'), -1);
}

TEST(StripUrlComponents, Table)
{
    EXPECT_STREQ(StripUrlComponents("http://host/a/b.html", 1), "http://host/a/");
    EXPECT_STREQ(StripUrlComponents("http://host/a/b.html", 2), "http://host/");
    EXPECT_STREQ(StripUrlComponents("/a/b/c", 2), "/a/");
    EXPECT_STREQ(StripUrlComponents("/abc", 1), "/abc") << "the first character is not looked at";
    EXPECT_STREQ(StripUrlComponents("a/b", 5), "a/b");
    EXPECT_STREQ(StripUrlComponents("a/b", 0), "a/b");
    EXPECT_STREQ(StripUrlComponents("/", 1), "/");
}

TEST(StripUrlPassword, OnlyThePasswordOfTheLoginPartGoes)
{
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        { "http://joe:secret@host/x", "http://joe@host/x" },
        { "ftp://joe:pw@host", "ftp://joe@host" },
        { "ftp://joe:p@ss:w@host/x", "ftp://joe@host/x" },       // a password holding "@" and ":" goes whole
        { "ftp://joe:p%40ss@host:2121/x", "ftp://joe@host:2121/x" },
        { "http://host:8080/x", "http://host:8080/x" },
        { "http://host/a:b@c", "http://host/a:b@c" },              // the "@" comes after the first "/"
        { "http://joe@host/x", "http://joe@host/x" },
        { "no scheme joe:pw@host/x", "no scheme joe:pw@host/x" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(StripUrlPassword(c.in), c.out) << c.in;
    EXPECT_STREQ(StripUrlPassword(nullptr), "");

    int start = -1;
    EXPECT_EQ(FindUrlLogin("ftp://u:a@b@host/x@y", &start), 11);
    EXPECT_EQ(start, 6);
    start = -1;
    EXPECT_EQ(FindUrlLogin("ftp://host/x@y", &start), -1);
    EXPECT_EQ(start, -1);
}

TEST(HasLineEndOrNul, Table)
{
    EXPECT_FALSE(HasLineEndOrNul(CString("/pub/a b.bin")));
    EXPECT_FALSE(HasLineEndOrNul(CString("")));
    EXPECT_TRUE(HasLineEndOrNul(CString("a\rb")));
    EXPECT_TRUE(HasLineEndOrNul(CString("a\n")));
    EXPECT_TRUE(HasLineEndOrNul(CString("a\0b", 3)));
}

TEST(UrlEncode, KeepsLettersDigitsAndTheKeptCharactersOnly)
{
    EXPECT_STREQ(UrlEncode("a b%c:d@e/f\r\n\xE9", "."), "a%20b%25c%3Ad%40e%2Ff%0D%0A%E9");
    EXPECT_STREQ(UrlEncode("x.y-z", ".-"), "x.y-z");
    EXPECT_STREQ(UrlEncode(nullptr, "."), "");
    CString back = UrlEncode("p@ss:w%rd", "");
    UrlDecode(back);
    EXPECT_STREQ(back, "p@ss:w%rd");
}

TEST(StartsWithNoCase, Table)
{
    EXPECT_TRUE(StartsWithNoCase("HTTP://x", "http://"));
    EXPECT_TRUE(StartsWithNoCase("abc", ""));
    EXPECT_FALSE(StartsWithNoCase("ab", "abc"));
    EXPECT_FALSE(StartsWithNoCase("abc", nullptr));
    EXPECT_FALSE(StartsWithNoCase(nullptr, "a"));
}

TEST(IsWebPageUrl, Table)
{
    struct Case { const char* url; bool page; };
    const Case cases[] = {
        { "http://www.example.com", true },
        { "http://www.example.com/file.zip", false },
        { "http://www.example.com/index.php", true },
        { "http://www.example.com/page.HTML", true },
        { "http://www.example.com/archive.abcdefg", true },   // 7 letters after the dot
        { "http://www.example.com/archive.abcdef", false },   // 6
        { "http://www.example.com/get.cgi?file.zip", false }, // the last dot is in the query: "zip"
        { "http://www.example.com/file.zip?x=1", true },      // "?" after the last dot
        { "http://www.example.com/dir/", true },              // the last dot is the host's: "com/dir/"
        { "http://www.example.com/undo", true },               // ends with the page word "do"
        { "http://r.example.com/go?u=http://files.example.org/setup.exe", false },
        { "http://r.example.com/go?u=http://files.example.org/", true },
        { "http://r.example.com/go.zip?u=ftp://files.example.org/a.zip", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebPageUrl(c.url), c.page) << c.url;
    EXPECT_FALSE(IsWebPageUrl(nullptr));
}

TEST(IsWebPageUrl, ManyEmbeddedAddressesNeedNoDeepRecursion)
{
    std::string url;
    for (int i = 0; i < 3000; ++i)
        url += "http://a/b.x?u=";
    url += "http://host/file.zip";
    EXPECT_FALSE(IsWebPageUrl(url.c_str()));
}

TEST(GetHostLabel, FromTheRightAndOutOfRange)
{
    EXPECT_STREQ(GetHostLabel("www.example.com", 1), "com");
    EXPECT_STREQ(GetHostLabel("www.example.com", 2), "example");
    EXPECT_STREQ(GetHostLabel("www.example.com", 3), "www");
    EXPECT_STREQ(GetHostLabel("www.example.com", 4), "");
    EXPECT_STREQ(GetHostLabel("www.example.com", 0), "");
    EXPECT_STREQ(GetHostLabel("www.example.com", -2), "");
    EXPECT_STREQ(GetHostLabel("localhost", 1), "localhost");
    EXPECT_STREQ(GetHostLabel(nullptr, 1), "");
}
