// The URL read from a data object as a browser or the desktop offers it when a link is dragged: the formats
// are offered by name, the URL text in global memory, an Internet shortcut as a stream or global memory.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "DragData.h"
#include "ui/BasketDropData.h"

using namespace std::string_literals;

namespace {

// Runs a table of data objects through GetBasketDropUrl and compares each result with the expected
// URL, where an empty string means that no usable URL was found. Each case lists its offers, from
// which a CDragData is built and handed to the function. The shortcut text here serves the cases
// that need a well-formed file, as a stream and as global memory.
const std::string kShortcut = "[InternetShortcut]\r\nURL=http://127.0.0.1/file.zip\r\nIconIndex=0\r\n";

}  // namespace

TEST(BasketDropData, UrlFromEitherFormat)
{
    struct Case { std::vector<Offer> offers; const char* url; };
    // The s suffix keeps embedded NULs, so the text starting with "\0" holds a URL after an empty
    // string and must still give "". Padding the 64-character shortcut with 1000 spaces makes 1064
    // characters, which must be refused although its URL line is intact. With both formats
    // offered, the URL text wins even when listed second.
    const Case cases[] = {
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/a.zip\0"s } }, "http://127.0.0.1/a.zip" },
        { { { "uniformresourcelocator", TYMED_HGLOBAL, "http://127.0.0.1/b.zip" } }, "http://127.0.0.1/b.zip" },
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/c\r\nX: y" } }, "http://127.0.0.1/c" },
        { { { "FileContents", TYMED_ISTREAM, kShortcut } }, "http://127.0.0.1/file.zip" },
        { { { "FileContents", TYMED_HGLOBAL, kShortcut } }, "http://127.0.0.1/file.zip" },
        { { { "FileContents", TYMED_ISTREAM, "[InternetShortcut]\nURL=ftp://127.0.0.1/d.bin" } },
          "ftp://127.0.0.1/d.bin" },
        { { { "FileContents", TYMED_ISTREAM, kShortcut + std::string(1000, ' ') } }, "" },
        { { { "FileContents", TYMED_ISTREAM, "plain text\r\nURL=http://127.0.0.1/e" } }, "" },
        { { { "FileContents", TYMED_ISTREAM, kShortcut },
            { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/first.zip" } },
          "http://127.0.0.1/first.zip" },
        { { { "Some Other Format", TYMED_HGLOBAL, "http://127.0.0.1/f" } }, "" },
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "mailto:someone@example.com\0"s } }, "" },
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "just some words" } }, "" },
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "\0http://127.0.0.1/g"s } }, "" },
        { { { "FileContents", TYMED_ISTREAM, "[InternetShortcut]\r\nURL=\r\n" } }, "" },
        { { { "FileContents", TYMED_ISTREAM, "[InternetShortcut]URL=http://127.0.0.1/h" } }, "" },
        { { { "FileContents", TYMED_ISTREAM, "[InternetShortcut]\r\nURL=mailto:a@b.c\r\n" } }, "" },
        { {}, "" },
    };
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    for (const Case& c : cases) {
        CDragData data(c.offers);
        // The pointer difference is the index of the case, counted from 0, so a failure names its
        // row.
        EXPECT_STREQ(GetBasketDropUrl(&data), c.url) << (&c - cases);
    }
    EXPECT_STREQ(GetBasketDropUrl(nullptr), "");
    ::OleUninitialize();
}
