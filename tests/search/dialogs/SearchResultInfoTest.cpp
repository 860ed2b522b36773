// The Properties popup of a search result: one window for every result shown, at the place where the last
// one was closed; it keeps what it shows when the results window frees its records; the URL opens the New
// Download dialog with it and the referrer opens in the web browser only when it is an http or https page.
#include <gtest/gtest.h>

#include <memory>

#include "OptionsTestSupport.h"
#include "PromptTestSupport.h"
#include "SearchDialogsTestSupport.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "search/SearchParams.h"
#include "search/SearchResultInfoDlg.h"
#include "ui/NewDownloadDlg.h"
#include "ui/ShellOpen.h"
#include "uikit/IHybridItem.h"

using namespace searchdlg_test;

namespace {

// The tests share the one popup: ShowSearchResultInfo opens or refills it, and the helpers find
// its items by id. A click leads either to the New Download dialog or to the shell, which is
// replaced here by a function that writes down what it was asked to open. That function is passed
// as a plain pointer and cannot capture anything, so its record is a global that SetUp empties.
std::vector<std::string> g_opened;

BOOL RecordShellOpen(HWND, const char* lpszFile, int)
{
    // A null name is stored as an empty string, because a std::string cannot be made from null.
    g_opened.push_back(lpszFile ? lpszFile : "");
    return TRUE;
}

// The test is the sole owner of the record and can free it while the popup still shows it.
std::unique_ptr<CSearchResult> MakeResult(const char* title, const char* url, const char* referrer)
{
    std::unique_ptr<CSearchResult> result(new CSearchResult);
    result->m_csTitle = title;
    result->m_csURL = url;
    result->m_csReferrer = referrer;
    return result;
}

// The instance is asked afresh on every call, because the popup can be closed and made again
// during a test. Null means that there is none.
HWND Popup()
{
    CSearchResultInfoDlg* pDlg = CSearchResultInfoDlg::GetInstance();
    return pDlg ? pDlg->m_hWnd : nullptr;
}

std::string Shown(int id)
{
    IHybridItem* pItem = FindItem(::GetDlgItem(Popup(), IDC_SEARCHRESULTINFO_CTRL), id);
    std::string text = ItemText(pItem);
    if (pItem)
        pItem->Release();
    // The text is already a copy, so it stays valid after the item's reference is released.
    return text;
}

void ClickShown(int id)
{
    HWND hCtrl = ::GetDlgItem(Popup(), IDC_SEARCHRESULTINFO_CTRL);
    IHybridItem* pItem = FindItem(hCtrl, id);
    // A failed ASSERT leaves this helper but not the calling test, and it needs a function that
    // returns void.
    ASSERT_NE(nullptr, pItem);
    ClickItem(hCtrl, pItem);
    pItem->Release();
}

class SearchResultInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_opened.clear();
        // Set before any popup exists, so no click in a test can start a real program or browser.
        m_previous = SetShellOpenHandler(&RecordShellOpen);
    }
    void TearDown() override
    {
        if (HWND hPopup = Popup())
            ::DestroyWindow(hPopup);
        for (HWND h : TopLevelNewDownload())
            ::DestroyWindow(h);
        // Messages left over from the destroyed windows are handled while the recorder is still in
        // place; the earlier handler comes back after that.
        options_test::PumpPending();
        SetShellOpenHandler(m_previous);
    }
    static std::vector<HWND> TopLevelNewDownload()
    {
        // The handles are collected first and destroyed by the caller later, because each search
        // goes on from the window found before, which must still exist.
        std::vector<HWND> found;
        HWND h = nullptr;
        // Only this process's: other tests beside this one open New Download dialogs of their own.
        while ((h = ::FindWindowExA(nullptr, h, "#32770", "New Download")) != nullptr) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            if (pid == ::GetCurrentProcessId())
                found.push_back(h);
        }
        return found;
    }

    options_test::COptionsFixture m_fixture;
    PFN_SHELLOPEN m_previous = nullptr;
};

}  // namespace

