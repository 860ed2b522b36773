// The property sheet and the main sheet in windows of the test process: a page being left may refuse,
// tab clicks switch pages, the main sheet starts on the stored page (0 for an index it lacks), every page
// window exists from the start, each page brings its menu bar to the main frame, and commands reach the
// active page first; the view's help command goes through the shell seam.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "UikitTestSupport.h"
#include "classlib/CmdUI.h"
#include "classlib/WinApp.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/LogPP.h"
#include "ui/MainPS.h"
#include "ui/MainView.h"
#include "ui/OVFrameWnd.h"
#include "ui/ShellOpen.h"

using namespace uikit_test;

namespace {

CWinApp g_app("UiMainViewTest");

class CTestPage : public CPropertyPage
{
public:
    explicit CTestPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}
    BOOL OnKillActive() override { return !m_bRefuseLeave; }
    BOOL OnSetActive() override
    {
        ++m_nShown;
        return !m_bRefuseShow;
    }
    bool m_bRefuseLeave = false;
    bool m_bRefuseShow = false;
    int m_nShown = 0;
};

// Clicks a tab of the sheet as a user would.
void ClickTab(HWND hTab, int index)
{
    RECT rc = {};
    TabCtrl_GetItemRect(hTab, index, &rc);
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::PostMessageA(hTab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(hTab, WM_LBUTTONUP, 0, at);
}

TEST(PropertySheetWindow, APageMayRefuseToBeLeftOrShownAndTabClicksSwitchPages)
{
    CHostWnd host;
    ASSERT_TRUE(host.Create("Sheet", 500, 300));
    CTestPage a(IDD_PAGE_DOWNLOADS), b(IDD_PAGE_FTP), c(IDD_PAGE_SEARCH);
    CPropertySheet sheet("Sheet", &host, 1);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    ASSERT_TRUE(sheet.Create(&host));
    sheet.MoveWindow(0, 0, 500, 300);
    PumpPending();
    // Page windows are made when first shown.
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(nullptr, a.m_hWnd);
    ASSERT_NE(nullptr, b.m_hWnd);
    EXPECT_TRUE(b.IsWindowVisible());
    char text[64] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    TabCtrl_GetItem(sheet.GetTabControl(), 1, &item);
    EXPECT_STREQ("FTP Browser", text);

    b.m_bRefuseLeave = true;
    EXPECT_FALSE(sheet.SetActivePage(2));
    ClickTab(sheet.GetTabControl(), 2);
    PumpPending();
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(1, TabCtrl_GetCurSel(sheet.GetTabControl()));
    EXPECT_EQ(nullptr, c.m_hWnd);

    b.m_bRefuseLeave = false;
    c.m_bRefuseShow = true;
    EXPECT_FALSE(sheet.SetActivePage(&c));
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(1, TabCtrl_GetCurSel(sheet.GetTabControl()));

    c.m_bRefuseShow = false;
    ClickTab(sheet.GetTabControl(), 2);
    ASSERT_TRUE(PumpUntil([&] { return sheet.GetActiveIndex() == 2; }));
    EXPECT_TRUE(c.IsWindowVisible());
    EXPECT_FALSE(b.IsWindowVisible());
    EXPECT_FALSE(sheet.SetActivePage(3));
    EXPECT_FALSE(sheet.SetActivePage(-1));
    // Pages fill the tab control's display area.
    RECT rcPage, rcTab;
    c.GetWindowRect(&rcPage);
    ::GetWindowRect(sheet.GetTabControl(), &rcTab);
    EXPECT_GT(rcPage.top, rcTab.top);
    EXPECT_LT(rcPage.right - rcPage.left, rcTab.right - rcTab.left);
    EXPECT_GT(rcPage.right - rcPage.left, 400);
    sheet.DestroyWindow();
    host.DestroyWindow();
}

class MainSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new COVFrameWnd;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDM_PAGE_DOWNLOADS, WS_OVERLAPPEDWINDOW));
        m_pFrame->ShowWindow(SW_SHOW);
        g_app.m_pMainWnd = m_pFrame;
        m_savedPage = GetActiveMainPage();
    }
    void TearDown() override
    {
        delete m_pSheet;
        g_app.m_pMainWnd = nullptr;
        if (m_pFrame)
            m_pFrame->DestroyWindow();   // deletes itself
        SetActiveMainPage(m_savedPage);
    }
    void StartSheet(int stored)
    {
        SetActiveMainPage(stored);
        m_pSheet = new CMainPS;
        ASSERT_TRUE(m_pSheet->Create(m_pFrame, WS_CHILD | WS_VISIBLE, 0));
        RECT rc;
        m_pFrame->GetClientRect(&rc);
        m_pSheet->MoveWindow(0, 0, rc.right, rc.bottom);
        PumpPending();
    }
    // Titles of the frame's menu bar, joined by "|".
    std::string MenuTitles()
    {
        HMENU hMenu = ::GetMenu(m_pFrame->m_hWnd);
        std::string titles;
        int n = hMenu ? ::GetMenuItemCount(hMenu) : 0;
        for (int i = 0; i < n - 1; ++i) {   // the last item is the web address
            char buf[64] = "";
            ::GetMenuStringA(hMenu, i, buf, sizeof buf, MF_BYPOSITION);
            titles += std::string(i ? "|" : "") + buf;
        }
        return titles;
    }

    COVFrameWnd* m_pFrame = nullptr;
    CMainPS* m_pSheet = nullptr;
    int m_savedPage = 0;
};

