// The URL taken from the bytes of a drop: both formats, with the data's size as the only bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BasketDropText.h"

using namespace std::string_literals;

namespace {

// The bytes of a case in a buffer of exactly their size, so that a read past the end is caught by the
// address sanitizer in the host build.
std::string Take(const std::string& bytes, CString (*pfn)(const char*, size_t))
{
    std::vector<char> exact(bytes.begin(), bytes.end());
    return pfn(exact.empty() ? "" : exact.data(), exact.size()).Str();
}

}  // namespace

TEST(DroppedUrlText, Table)
{
    struct Case { std::string data; const char* url; };
    const Case cases[] = {
        { "http://example.com/a.zip\0"s, "http://example.com/a.zip" },
        { "http://example.com/unterminated", "http://example.com/unterminated" },
        { "http://example.com/a\r\nHost: evil", "http://example.com/a" },
        { "http://example.com/b\nnext", "http://example.com/b" },
        { "ftp://h/x\0tail"s, "ftp://h/x" },
        { "", "" },
        { "\r\n", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(c.data, GetDroppedUrlText), c.url) << c.data;
    EXPECT_STREQ(GetDroppedUrlText(nullptr, 10), "");
}

TEST(InternetShortcutUrl, Table)
{
    struct Case { std::string data; const char* url; };
    const Case cases[] = {
        { "[InternetShortcut]\r\nURL=http://example.com/a.zip\r\n", "http://example.com/a.zip" },
        { "[internetshortcut]\nurl=ftp://h/b.bin", "ftp://h/b.bin" },
        { "[InternetShortcut]\nURL=http://h/c\nIconIndex=0\n", "http://h/c" },
        { "[InternetShortcut]\nURL=http://h/d\0junk"s, "http://h/d" },
        { "[InternetShortcut]\r\nURL=", "" },
        { "[InternetShortcut]\r\nIconIndex=1\r\nURL=http://h/e\r\n", "" },
        { "[InternetShortcut]URL=http://h/f", "" },
        { "[InternetShortcut]\r\nURL", "" },
        { "[InternetShortc", "" },
        { "[Other]\nURL=http://h/g\n", "" },
        { "[Internet\0Shortcut]\nURL=http://h/h"s, "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Take(c.data, GetInternetShortcutUrl), c.url) << c.data;
    EXPECT_STREQ(GetInternetShortcutUrl(nullptr, 10), "");
}

TEST(InternetShortcutUrl, OnlyShortFilesAreRead)
{
    std::string head = "[InternetShortcut]\r\nURL=http://h/long\r\n";
    std::string fits = head + std::string(kBasketShortcutMaxSize - 1 - head.size(), ' ');
    std::string large = fits + " ";
    EXPECT_EQ(Take(fits, GetInternetShortcutUrl), "http://h/long");
    EXPECT_EQ(Take(large, GetInternetShortcutUrl), "");
}
