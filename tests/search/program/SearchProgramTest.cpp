// The search page as a user meets it in the real program: its command shows the page, a text typed into
// the search pane and Enter search the fixture's finder through the HTTP proxy of the settings, the pages
// scanned are listed, a click on a result opens the New Download dialog and the file arrives
// byte-identical in its category's folder.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SearchCrawlSupport.h"
#include "ZapSites.h"
#include "core/DownloadCategory.h"
#include "core/ProxyInfo.h"
#include "core/RegistryRoot.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "search/SearchEngineInfo.h"
#include "support/WaitUntil.h"
#include "ui/ProgramProcess.h"
#include "ui/RemoteControls.h"

using namespace tw_test;

namespace {

const DWORD kLimitMs = 60000;
const char kRoot[] = "Software\\Orvane\\Tarnwick";

enum {
    CmdSearchPage = 32945, CmdSearchClear = 32952, IdPanes = 121, IdRows = 123, IdTabs = 127, IdPages = 1133,
    IdUrl = 1030, IdDownload = 1088, NumberColumnWidth = 40
};

void Click(HWND hWnd, int x, int y)
{
    LPARAM at = MAKELPARAM(x, y);
    ::PostMessageA(hWnd, WM_MOUSEMOVE, 0, at);
    ::PostMessageA(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hWnd, WM_LBUTTONUP, 0, at);
}

void Type(HWND hWnd, const char* text)
{
    for (const char* p = text; *p; ++p) {
        UINT key = *p == ' ' ? VK_SPACE : static_cast<UINT>(::VkKeyScanA(*p) & 0xFF);
        ::PostMessageA(hWnd, WM_KEYDOWN, key, 1);
        ::PostMessageA(hWnd, WM_CHAR, static_cast<unsigned char>(*p), 1);
        ::PostMessageA(hWnd, WM_KEYUP, key, 0xC0000001);
    }
}

bool Requested(const std::string& host, const std::string& pathAndQuery)
{
    const std::string line = host + " " + SiteKey(pathAndQuery);
    std::vector<std::string> seen = ProxyRequests();
    return std::find(seen.begin(), seen.end(), line) != seen.end();
}

class SearchProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_exe = PrepareProgram(TW_PROGRAM_BUILD_DIR, &s_downloads);
        s_software = tw_test::Env("TW_TEST_WORK_WIN") + "\\Software";
        ::CreateDirectoryA(s_software.c_str(), nullptr);
        SetDWord(kRoot, "iActiveMainPage", 0);
        // The settings a user would have made in the options: the fixture proxy, one search engine, a
        // category for zip files, written by the settings store itself.
        SetRegistryRoot(kRoot);
        LoadSettings();
        CHTTPProxyInfo proxy;
        proxy.Set(TRUE, "127.0.0.1", static_cast<int>(std::stoul(tw_test::Env("TW_SEARCH_PORT"))));
        SetHTTP_ProxyInfo(proxy);
        CDownloadCategory software;
        software.m_csName = "Software";
        software.m_csExtList = "zip exe";
        software.m_csFolder = (s_software + "\\").c_str();
        SetCategories({software});
        SaveSettings();
        RemoveAllSearchEngines();
        CSearchEngineInfo* engine = new CSearchEngineInfo("Fixture finder", kZapFinderFormat);
        AddSearchEngine(engine);
        engine->Release();
        SaveSearchEngines();
        RemoveAllSearchEngines();
        WriteZapSites();
    }
    static std::string s_exe, s_downloads, s_software;
};

std::string SearchProgramTest::s_exe, SearchProgramTest::s_downloads, SearchProgramTest::s_software;

