// The searching-engine definitions: the search URL, the built-in set and the "Sites" registry form.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/RegTable.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "search/SearchEngineInfo.h"

namespace {

const char kRoot[] = "Software\\Orvane\\TarnwickTest\\SearchDefinitions";

class SearchEngineDefinitions : public ::testing::Test
{
protected:
    // The engine list belongs to the process and not to the fixture, so it is emptied here as well
    // as in TearDown. The tests rely on starting from zero entries.
    void SetUp() override
    {
        DeleteRegKeyTree(HKEY_CURRENT_USER, kRoot);
        SetRegistryRoot(kRoot);
        RemoveAllSearchEngines();
    }
    void TearDown() override
    {
        RemoveAllSearchEngines();
        DeleteRegKeyTree(HKEY_CURRENT_USER, kRoot);
        SetRegistryRoot(nullptr);
    }

    // Writes one numbered subkey of "Sites". A null title or format leaves the value out, while ""
    // stores an empty one. A failed ASSERT ends only this helper, not the test that called it.
    static void WriteEngine(const char* index, const char* title, const char* format)
    {
        CRegistryKey root, sites, sub;
        ASSERT_TRUE(root.Create(HKEY_CURRENT_USER, kRoot));
        ASSERT_TRUE(sites.Create(root, "Sites"));
        ASSERT_TRUE(sub.Create(sites, index));
        if (title)
            sub.WriteString("csTitle", title);
        if (format)
            sub.WriteString("csFormat", format);
    }

    // Returns an empty string when the key or the value is missing, so it cannot tell a missing
    // entry from an empty one; SubkeyExists does that.
    static CString Stored(const char* index, const char* value)
    {
        CString path = CString(kRoot) + "\\Sites\\" + index;
        CRegistryKey key;
        CString text;
        if (key.Open(HKEY_CURRENT_USER, path))
            key.ReadString(value, &text);
        return text;
    }

    static bool SubkeyExists(const char* index)
    {
        CRegistryKey key;
        return key.Open(HKEY_CURRENT_USER, CString(kRoot) + "\\Sites\\" + index) != FALSE;
    }

    // GetSearchEngine hands out a reference, so the title is copied before the engine is released.
    static CString TitleAt(int i)
    {
        CSearchEngineInfo* engine = nullptr;
        if (!GetSearchEngine(i, &engine))
            return "(none)";
        CString title = engine->GetTitle();
        engine->Release();
        return title;
    }
};

}  // namespace

TEST_F(SearchEngineDefinitions, FormatUrlPutsTheTextInTheFirstPlaceholderOnly)
{
    CSearchEngineInfo* engine =
        new CSearchEngineInfo("Finder", "http://find.example/s?a=1&q=_TEXT_TO_SEARCH_&again=_TEXT_TO_SEARCH_");
    // Starts with old text to show that a call that cannot build a URL empties the output.
    CString url = "stale";
    engine->FormatURL(&url, "win+zip");
    EXPECT_STREQ("http://find.example/s?a=1&q=win+zip&again=_TEXT_TO_SEARCH_", url);
    engine->FormatURL(&url, nullptr);
    EXPECT_STREQ("", url);

    // Without the placeholder there is no place for the text, so the result is empty and not the
    // bare format.
    engine->SetFormat("http://find.example/s?q=");
    engine->FormatURL(&url, "win+zip");
    EXPECT_STREQ("", url);
    engine->SetFormat(nullptr);   // ignored
    EXPECT_STREQ("http://find.example/s?q=", engine->GetFormat());

    CSearchEngineInfo* copy = nullptr;
    EXPECT_FALSE(engine->Clone(nullptr));
    // The copy takes the current format, set after construction, and has its own reference count.
    // The interface obtained from it adds one more, so face, copy and engine are released
    // separately.
    ASSERT_TRUE(engine->Clone(&copy));
    EXPECT_STREQ("Finder", copy->GetTitle());
    EXPECT_STREQ("http://find.example/s?q=", copy->GetFormat());
    ISearchEngineInfo* face = nullptr;
    EXPECT_EQ(S_OK, copy->QueryInterface(IID_ISearchEngineInfo, (void**)&face));
    EXPECT_EQ(E_INVALIDARG, copy->QueryInterface(IID_ISearchEngineInfo, nullptr));
    face->Release();
    copy->Release();
    engine->Release();
}