TEST_F(MainSheetTest, AnIndexTheSheetLacksGivesTheDownloadsPage)
{
    for (int stored : {7, -1}) {
        StartSheet(stored);
        EXPECT_EQ(0, m_pSheet->GetActiveIndex()) << stored;
        EXPECT_EQ(0, GetActiveMainPage()) << stored;
        for (int i = 0; i < CMainPS::PageCount; ++i)
            EXPECT_NE(nullptr, m_pSheet->GetPage(i)->m_hWnd) << i;
        delete m_pSheet;
        m_pSheet = nullptr;
    }
}

TEST_F(MainSheetTest, EachPageBringsItsMenuBarAndIsStored)
{
    StartSheet(4);
    EXPECT_EQ(4, m_pSheet->GetActiveIndex());
    EXPECT_EQ("&File|&View|&Log|&Options|&Help", MenuTitles());
    struct Case { int page; UINT menu; } cases[] = {
        {0, IDM_PAGE_DOWNLOADS}, {1, IDM_PAGE_FTP}, {2, IDM_PAGE_SEARCH}, {3, IDM_PAGE_SCHEDULER}, {4, IDM_PAGE_LOG}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.menu, m_pSheet->GetMainPage(c.page)->GetMenuID());
        ClickTab(m_pSheet->GetTabControl(), c.page);
        ASSERT_TRUE(PumpUntil([&] { return m_pSheet->GetActiveIndex() == c.page && GetActiveMainPage() == c.page; }))
            << c.page;
        PumpPending();
        static const char* const kMenuBars[] = {
            "&File|&View|&Downloads|&Options|&Help", "&File|&Browser|&View|&Options|&Help",
            "&File|&View|&Search|&Options|&Help", "&File|&View|&Scheduler|&Options|&Help",
            "&File|&View|&Log|&Options|&Help"};
        std::string expected = kMenuBars[c.page];
        EXPECT_EQ(expected, MenuTitles()) << c.page;
        SaveWindowShot(m_pFrame->m_hWnd, "main-sheet-page-" + std::to_string(c.page));
    }
    EXPECT_TRUE(m_pSheet->ActivatePage(m_pSheet->GetPage(CMainPS::PageLog)));
    EXPECT_EQ(4, GetActiveMainPage());
    // A page without a menu bar (menu 0) leaves the frame without one.
    m_pFrame->SetMenuBar(0);
    EXPECT_EQ(nullptr, ::GetMenu(m_pFrame->m_hWnd));
    m_pFrame->SetMenuBar(IDM_PAGE_LOG);
    EXPECT_EQ("&File|&View|&Log|&Options|&Help", MenuTitles());
}