TEST_F(SearchProgramTest, SearchesThroughTheProxyAndDownloadsAResult)
{
    ProgramProcess app;
    ASSERT_TRUE(StartProcess(app, s_exe, ""));
    const DWORD pid = app.pi.dwProcessId;
    HWND hFrame = WaitForMainFrame(pid, kLimitMs);
    ASSERT_NE(nullptr, hFrame);

    // The page's command from the menu shows the search window.
    ::PostMessageA(hFrame, WM_COMMAND, CmdSearchPage, 0);
    HWND hPages = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        hPages = FindChild(hFrame, "SysListView32", IdPages);
        return hPages && ::IsWindowVisible(::GetParent(hPages));
    }, kLimitMs));
    HWND hResults = ::GetParent(hPages);
    HWND hSearch = ::GetParent(hResults);
    HWND hPanes = ::GetDlgItem(hSearch, IdPanes);
    HWND hRows = ::GetDlgItem(hResults, IdRows);
    ASSERT_NE(nullptr, hPanes);
    ASSERT_NE(nullptr, hRows);
    ASSERT_TRUE(WaitUntil([&] { return NothingLeftToPaint(hFrame); }, kLimitMs));
    SaveScreenshot(TW_UI_SHOT_DIR, "program-search-page");

    // A click into the text of the Search pane, "zap" typed and Enter: the finder's result page is asked
    // for through the proxy, then the pages it links.
    Click(hPanes, 24, 43);
    Type(hPanes, "zap");
    ::PostMessageA(hPanes, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(WaitUntil([] { return Requested("www.finder.example", "/find?q=zap"); }, kLimitMs));
    EXPECT_TRUE(WaitUntil([] { return Requested("www.zap.example", "/index.html"); }, kLimitMs));
    // Both result pages end up in the Scanned Pages list.
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageA(hPages, LVM_GETITEMCOUNT, 0, 0) >= 2; }, kLimitMs));
    ASSERT_TRUE(WaitUntil([&] { return NothingLeftToPaint(hFrame); }, kLimitMs));
    SaveScreenshot(TW_UI_SHOT_DIR, "program-search-results");

    // Enter again while the results are there: a second search of the same text, whose pages join the
    // list; the window keeps answering.
    ::PostMessageA(hPanes, WM_KEYDOWN, VK_RETURN, 1);
    DWORD_PTR answer = 0;
    EXPECT_NE(0, ::SendMessageTimeoutA(hSearch, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageA(hPages, LVM_GETITEMCOUNT, 0, 0) >= 4; }, kLimitMs));

    // A click on the first result's title: the New Download dialog with its address; Download, and the
    // zip file arrives in the Software folder.
    Click(hRows, NumberColumnWidth + 8, 15);
    HWND hNew = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (hNew = FindProgramDialog(pid, "New Download")) != nullptr; }, kLimitMs));
    std::string url;
    EXPECT_TRUE(WaitUntil([&] { return !(url = ControlText(::GetDlgItem(hNew, IdUrl))).empty(); }, kLimitMs));
    const std::string name = url.substr(url.find_last_of('/') + 1);
    ASSERT_NE(std::string::npos, url.find(".zip")) << url;
    SaveScreenshot(TW_UI_SHOT_DIR, "program-search-new-download", hNew);
    ::PostMessageA(::GetDlgItem(hNew, IdDownload), BM_CLICK, 0, 0);
    const std::string path = s_software + "\\" + name;
    EXPECT_TRUE(WaitUntil([&] { return ReadFileText(path) == ZapFileBody("/" + name); }, kLimitMs)) << path;

    // The Scanned Pages tab shows the list of the pages read, the finder's result page among them.
    HWND hTabs = ::GetDlgItem(hResults, IdTabs);
    ASSERT_NE(nullptr, hTabs);
    RECT tabs = {};
    ::GetClientRect(hTabs, &tabs);
    Click(hTabs, 120, tabs.bottom / 2);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(hPages) && !::IsWindowVisible(hRows); }, kLimitMs));
    bool finder = false;
    for (int i = 0; i < static_cast<int>(SendBounded(hPages, LVM_GETITEMCOUNT, 0, 0)); ++i)
        finder = finder || ListCell(hPages, i, 0) == "http://www.finder.example/find?q=zap";
    EXPECT_TRUE(finder);
    ASSERT_TRUE(WaitUntil([&] { return NothingLeftToPaint(hFrame); }, kLimitMs));
    SaveScreenshot(TW_UI_SHOT_DIR, "program-search-scanned-pages");

    // Clear empties the Scanned Pages list.
    ::PostMessageA(hFrame, WM_COMMAND, CmdSearchClear, 0);
    EXPECT_TRUE(WaitUntil([&] { return ::SendMessageA(hPages, LVM_GETITEMCOUNT, 0, 0) == 0; }, kLimitMs));
    EXPECT_TRUE(CloseProgram(hFrame, kLimitMs));
}

}  // namespace
