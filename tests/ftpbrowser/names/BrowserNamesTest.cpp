// Listed names put into URLs: %XX-encoded so that decoding gives them back and nothing in them changes what
// the URL means.
#include <gtest/gtest.h>

#include "core/UrlText.h"
#include "ftpbrowser/BrowserNames.h"

namespace {

// Each name goes through two checks: the encoded text holds no character that would split a URL,
// and UrlDecode gives the name back. "%41" fails if "%" is left as it is, since decoding would
// then give "A".
TEST(BrowserNames, EncodedNamesDecodeBackAndHoldNoUrlSyntax)
{
    const char* names[] = {
        "plain.txt", "two  blanks", "100%", "%41", "a#b", "q?x=1", "semi;type=a", "sl/ash", "back\\slash",
        "tab\there", "\xE4\xF6\xFC", "link -> /target", "~user's (copy) [1]+&=$!@:,", "",
    };
    for (const char* name : names)
    {
        CString encoded = EncodeUrlName(name);
        // FindOneOf gives -1 when none of these characters occurs.
        EXPECT_LT(encoded.FindOneOf(" #?;/\\\t\"<>"), 0) << name << " -> " << (const char*)encoded;
        // The cast keeps bytes from 0x80 up positive; as signed chars they would fail a check
        // meant for blanks and control characters.
        for (int i = 0; i < encoded.GetLength(); ++i)
            EXPECT_GT((unsigned char)encoded[i], 0x20) << name;
        // UrlDecode works in place, so a copy is decoded and the encoded text stays for the
        // failure message.
        CString decoded = encoded;
        UrlDecode(decoded);
        EXPECT_STREQ(name, decoded) << (const char*)encoded;
    }
    EXPECT_STREQ("a%20b%25c", EncodeUrlName("a b%c"));
    EXPECT_STREQ("plain-name_1.0~", EncodeUrlName("plain-name_1.0~"));
    EXPECT_STREQ("", EncodeUrlName(nullptr));
}

TEST(BrowserNames, LastPathPartAndSeparator)
{
    EXPECT_STREQ("c.txt", GetLastPathPart("/a/b/c.txt"));
    EXPECT_STREQ("c.txt", GetLastPathPart("C:\\a\\c.txt"));
    EXPECT_STREQ("c", GetLastPathPart("a\\b/c"));
    EXPECT_STREQ("name", GetLastPathPart("name"));
    EXPECT_STREQ("", GetLastPathPart("/a/"));
    EXPECT_STREQ("", GetLastPathPart(nullptr));
    EXPECT_STREQ("/a/", WithTrailingSeparator("/a"));
    EXPECT_STREQ("/a/", WithTrailingSeparator("/a/"));
    EXPECT_STREQ("/", WithTrailingSeparator(""));
    EXPECT_STREQ("C:\\x\\", WithTrailingSeparator("C:\\x", '\\'));
}

TEST(BrowserNames, NewNamesRefuseSeparatorsWildcardsAndLineBreaks)
{
    // "a%41b" is valid because a typed name is taken literally. The line break case would start a
    // second FTP command.
    struct { const char* name; bool valid; } cases[] = {
        {"report.txt", true}, {"new folder", true}, {"a%41b", true}, {"..x", true},
        {"", false}, {nullptr, false},
        {"a\\b", false}, {"a/b", false}, {"c:", false}, {"*.txt", false}, {"why?", false},
        {"say \"hi\"", false}, {"<b>", false}, {"a|b", false},
        {"two\r\nDELE x", false}, {"tab\there", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.valid, IsValidBrowserName(c.name)) << (c.name ? c.name : "(null)");
}

}  // namespace