TEST_F(MainSheetTest, TheLogPageTakesPostedEntriesAndItsCommandsFollowTheList)
{
    StartSheet(4);
    CLogPP* pLog = m_pSheet->GetLogPage();
    ASSERT_NE(nullptr, pLog->m_hWnd);
    CLogListCtrl& list = pLog->GetList();
    // An entry message without a text is ignored.
    ::PostMessageA(pLog->m_hWnd, CLogPP::MsgLogEntry, 0, LogTypeSent);
    const char* text = "GET /file HTTP/1.0\r\nHost: 127.0.0.1";
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    ::PostMessageA(pLog->m_hWnd, CLogPP::MsgLogEntry, reinterpret_cast<WPARAM>(copy), LogTypeSent);
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 2; }));
    EXPECT_EQ("1", std::string(list.GetItemText(0, 0)));
    EXPECT_EQ("Sent", std::string(list.GetItemText(0, 1)));

    // Clear is enabled while there are rows, and clears them.
    struct CRecordingCmdUI : CCmdUI
    {
        int enabled = -1, checked = -1;
        void Enable(BOOL b) override { enabled = b ? 1 : 0; }
        void SetCheck(int n) override { checked = n; }
    } state;
    state.m_nID = ID_LOG_CLEAR;
    EXPECT_TRUE(pLog->OnCmdMsg(ID_LOG_CLEAR, CN_UPDATE_COMMAND_UI, &state));
    EXPECT_EQ(1, state.enabled);
    EXPECT_TRUE(pLog->OnCmdMsg(ID_LOG_CLEAR, CN_COMMAND, nullptr));
    EXPECT_EQ(0, list.GetItemCount());
    EXPECT_TRUE(pLog->OnCmdMsg(ID_LOG_CLEAR, CN_UPDATE_COMMAND_UI, &state));
    EXPECT_EQ(0, state.enabled);

    BOOL wasOn = GetLogAutoScroll();
    state.m_nID = ID_LOG_AUTOSCROLL;
    EXPECT_TRUE(pLog->OnCmdMsg(ID_LOG_AUTOSCROLL, CN_COMMAND, nullptr));
    EXPECT_TRUE(pLog->OnCmdMsg(ID_LOG_AUTOSCROLL, CN_UPDATE_COMMAND_UI, &state));
    EXPECT_EQ(wasOn ? 0 : 1, state.checked);
    SetLogAutoScroll(wasOn);

    // The tool tips of the page's tool bar are the frame's: the second line of the command's string.
    NMTTDISPINFOA tip = {};
    tip.hdr.hwndFrom = nullptr;
    tip.hdr.idFrom = ID_LOG_SAVE;
    tip.hdr.code = TTN_GETDISPINFOA;
    ::SendMessageA(pLog->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ("Save Log", tip.lpszText ? tip.lpszText : "");

    // A file that cannot be created is reported and nothing is written.
    std::string bad = tw_test::Env("TW_TEST_WORK_WIN") + "\\missing folder\\log.txt";
    std::string shown;
    bool answered = AnswerModal([](HWND h) { return tw_test::WindowClass(h) == "#32770"; },
                                [&](HWND h) {
                                    shown = tw_test::MessageBoxText(h);
                                    ::PostMessageA(h, WM_COMMAND, IDOK, 0);
                                },
                                [&] { EXPECT_FALSE(pLog->SaveLog(bad.c_str())); });
    EXPECT_TRUE(answered);
    EXPECT_EQ("File " + bad + " could not be created.", shown);
}

}  // namespace

namespace {

TEST(MainViewAutoSave, IsDueOnceMoreThanTheSetMinutesHavePassedAcrossTheTickWrap)
{
    const DWORD kQuarter = 15 * 60000;
    struct Case { DWORD now, last, minutes; BOOL due; } cases[] = {
        {10000, 0, 0, TRUE},                                 // 0 minutes: every tick
        {0, 0, 0, FALSE},
        {kQuarter, 0, 15, FALSE},
        {kQuarter + 1, 0, 15, TRUE},
        {0xFFFFFF00u + kQuarter, 0xFFFFFF00u, 15, FALSE},    // wraps past 0, exactly 15 minutes
        {0xFFFFFF00u + kQuarter + 1, 0xFFFFFF00u, 15, TRUE},
        {0x00001000u, 0xFFFFF000u, 0, TRUE},                 // 8 seconds across the wrap
        {0x00001000u, 0xFFFFF000u, 1, FALSE},
        {0xFFFFFFFFu, 0, 0xFFFFFFFFu, FALSE},                // an absurd setting never overflows into "due"
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.due, CMainView::IsAutoSaveDue(c.now, c.last, c.minutes)) << c.now << " " << c.last << " " << c.minutes;
}

}  // namespace

namespace {

struct ShellOpenRecord
{
    int calls = 0;
    std::string file;
    int show = 0;
};
ShellOpenRecord g_opened;

BOOL RecordShellOpen(HWND, const char* lpszFile, int nShowCmd)
{
    ++g_opened.calls;
    g_opened.file = lpszFile ? lpszFile : "";
    g_opened.show = nShowCmd;
    return TRUE;
}

TEST(MainViewCommands, HelpOpensTheHelpFileOfTheProgramFolderMaximised)
{
    PFN_SHELLOPEN previous = SetShellOpenHandler(RecordShellOpen);
    CMainView* pView = new CMainView;
    EXPECT_EQ(pView, GetMainView());
    EXPECT_NE(nullptr, pView->GetDownloadsPage());
    EXPECT_TRUE(pView->OnCmdMsg(ID_HELP_CONTENTS, CN_COMMAND, nullptr));
    SetShellOpenHandler(previous);
    delete pView;
    EXPECT_EQ(nullptr, GetMainView());
    ASSERT_EQ(1, g_opened.calls);
    char module[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string folder(module);
    folder = folder.substr(0, folder.find_last_of('\\'));
    EXPECT_EQ(folder + "\\TWHelp.chm", g_opened.file);
    EXPECT_EQ(SW_SHOWMAXIMIZED, g_opened.show);
}

}  // namespace
