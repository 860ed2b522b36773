/*
 * Builds the main window, starts the engines and keeps the status bar current until the program
 * closes. OnCreate makes the bars, tray icon and timer before StartEngines, which serves messages
 * while it waits for the download list, so handlers can run when some engine pointers are still
 * null. Closing passes through OnClose twice: the first pass asks the registry to shut down, then
 * MsgServicesStopped posts WM_CLOSE again and the second pass saves the layout and lets the window
 * go.
 */
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include "classlib/MessageBox.h"
#include "classlib/WinApp.h"
#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/WindowUtils.h"
#include "engine/IDialUpEngine.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "scheduler/ISchedulerEngine.h"
#include "scheduler/SchedulerIds.h"
#include "ui/DialUpDlg.h"
#include "ui/EnterFileNameDlg.h"
#include "ui/MainFrame.h"
#include "ui/MainView.h"
#include "ui/OptionsDlg.h"
#include "ui/TimedPromptDlg.h"
#include "ui/TrayIcon.h"
#include "ui/UiMessages.h"

namespace {

// The order fixes the pane numbers: 0 is the stretch pane, 1 the dial-up state and 2 the download
// counts. CreateBars and OnSize address panes 1 and 2 by number, and SetIndicators is given the
// count 3, so a change here must be carried there.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_DIALUP, ID_INDICATOR_DOWNLOADS};

}  // namespace

CMainFrame::CMainFrame()
    : m_pMainView(nullptr), m_nBlink(0), m_pDownloader(nullptr), m_pDialer(nullptr), m_pRegistry(nullptr),
      m_pTray(nullptr), m_pBasket(nullptr)
{
}

CMainFrame::~CMainFrame()
{
    // OnClose has usually done both already. Repeating them does no harm, since each clears its
    // pointer.
    HideBasket();
    DestroyTrayIcon();
    // The last references to these two engines; their threads have ended by now.
    if (m_pDialer)
        m_pDialer->Release();
    if (m_pDownloader)
        m_pDownloader->Release();
}

int CMainFrame::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (COVFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // From here on the COM receiver accepts URLs.
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_pMainWnd = this;
    // Returning -1 makes the window creation fail. This happens before any engine has been
    // started, so there is nothing to shut down.
    if (!CreateBars())
        return -1;
    CreateTrayIcon();
    SetTimer(TimerStatus, StatusTimerPeriod);
    // The file prompts' Rename asks for the new name with the Enter File Name dialog.
    CTimedPromptDlg::SetEnterFileName(&AskForNewFileName);
    StartEngines();
    // Posted, so the Basket is made from the message loop after the frame's creation has finished.
    // The command is a toggle and shows the Basket because none exists yet.
    if (GetShowBasket())
        PostMessage(WM_COMMAND, ID_SHOW_BASKET, 0);
    BringWindowToTop();
    CWndPos::Restore(GetMainWndPos(), m_hWnd);
    RecalcLayout();
    return 0;
}

BOOL CMainFrame::CreateBars()
{
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 3))
        return FALSE;
    UINT id, style;
    int width;
    // The pane's own width is read first and passed back, so that only its border style changes.
    m_wndStatusBar.GetPaneInfo(1, id, style, width);
    m_wndStatusBar.SetPaneInfo(1, ID_INDICATOR_DIALUP, SBPS_NOBORDERS, width);

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_TOP,
                               AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME, TRUE))
        return FALSE;
    const COLORREF kMask = RGB(0xC0, 0xC0, 0xC0);
    struct { CImageList* list; UINT bitmap; } lists[] = {
        {&m_imlNormal, IDB_MAINTOOLBAR}, {&m_imlDisabled, IDB_MAINTOOLBAR_DISABLED}, {&m_imlHot, IDB_MAINTOOLBAR_HOT}};
    for (auto& l : lists) {
        CBitmap bmp;
        // Each bitmap is a strip of 42 x 42 images, and its light grey (192, 192, 192) becomes
        // transparent. A bitmap that cannot be loaded leaves its list without images but does not
        // stop the window from opening.
        if (bmp.LoadBitmap(l.bitmap) && l.list->Create(42, 42, ILC_COLOR24 | ILC_MASK, 7, 1))
            l.list->Add(bmp, kMask);
    }
    m_wndToolBar.SetImageLists(m_imlNormal, m_imlDisabled, m_imlHot);
    LoadBarState("BarState");
    CString title;
    title.LoadString(IDS_MAIN_BAR_TITLE);
    m_wndToolBar.SetWindowText(title);
    return TRUE;
}