TEST_F(SearchEngineDefinitions, ResetAndSaveWriteTheBuiltInSetNumberedFromZero)
{
    // A leftover entry beyond the built-in numbers 0 to 3. If saving only overwrote those four, it
    // would survive.
    WriteEngine("6", "Old", "http://old.example/?q=_TEXT_TO_SEARCH_");
    ResetSearchEngines();
    ASSERT_EQ(4, GetSearchEngineCount());
    ASSERT_TRUE(SaveSearchEngines());

    EXPECT_STREQ("http://www.findweb.example/default.asp?lpv=1&loc=searchhp&tab=web&query=_TEXT_TO_SEARCH_",
                 Stored("0", "csFormat"));
    EXPECT_STREQ("www.findweb.example", Stored("0", "csTitle"));
    EXPECT_STREQ("http://music.tunefinder.example/search.phtml?session=1&query=_TEXT_TO_SEARCH_&perpage=50"
                 "&smartsearch=yes&ftypes=.mp3&ftypes=.vqf&ftypes=.aac&ftypes=.ra&minrel=0",
                 Stored("1", "csFormat"));
    EXPECT_STREQ("http://search.netquery.example/results.asp?RS=CHECKED&FORM=MSNH&v=1&q=_TEXT_TO_SEARCH_",
                 Stored("2", "csFormat"));
    EXPECT_STREQ("http://www.filehunt.example/search.src?type=contains&file=_TEXT_TO_SEARCH_&perpage=50"
                 "&action=find&page=1",
                 Stored("3", "csFormat"));
    EXPECT_FALSE(SubkeyExists("4"));
    EXPECT_FALSE(SubkeyExists("6"));   // saving starts the key afresh

    // What was saved loads back in order.
    RemoveAllSearchEngines();
    LoadSearchEngines();
    ASSERT_EQ(4, GetSearchEngineCount());
    EXPECT_STREQ("search.netquery.example", TitleAt(2));
    CSearchEngineInfo* out = nullptr;
    // The valid indexes are 0 to 3: one past the end, a negative index and a null output are all
    // refused.
    EXPECT_FALSE(GetSearchEngine(4, &out));
    EXPECT_FALSE(GetSearchEngine(-1, &out));
    EXPECT_FALSE(GetSearchEngine(0, nullptr));
}

TEST_F(SearchEngineDefinitions, BuiltInTitlesAndHostsAreSettings)
{
    // The built-in titles and hosts outlast a test, and neither SetUp nor TearDown restores them.
    // The old pair is kept here and put back at the end, or later tests would see "Own search".
    CString title = GetBuiltInSearchEngineTitle(2), host = GetBuiltInSearchEngineHost(2);
    SetBuiltInSearchEngine(2, "Own search", "search.own.example");
    ResetSearchEngines();
    CSearchEngineInfo* engine = nullptr;
    ASSERT_TRUE(GetSearchEngine(2, &engine));
    EXPECT_STREQ("Own search", engine->GetTitle());
    // Only the host has changed; the path and query of built-in engine 2 stay as they were.
    EXPECT_STREQ("http://search.own.example/results.asp?RS=CHECKED&FORM=MSNH&v=1&q=_TEXT_TO_SEARCH_",
                 engine->GetFormat());
    engine->Release();
    SetBuiltInSearchEngine(2, title, host);
    EXPECT_STREQ("", GetBuiltInSearchEngineFormat(4));
}

// The walk reads 0, 1, 2 and 3 and ends at the missing 4. Entries 1 and 2 are dropped, so the list
// is numbered without gaps: registry entry 3 becomes index 1.
TEST_F(SearchEngineDefinitions, LoadStopsAtTheFirstMissingSubkeyAndSkipsIncompleteOnes)
{
    WriteEngine("0", "Zero", "http://zero.example/?q=_TEXT_TO_SEARCH_");
    WriteEngine("1", "One", nullptr);                 // no format: skipped, the walk goes on
    WriteEngine("2", "", "http://two.example/?q=_TEXT_TO_SEARCH_");   // empty title: skipped
    WriteEngine("3", "Three", "http://three.example/?q=_TEXT_TO_SEARCH_");
    WriteEngine("5", "Five", "http://five.example/?q=_TEXT_TO_SEARCH_");   // after the gap: never read
    LoadSearchEngines();
    ASSERT_EQ(2, GetSearchEngineCount());
    EXPECT_STREQ("Zero", TitleAt(0));
    EXPECT_STREQ("Three", TitleAt(1));

    // The settings-store section replaces the list rather than adding to it.
    SerializeSearchEngines(HKEY_CURRENT_USER, TRUE);   // no "Sites" directly under HKCU: empty list
    EXPECT_EQ(0, GetSearchEngineCount());
}

TEST_F(SearchEngineDefinitions, MissingSitesKeyLoadsNothingAndNullIsIgnored)
{
    LoadSearchEngines();
    EXPECT_EQ(0, GetSearchEngineCount());
    AddSearchEngine(nullptr);
    EXPECT_EQ(0, GetSearchEngineCount());
}
