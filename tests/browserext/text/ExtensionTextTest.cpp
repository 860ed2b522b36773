// Splitting and joining the extension list, and the URL checks that decide whether a link is offered.
#include <gtest/gtest.h>

#include "browserext/ExtensionText.h"

namespace {

CString Joined(const CStringArray& a)
{
    CString out;
    for (int i = 0; i < a.GetSize(); ++i)
        out += "[" + a[i] + "]";
    return out;
}

}  // namespace

TEST(ExtensionTextTest, SplitKeepsNonEmptyPiecesInOrder)
{
    CStringArray out;
    SplitString("  EXE ZIP  R0*  ", ' ', out);
    EXPECT_STREQ("[EXE][ZIP][R0*]", Joined(out));
    SplitString("a,,b", ',', out);
    EXPECT_STREQ("[a][b]", Joined(out)) << "the previous content is replaced";
    SplitString("", ' ', out);
    EXPECT_EQ(0, out.GetSize());

    out.Add("kept");
    SplitString(nullptr, ' ', out);
    EXPECT_EQ(1, out.GetSize()) << "a null text changes nothing";
    SplitString("a b", '\0', out);
    EXPECT_EQ(1, out.GetSize()) << "a zero separator changes nothing";
}

TEST(ExtensionTextTest, JoinSkipsEmptyElements)
{
    CStringArray in;
    in.Add("");
    in.Add("EXE");
    in.Add("");
    in.Add("DOC");
    CString out("old");
    JoinStrings(in, ' ', out);
    EXPECT_STREQ("EXE DOC", out);
    JoinStrings(in, '\0', out);
    EXPECT_STREQ("EXE DOC", out) << "a zero separator changes nothing";
    CStringArray none;
    JoinStrings(none, ' ', out);
    EXPECT_STREQ("", out);
}

TEST(ExtensionTextTest, RemovingAWordTakesEverySpellingAndNormalisesBlanks)
{
    EXPECT_STREQ("EXE DOC", RemoveListedExtension("EXE  ZIP zip Zip DOC", "zip"));
    EXPECT_STREQ("ZIPX XZIP", RemoveListedExtension("ZIPX ZIP XZIP", "zip")) << "whole words only";
    EXPECT_STREQ("R1*", RemoveListedExtension("R0* R1*", "r0*"));
    EXPECT_STREQ("", RemoveListedExtension("zip", "ZIP"));
    EXPECT_STREQ("A B", RemoveListedExtension("  A   B ", "C"));
    EXPECT_STREQ("A", RemoveListedExtension("A", nullptr));
    EXPECT_STREQ("", RemoveListedExtension(nullptr, "A"));
}

TEST(ExtensionTextTest, UrlChecks)
{
    struct Case
    {
        const char* url;
        bool interceptable;
        const char* extension;
    };
    const Case cases[] = {
        {"http://a.z", true, "z"},
        {"ftp://a.z", true, "z"},
        {"HTTP://Host/File.ZIP", true, "zip"},
        {"Ftp://host/a.Tar.GZ", true, "gz"},
        {"https://host/a.zip", false, "zip"},
        {"http://", false, ""},
        {"http:/a.b", false, "b"},
        {"ftp:/a.b", false, "b"},
        {"ftp://x", false, ""},            // no "."
        {"ftp://.", true, ""},             // offered to the list check, but the extension is empty
        {"http://host/file.", true, ""},
        {"http://host.com/path", true, "com/path"},
        {"mailto:a@b.c", false, "c"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.interceptable, IsInterceptableURL(c.url) != FALSE);
        EXPECT_STREQ(c.extension, GetURLExtension(c.url));
    }
    EXPECT_FALSE(IsInterceptableURL(nullptr));
    EXPECT_STREQ("", GetURLExtension(nullptr));
}

TEST(ExtensionTextTest, ListMatchIsWholeWordWithoutCaseOrWildcards)
{
    const char* list = "EXE ZIP ARJ R0* A1* DOC";
    EXPECT_TRUE(IsExtensionListed(list, "exe"));
    EXPECT_TRUE(IsExtensionListed(list, "zip"));
    EXPECT_TRUE(IsExtensionListed(list, "DOC"));
    EXPECT_TRUE(IsExtensionListed(list, "r0*"));
    EXPECT_FALSE(IsExtensionListed(list, "r01"));
    EXPECT_FALSE(IsExtensionListed(list, "ip"));
    EXPECT_FALSE(IsExtensionListed(list, "zi"));
    EXPECT_FALSE(IsExtensionListed(list, "exe zip"));
    EXPECT_FALSE(IsExtensionListed(list, ""));
    EXPECT_FALSE(IsExtensionListed(list, nullptr));
    EXPECT_FALSE(IsExtensionListed("", "zip"));
    EXPECT_FALSE(IsExtensionListed(nullptr, "zip"));
}