void CMainFrame::WaitForDownloadList()
{
    // Serve this thread's messages (COM calls among them) while the downloader loads its list. A WM_QUIT
    // taken here is put back for the message loop.
    bool quit = false;
    WPARAM quitCode = 0;
    DWORD start = ::GetTickCount();
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms. When the limit passes, start-up goes on without the list.
    while (m_pDownloader && !m_pDownloader->HasList() && ::GetTickCount() - start < ListWaitLimitMs) {
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Only remembered here, and the wait continues. Posting it back at once would make
                // the next PeekMessageA fetch it again, over and over.
                quit = true;
                quitCode = msg.wParam;
                continue;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        } else {
            ::Sleep(1);
        }
    }
    if (quit)
        ::PostQuitMessage(static_cast<int>(quitCode));
}

void CMainFrame::OnClose()
{
    // A missing registry counts as stopped, so the window can still be closed when the engines
    // were never started.
    if (!m_pRegistry || !m_pRegistry->IsRunning()) {
        // Final close: every service has stopped.
        KillTimer(TimerStatus);
        SaveBarState("BarState");
        SetMainWndPos(m_hWnd);
        // The Basket comes back at the next start when it is shown now: bShowBasket stays as it is.
        HideBasket();
        DestroyTrayIcon();
        COVFrameWnd::OnClose();
        return;
    }
    // The question is asked only when the scheduler is on and has tasks; any answer but Yes leaves
    // everything running.
    if (GetSchedulerOn() && SchedulerHasTasks() &&
        AfxMessageBox(IDS_SCHEDULER_EXIT_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A Dial-Up dialog open on the dial-up engine's thread would keep that engine from stopping.
    CancelOpenDialUpDlg();
    // The base OnClose is not called on this pass: the window must live on to receive
    // MsgServicesStopped.
    m_pRegistry->Shutdown(m_hWnd);
}

bool CMainFrame::SchedulerHasTasks() const
{
    // GetService and QueryInterface each hand out a reference, and each is released separately. A
    // failed look-up counts as having no tasks, so it never holds up the exit.
    IEngine* pEngine = nullptr;
    if (!m_pRegistry || !m_pRegistry->GetService(SID_SchedulerEngine, &pEngine) || !pEngine)
        return false;
    ISchedulerEngine* pScheduler = nullptr;
    bool has = false;
    if (SUCCEEDED(pEngine->QueryInterface(IID_ISchedulerEngine, reinterpret_cast<void**>(&pScheduler))) && pScheduler) {
        has = pScheduler->HasTasks();
        pScheduler->Release();
    }
    pEngine->Release();
    return has;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    COVFrameWnd::OnGetMinMaxInfo(lpMMI);
    // Set after the base class has filled the structure, so these minimum sizes win.
    lpMMI->ptMinTrackSize.x = 600;
    lpMMI->ptMinTrackSize.y = 500;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    COVFrameWnd::OnSize(nType, cx, cy);
    // Sizing messages can arrive before CreateBars has made the panes. The widths are shares of
    // the client width, 10% and 50%: a width of 1000 gives 100 and 500. Multiplying first matters,
    // as 10 / 100 alone is 0 in integers.
    if (m_wndStatusBar.m_hWnd && m_wndStatusBar.GetCount() >= 3) {
        UINT id, style;
        int width;
        m_wndStatusBar.GetPaneInfo(1, id, style, width);
        m_wndStatusBar.SetPaneInfo(1, id, style, cx * 10 / 100);
        m_wndStatusBar.GetPaneInfo(2, id, style, width);
        m_wndStatusBar.SetPaneInfo(2, id, style, cx * 50 / 100);
    }
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimerStatus)
        UpdateStatusBar();
}

void CMainFrame::UpdateStatusBar()
{
    if (m_pDownloader) {
        CString format, text;
        format.LoadString(IDS_STATUS_COUNTS);
        // The arguments must keep the order of the string resource's placeholders: total, active,
        // finished, paused, failed. The finished text also serves as the tray icon's tip.
        text.Format(format, m_pDownloader->GetCount(), m_pDownloader->GetActiveCount(),
                    m_pDownloader->GetFinishedCount(), m_pDownloader->GetPausedCount(),
                    m_pDownloader->GetFailedCount());
        m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_DOWNLOADS), text);
        UpdateTrayIcon(text);
    }
    if (m_pMainView) {
        // The text blinks by parity: an odd count blanks it. While dialling or hanging up the
        // count grows by one per timer tick, so text and blank alternate every 700 ms. When idle
        // it is reset to 2, which keeps the text steady, and the next dialling starts at 3 with a
        // blank.
        ++m_nBlink;
        int state = m_pDialer ? m_pDialer->GetDialState() : 0;
        CString text;
        if (state == 1) {
            text.LoadString(IDS_DIALUP_DIALING);
        } else if (state == 2) {
            text.LoadString(IDS_DIALUP_HANGING_UP);
        } else {
            text.LoadString(ID_INDICATOR_DIALUP);
            m_nBlink = 2;
        }
        if (m_nBlink % 2)
            text.Empty();
        m_wndStatusBar.SetPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_DIALUP), text);
    }
}

