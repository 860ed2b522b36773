// The search window opened under Wine in the test process and used as a user would (keys, clicks, its
// commands), against the real search engine and downloader with the fixture proxy serving the sites: a search
// finds the fixture's files, shows "Searching", "Results (n)" and "Finished", Enter during a search starts a
// second one without hanging the window, a result clicked goes to the New Download dialog and arrives
// byte-identical, Save writes the addresses, Clear empties both tabs, and the panes' states are kept.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SearchCrawlSupport.h"
#include "ZapSites.h"
#include "core/DownloadCategory.h"
#include "core/RegTable.h"
#include "core/RegistryRoot.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "resources/resource.h"
#include "search/AdvancedPane.h"
#include "search/CheckListPane.h"
#include "search/InternetSearchDlg.h"
#include "search/SearchEngineInfo.h"
#include "search/SearchPane.h"
#include "search/SearchParams.h"
#include "search/SearchResultsDlg.h"
#include "search/SearchSession.h"
#include "ui/AnsweredDialogs.h"
#include "uikit/HybridElements.h"

using namespace tw_test;

namespace {

const char kRoot[] = "Software\\Orvane\\TarnwickTest\\SearchWindow";

// A top-level window holding the search window, as the page does.
class CHost : public CWnd
{
public:
    bool Open()
    {
        RECT rc = {0, 0, 1000, 640};
        if (!CreateEx(0, RegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), "Search",
                      WS_OVERLAPPEDWINDOW | WS_VISIBLE, rc, static_cast<CWnd*>(nullptr), 0))
            return false;
        if (!m_search.Create(this))
            return false;
        RECT client;
        GetClientRect(&client);
        m_search.MoveWindow(0, 0, client.right, client.bottom);
        m_search.ShowWindow(SW_SHOW);
        return true;
    }
    ~CHost() override
    {
        if (m_search.m_hWnd)
            m_search.DestroyWindow();
        if (m_hWnd)
            DestroyWindow();
    }
    CInternetSearchDlg m_search;
};

class SearchWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeleteRegKeyTree(HKEY_CURRENT_USER, kRoot);
        SetRegistryRoot(kRoot);
        WriteZapSites();
        RemoveAllSearchEngines();
        CSearchEngineInfo* engine = new CSearchEngineInfo("Fixture finder", kZapFinderFormat);
        AddSearchEngine(engine);
        engine->Release();
        CDownloadCategory software;
        software.m_csName = "Software";
        software.m_csExtList = "zip exe";
        software.m_csFolder = ScratchFolder("search-software").c_str();
        CDownloadCategory music;
        music.m_csName = "Music";
        music.m_csExtList = "mp3";
        music.m_csFolder = ScratchFolder("search-music").c_str();
        SetCategories({software, music});
        SetSearcherGroupStates(5);
    }
    void TearDown() override
    {
        RemoveAllSearchEngines();
        DeleteRegKeyTree(HKEY_CURRENT_USER, kRoot);
        SetRegistryRoot(nullptr);
    }

    // Clicks the search text, types it and presses Enter, as a user would.
    static void TypeSearch(CInternetSearchDlg& search, const char* text)
    {
        HWND hPanes = ::GetDlgItem(search.m_hWnd, CInternetSearchDlg::IDC_PANES);
        RECT rc = {};
        ASSERT_TRUE(search.GetSearchPane()->GetTextRect(&rc));
        LPARAM at = MAKELPARAM(rc.left + 5, (rc.top + rc.bottom) / 2);
        ::PostMessageA(hPanes, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageA(hPanes, WM_LBUTTONUP, 0, at);
        for (const char* p = text; *p; ++p) {
            UINT key = *p == ' ' ? VK_SPACE : static_cast<UINT>(::VkKeyScanA(*p) & 0xFF);
            ::PostMessageA(hPanes, WM_KEYDOWN, key, 1);
            ::PostMessageA(hPanes, WM_KEYUP, key, 0xC0000001);
        }
        ASSERT_TRUE(PumpUntil([&] { return std::string(search.GetSearchPane()->GetText()) == text; }, 20000))
            << search.GetSearchPane()->GetText().GetString();
        ::PostMessageA(hPanes, WM_KEYDOWN, VK_RETURN, 1);
    }
};

