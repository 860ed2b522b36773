// Link scores that order the crawl, and the titles that results take from the page around their link.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/HtmlScanner.h"
#include "search/SearchParams.h"

namespace {

// The anchors of a small page; the scanner owns them.
struct CPage
{
    CHtmlScanner scanner;
    CHtmlElementArray links;
    explicit CPage(const char* html)
    {
        scanner.Parse(html, (int)strlen(html));
        scanner.CollectLinks(links);
    }
};

struct CScoreCase
{
    const char* text;         // the search text
    const char* anchor;       // the page with one anchor
    const char* url;
    const char* pageLabel;    // the host label of the page the link is on
    DWORD points;
};

}  // namespace

TEST(SearchScoring, PointsOfLinks)
{
    const CScoreCase cases[] = {
        // Same site, "Download" in the text, the text in the path, "download" in the host: 1x3x3x4x5.
        {"tool", "<a href=x>Download now</a>", "http://download.site.example/tool/get.html", "site", 180},
        // A host without a dot scores nothing at all.
        {"tool", "<a href=x>Download tool</a>", "http://localhost/tool/download.html", "localhost", 0},
        // The German word counts like "download".
        {"tool", "<a href=x>Herunterladen</a>", "http://www.other.example/page.html", "site", 3},
        {"tool", "<a href=x>downloads</a>", "http://www.other.example/page.html", "site", 3},
        {"tool", "<a href=x>DOWNLOAD</a>", "http://www.other.example/page.html", "site", 1},
        // Only the same site, recognised without regard to case.
        {"tool", "<a href=x>next</a>", "http://WWW.Site.Example/page.html", "Site", 5},
        {"tool", "<a href=x>next</a>", "http://www.site.example/page.html", "", 1},
        // The host label is the text: 10, and the host has the text: x5.
        {"site", "<a href=x>next</a>", "http://www.site.example/page.html", "other", 50},
        // The text only within a longer host name: x5 but not 10.
        {"tool", "<a href=x>next</a>", "http://www.toolbox.example/page.html", "other", 5},
        // The text and "download" in the path (compared in lower case).
        {"tool", "<a href=x>next</a>", "http://www.a.example/Downloads/TOOL.html", "other", 12},
        // What does not parse, or has no known scheme, scores nothing.
        {"tool", "<a href=x>Download</a>", "not a url", "site", 0},
        {"tool", "<a href=x>Download</a>", "zzz://www.site.example/tool.html", "site", 0},
    };
    for (const CScoreCase& c : cases) {
        CSearchParams params;
        params.SetText(c.text);
        CPage page(c.anchor);
        ASSERT_EQ(1, page.links.GetSize());
        EXPECT_EQ(c.points, params.ScoreLinkForPage(page.links[0], c.url, c.pageLabel)) << c.url << " " << c.anchor;
    }
    CSearchParams params;
    params.SetText("Tool");
    EXPECT_STREQ("tool", params.GetLowerText());
    EXPECT_STREQ("Tool", params.GetText());
    CPage page("<a href=x>Download</a>");
    EXPECT_EQ(0u, params.ScoreLinkForPage(nullptr, "http://www.site.example/", "site"));
    EXPECT_EQ(0u, params.ScoreLinkForPage(page.links[0], nullptr, "site"));
    EXPECT_EQ(0u, params.ScoreLink(page.links[0], "http://www.site.example/", nullptr));
}

TEST(SearchScoring, LinkTitles)
{
    struct CTitleCase
    {
        const char* html;
        int link;             // which anchor of the page
        const char* title;
    } cases[] = {
        {"<a href=a.zip>Zap tool</a>", 0, "Zap tool"},
        // Too short itself: the nearest previous sibling with text.
        {"<p><b>Fine tool</b><a href=b.zip>go</a></p>", 0, "Fine tool"},
        // Nothing before it: the anchor's first child, here by its alt text.
        {"<a href=c.zip><img src=c.gif alt=\"Zip picture\"></a>", 0, "Zip picture"},
        // Another anchor with a different href comes first: no title.
        {"<a href=other.html>Other page</a><a href=d.zip>go</a>", 1, ""},
        // An anchor with the same href (in another case) is examined like any element.
        {"<a href=e.zip>Zip file</a><a href=E.ZIP>go</a>", 1, "Zip file"},
        // Up through the parent when the siblings have nothing.
        {"<div>Archive of tools<span><a href=f.zip>go</a></span></div>", 0, "Archive of tools"},
    };
    for (const CTitleCase& c : cases) {
        CPage page(c.html);
        ASSERT_GT(page.links.GetSize(), c.link) << c.html;
        CString title = FindLinkTitle(page.links[c.link]);
        title.Trim();
        EXPECT_STREQ(c.title, title) << c.html;
    }
    EXPECT_STREQ("", FindLinkTitle(nullptr));
}

TEST(SearchScoring, OnlyWebReferrersMayBeOpened)
{
    struct
    {
        const char* referrer;
        bool openable;
    } cases[] = {
        {"http://www.site.example/page.html", true},
        {"HTTPS://www.site.example/", true},
        {"ftp://ftp.site.example/pub/", false},
        {"file:///C:/Windows/system32/calc.exe", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        CSearchResult result;
        result.m_csReferrer = c.referrer;
        EXPECT_EQ(c.openable, result.IsReferrerOpenable() != FALSE) << c.referrer;
    }
}