RECT CMainFrame::GetToolBarButtonRect(UINT nCmdID) const
{
    RECT rc = {0, 0, 0, 0};
    // A missing bar gives index -1, like an unknown command, and the empty rectangle is returned
    // without conversion to screen coordinates.
    int index = m_wndToolBar.m_hWnd ? m_wndToolBar.CommandToIndex(nCmdID) : -1;
    if (index >= 0 && m_wndToolBar.GetItemRect(index, &rc))
        m_wndToolBar.ClientToScreen(&rc);
    return rc;
}

// The title is set later, in WindowProc, from the application's name alone, so the document's name
// never appears in it.
void CMainFrame::OnUpdateFrameTitle(BOOL) { PostMessage(MsgUpdateTitle); }

BOOL CMainFrame::OnCommandId(UINT nID)
{
    switch (nID) {
    case ID_TRAY_RESTORE:
        PostMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
        return TRUE;
    case ID_TRAY_EXIT:
        PostMessage(WM_CLOSE);
        return TRUE;
    case ID_SHOW_BASKET:
        ToggleBasket();
        return TRUE;
    case ID_BASKET_CLOSE:
        HideBasket();
        return TRUE;
    case ID_CONFIGURE_TRAFFIC_MODES:
        ShowOptionsDialog(OptionsPageTrafficModes);
        return TRUE;
    default:
        break;
    }
    // Maps a menu command back to its category, the reverse of FillCategoryFolderMenu: first id +
    // 2 is index 2 and needs at least three categories. An id past the current count is consumed
    // without effect.
    if (nID >= ID_CATEGORY_FOLDER_FIRST && nID <= ID_CATEGORY_FOLDER_LAST) {
        int index = static_cast<int>(nID - ID_CATEGORY_FOLDER_FIRST);
        if (index < GetCategoryCount()) {
            CDownloadCategory category = GetCategory(index);
            ::ShellExecuteA(m_hWnd, "explore", category.m_csFolder, nullptr, nullptr, SW_SHOWNORMAL);
        }
        return TRUE;
    }
    return COVFrameWnd::OnCommandId(nID);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgServicesStopped:
        // Starts the second pass through OnClose, which now finds the registry stopped.
        PostMessage(WM_CLOSE);
        return 0;
    case MsgDownloadsDone:
        // The flags are read once and travel in wParam, so a later change of the setting does not
        // affect this run. Posting lets this message finish before the modal dialog opens.
        if (DWORD flags = GetAutoTurnOff())
            PostMessage(MsgAutoTurnOff, flags, 0);
        return 0;
    case MsgAutoTurnOff:
        RunAutoTurnOff(static_cast<DWORD>(wParam));
        return 0;
    case MsgUpdateTitle: {
        CString title;
        title.LoadString(AFX_IDS_APP_TITLE);
        SetWindowText(title);
        return 0;
    }
    default:
        // The tray icon sees a message before the base class does, because closing in the base
        // class can delete it. The setting is passed on each time, so a change in the options
        // applies without a restart.
        if (m_pTray) {
            m_pTray->SetMinimizeToTray(GetMinToTray());
            m_pTray->HandleMessage(message, wParam, lParam);
        }
        return COVFrameWnd::WindowProc(message, wParam, lParam);
    }
}