TEST_F(SearchResultInfoTest, OneWindowShowsTheLastResultAtTheStoredPlace)
{
    // A known starting place, so that the position checks do not depend on where an earlier popup
    // was closed.
    SetSearchResultInfoPos(POINT{140, 120});
    auto first = MakeResult("setup.zip", "http://files.example/pub/setup.zip", "http://files.example/pub/");
    ShowSearchResultInfo(first.get());
    HWND hPopup = Popup();
    ASSERT_NE(nullptr, hPopup);
    // With no owner, the popup is not hidden or destroyed along with another window.
    EXPECT_EQ(nullptr, ::GetWindow(hPopup, GW_OWNER));
    RECT rc;
    ::GetWindowRect(hPopup, &rc);
    EXPECT_EQ(140, rc.left);
    EXPECT_EQ(120, rc.top);
    EXPECT_EQ("setup.zip Properties", prompt_test::Caption(hPopup));
    EXPECT_EQ("http://files.example/pub/setup.zip", Shown(CSearchResultInfoDlg::UrlItemId));
    EXPECT_EQ("http://files.example/pub/", Shown(CSearchResultInfoDlg::ReferrerItemId));
    // The popup is as tall as its content.
    RECT client;
    ::GetClientRect(hPopup, &client);
    CHybridCtrl& ctrl = CSearchResultInfoDlg::GetInstance()->GetCtrl();
    EXPECT_EQ(ctrl.GetContentHeight(), client.bottom);
    // Without this, a popup with no content and no height would pass the comparison above.
    EXPECT_GT(client.bottom, 0);

    auto second = MakeResult("Tools", "ftp://mirror.example/tools.tar.gz", "http://mirror.example/list.html");
    ShowSearchResultInfo(second.get());
    // The second result goes into the same window, which stays where it was. Its title, "Tools",
    // differs from the file name in its URL, so the caption is seen to come from the title.
    EXPECT_EQ(hPopup, Popup());
    RECT again;
    ::GetWindowRect(hPopup, &again);
    EXPECT_EQ(rc.left, again.left);
    EXPECT_EQ(rc.top, again.top);
    EXPECT_EQ("Tools Properties", prompt_test::Caption(hPopup));
    EXPECT_EQ("ftp://mirror.example/tools.tar.gz", Shown(CSearchResultInfoDlg::UrlItemId));
    options_test::Shot(hPopup, "search-result-info");

    // Moved by the user and closed: the next popup opens there.
    ::SetWindowPos(hPopup, nullptr, 200, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::SendMessageA(hPopup, WM_CLOSE, 0, 0);
    // The position is read after the popup has gone, since closing is what stores it. The move
    // passed 0 for both sizes, which SWP_NOSIZE makes the system ignore.
    EXPECT_TRUE(options_test::PumpUntil([] { return Popup() == nullptr; }));
    EXPECT_EQ(200, GetSearchResultInfoPos().x);
    EXPECT_EQ(210, GetSearchResultInfoPos().y);
    ShowSearchResultInfo(first.get());
    ASSERT_NE(nullptr, Popup());
    ::GetWindowRect(Popup(), &rc);
    EXPECT_EQ(200, rc.left);
    EXPECT_EQ(210, rc.top);
}

TEST_F(SearchResultInfoTest, TheUrlOpensTheNewDownloadDialogAfterTheRecordIsFreed)
{
    auto result = MakeResult("movie.avi", "http://video.example/movie.avi", "http://video.example/");
    ShowSearchResultInfo(result.get());
    // The click below works only if the popup holds its own copies of the texts; a kept pointer to
    // the record would now point at freed memory.
    result.reset();   // the results window's Clear
    ClickShown(CSearchResultInfoDlg::UrlItemId);
    EXPECT_TRUE(options_test::PumpUntil([] { return IsNewDownloadDialogOpen() != FALSE; }));
    std::vector<HWND> shown = TopLevelNewDownload();
    // The next line takes the first element, so any other count must end the test here.
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("http://video.example/movie.avi", prompt_test::ItemText(shown[0], IDC_NEWDL_URL));
    EXPECT_TRUE(g_opened.empty());
}

// The popup stays open across the cases, so each one also refills it, and a referrer left from the
// case before would show up as a wrong result.
TEST_F(SearchResultInfoTest, OnlyAWebReferrerIsOpened)
{
    struct Case
    {
        const char* referrer;
        bool opened;
    };
    // The upper-case scheme shows that letter case is ignored when deciding, while the address is
    // passed on as written. The last case shows that an empty referrer still has an item to click,
    // with no effect.
    const Case cases[] = {{"http://pages.example/list.html", true},
                          {"HTTPS://pages.example/secure.html", true},
                          {"file:///C:/windows/system32/calc.exe", false},
                          {"javascript:alert(1)", false},
                          {"C:\\autoexec.bat", false},
                          {"", false}};
    for (const Case& c : cases) {
        // Cleared for each case, or an address opened earlier would count against the cases that
        // must open nothing.
        g_opened.clear();
        auto result = MakeResult("file.zip", "http://pages.example/file.zip", c.referrer);
        ShowSearchResultInfo(result.get());
        ClickShown(CSearchResultInfoDlg::ReferrerItemId);
        if (c.opened)
            EXPECT_EQ(std::vector<std::string>{c.referrer}, g_opened) << c.referrer;
        else
            EXPECT_TRUE(g_opened.empty()) << c.referrer;
    }
    // A click on a referrer, web page or not, does not start a download as the URL does.
    EXPECT_FALSE(IsNewDownloadDialogOpen());
}