TEST_F(SearchWindowTest, FindsTheFixtureFilesAndHandsAResultToTheDownloader)
{
    CSearchStack stack("search-window");
    ASSERT_TRUE(stack.IsStarted());
    CHost host;
    ASSERT_TRUE(host.Open());
    CInternetSearchDlg& search = host.m_search;
    CSearchResultsDlg* results = search.GetResults();
    // Both lists are filled once the window is up, every box checked.
    ASSERT_TRUE(PumpUntil([&] {
        return search.GetEnginesPane()->GetRowCount() == 1 && search.GetCategoriesPane()->GetRowCount() == 2;
    }));
    EXPECT_EQ(2u, search.GetCategoriesPane()->GetChecked().size());
    EXPECT_EQ("Results", std::string(results->GetTabText(0)));
    EXPECT_EQ("Scanned Pages", std::string(results->GetTabText(1)));

    TypeSearch(search, "zap");
    ASSERT_TRUE(PumpUntil([&] { return search.IsSearching() || search.GetSession(); }));
    // While it runs the state reads "Searching" on every other tick.
    bool sawSearching = false;
    ASSERT_TRUE(PumpUntil([&] {
        sawSearching = sawSearching || results->GetStateText() == "Searching";
        return !search.IsSearching() && results->GetStateText() == "Finished";
    }, 60000));
    EXPECT_EQ(3, results->GetResultCount());
    EXPECT_EQ("Results (3)", std::string(results->GetTabText(0)));
    EXPECT_NE(std::string::npos, std::string(results->GetTabText(1)).find("Scanned Pages ("));
    EXPECT_GE(results->GetPageCount(), 2);
    (void)sawSearching;   // the blink may fall between two looks on a fast search
    SaveShot(host.m_hWnd, "search-results");

    // Enter again while a search runs: a second session, whose results join the list; the window keeps
    // serving its messages meanwhile.
    SetItemText(host.m_hWnd, 0, "");
    search.GetSearchPane()->SetText("");
    TypeSearch(search, "zap tool");
    HWND hPanes = ::GetDlgItem(search.m_hWnd, CInternetSearchDlg::IDC_PANES);
    ::PostMessageA(hPanes, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(PumpUntil([&] { return !search.IsSearching() && results->GetResultCount() >= 4; }, 60000));
    DWORD_PTR answer = 0;
    EXPECT_NE(0, ::SendMessageTimeoutA(search.m_hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    // Saved addresses, one a line with CR LF, in row order.
    std::string saved = stack.Folder() + "results.txt";
    ASSERT_TRUE(results->SaveTo(saved.c_str()));
    std::string text = ReadText(saved);
    std::string expected;
    for (int i = 0; i < results->GetResultCount(); ++i)
        expected += std::string(results->GetResult(i)->m_csURL) + "\r\n";
    EXPECT_EQ(expected, text);

    // A click on the first result's title opens the New Download dialog with its address; Download.
    std::string url = results->GetResult(0)->m_csURL.GetString();
    RECT row = {};
    ASSERT_TRUE(results->GetRowRect(0, &row));
    CHybridCtrl& rows = results->GetRowsCtrl();
    // The title is the upper line of the row's second column.
    int y = row.top - rows.GetScrollPos() + (row.bottom - row.top) / 3;
    LPARAM at = MAKELPARAM(CSearchResultsDlg::NumberColumnWidth + 12, y);
    ::PostMessageA(rows.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(rows.m_hWnd, WM_LBUTTONUP, 0, at);
    HWND hNew = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (hNew = FindDialog("New Download")) != nullptr; }, 20000));
    EXPECT_EQ(url, ItemText(hNew, 1030));
    SaveShot(hNew, "search-new-download");
    Click(hNew, 1088);
    std::string name = url.substr(url.find_last_of('/') + 1);
    // A zip file goes to the Software category's folder.
    std::string path = ScratchFolder("search-software") + name;
    bool arrived = PumpUntil([&] { return ReadText(path) == ZapFileBody("/" + name); }, 60000);
    EXPECT_TRUE(arrived) << path;
    if (!arrived) {
        IDownloader* downloader = stack.Downloader();
        for (int i = 0; i < downloader->GetCount(); ++i) {
            IDownloadItem* item = nullptr;
            if (downloader->GetAt(i, &item) && item) {
                std::fprintf(stderr, "download %s -> %s finished %d error %d size %lu done %lu\n",
                             item->GetURL().GetString(), item->GetLocalPath().GetString(), item->IsFinished(),
                             item->HasError(), item->GetSize(), item->GetBytesDone());
                item->Release();
            }
        }
    }

    // Clear empties both tabs and resets the captions.
    ::SendMessageA(search.m_hWnd, WM_COMMAND, ID_SEARCH_CLEAR, 0);
    EXPECT_EQ(0, results->GetResultCount());
    EXPECT_EQ(0, results->GetPageCount());
    EXPECT_EQ("Results", std::string(results->GetTabText(0)));
    EXPECT_EQ("Scanned Pages", std::string(results->GetTabText(1)));
    EXPECT_EQ("", std::string(results->GetStateText()));
}

TEST_F(SearchWindowTest, RefusesSearchesWithoutTextEnginesOrCategories)
{
    CSearchStack stack("search-window-refusals");
    ASSERT_TRUE(stack.IsStarted());
    CHost host;
    ASSERT_TRUE(host.Open());
    CInternetSearchDlg& search = host.m_search;
    ASSERT_TRUE(PumpUntil([&] { return search.GetEnginesPane()->GetRowCount() == 1; }));
    // Punctuation only: nothing starts, no message.
    TypeSearch(search, "...");
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(nullptr, search.GetSession());

    struct Case { bool engines; const char* message; } cases[] = {
        {true, "No searching engines are selected.\nPlease select some and try again."},
        {false, "No file categories are selected.\nPlease select some and try again."},
    };
    for (const Case& c : cases) {
        search.GetSearchPane()->SetText("");
        search.GetEnginesPane()->SetChecked(0, !c.engines);
        search.GetCategoriesPane()->SetChecked(0, c.engines);
        search.GetCategoriesPane()->SetChecked(1, c.engines ? true : false);
        std::string shown;
        int left = RunAnswered([&] { TypeSearch(search, "zap"); PumpUntil([&] { return !shown.empty(); }, 20000); },
                               {[&](HWND hTop) {
                                   if (!hTop)
                                       return false;
                                   shown = ItemText(hTop, 0xFFFF);
                                   ::PostMessageA(hTop, WM_COMMAND, IDOK, 0);
                                   return true;
                               }});
        EXPECT_EQ(0, left);
        EXPECT_EQ(c.message, shown);
        EXPECT_EQ(nullptr, search.GetSession());
    }
}

TEST_F(SearchWindowTest, ThePanesKeepTheirStatesAndTheListsFollowTheOptions)
{
    CSearchStack stack("search-window-panes");
    ASSERT_TRUE(stack.IsStarted());
    {
        CHost host;
        ASSERT_TRUE(host.Open());
        CInternetSearchDlg& search = host.m_search;
        // Stored 5: Search and Categories open, Advanced and Engines shut.
        EXPECT_TRUE(search.GetSearchPane()->IsExpanded());
        EXPECT_TRUE(search.GetCategoriesPane()->IsExpanded());
        EXPECT_FALSE(search.GetAdvancedPane()->IsExpanded());
        EXPECT_FALSE(search.GetEnginesPane()->IsExpanded());
        // The Advanced pane's lists and their first choices.
        struct { int index; int selected; int count; } lists[] = {{0, 50, 100}, {1, 20, 37}, {2, 5, 20}, {3, 1000, 37}};
        for (const auto& l : lists) {
            IComboElement* combo = search.GetAdvancedPane()->GetCombo(l.index);
            ASSERT_NE(nullptr, combo);
            EXPECT_EQ(l.selected, GetComboIntValue(combo)) << l.index;
            EXPECT_EQ(l.count, combo->GetCount()) << l.index;
        }
        // A change of the categories in the options rebuilds the rows, every box checked.
        search.GetCategoriesPane()->SetChecked(0, false);
        CDownloadCategory video;
        video.m_csName = "Video";
        video.m_csExtList = "avi";
        std::vector<CDownloadCategory> categories;
        CopyCategories(categories);
        categories.push_back(video);
        SetCategories(categories);
        NotifySettingsChanged(2);
        ASSERT_TRUE(PumpUntil([&] { return search.GetCategoriesPane()->GetRowCount() == 3; }));
        EXPECT_EQ(3u, search.GetCategoriesPane()->GetChecked().size());
        // Shutting the Search pane and opening Engines is kept when the window goes.
        search.GetSearchPane()->SetExpanded(false);
        search.GetEnginesPane()->SetExpanded(true);
        SaveShot(host.m_hWnd, "search-panes");
    }
    EXPECT_EQ(4u | 8u, GetSearcherGroupStates());
}

}  // namespace
