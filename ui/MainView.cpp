/*
 * Hosts the main sheet and the traffic bar, runs the program-wide commands and drives two timers,
 * one for saving the list and one for dialling. OnInitialUpdate looks up the downloader and
 * dial-up services, makes the child windows, subscribes to the downloader's events and starts the
 * timers; OnDestroy takes the subscription, bar and timers down again, and the destructor releases
 * the services. The switches for the traffic bar, the scheduler and auto-dial live in the
 * settings, so handlers read them afresh: OnCommandId changes them, OnUpdateCommand shows them,
 * and Layout and UpdateAutoDialTimer bring the window and timer into line.
 */
#include <winsock2.h>
#include <windows.h>
#include <shlobj.h>

#include "classlib/CmdUI.h"
#include "classlib/FileDialog.h"
#include "classlib/MessageBox.h"
#include "core/FileUtils.h"
#include "core/FormatUtils.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/IDialUpEngine.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "setup/Shortcuts.h"
#include "ui/MainFrame.h"
#include "ui/MainPS.h"
#include "ui/MainView.h"
#include "ui/NewDownloadDlg.h"
#include "ui/OptionsDlg.h"
#include "ui/ServiceLookUp.h"
#include "ui/ShellOpen.h"
#include "ui/TrafficBar.h"
#include "ui/AutoTurnOffPopup.h"
#include "ui/TrafficModePopup.h"
#include "uikit/DontShowAgainDlg.h"

namespace {

CMainView* g_pMainView = nullptr;

// Bytes per second of the traffic bar's scale commands, from ID_TRAFFIC_SCALE_FIRST on.
const DWORD kScales[] = {CTrafficHistory::AutomaticScale, 1024, 5120, 10240, 20480, 40960, 102400, 204800,
                         512000, 1048576, 1536000, 2097152, 5242880, 10485760};
// A command's ID minus ID_TRAFFIC_SCALE_FIRST is its index in kScales: the ID three above the
// first gives 10240. The values must therefore stand in the order of the IDs; this check catches a
// wrong count but not a swapped pair.
static_assert(sizeof kScales / sizeof kScales[0] == ID_TRAFFIC_SCALE_LAST - ID_TRAFFIC_SCALE_FIRST + 1,
              "one scale per command");

// One row ties a menu command to its traffic mode, for running the command and for its radio mark
// alike.
struct TrafficModeCommand
{
    UINT nID;
    int nMode;
};
const TrafficModeCommand kModeCommands[] = {
    {ID_TRAFFIC_FAST, 0}, {ID_TRAFFIC_MEDIUM, 1}, {ID_TRAFFIC_SLOW, 2}, {ID_TRAFFIC_STOPPED, 3}};

}  // namespace

CMainView* GetMainView() { return g_pMainView; }

CMainView::CMainView()
    : m_pSheet(new CMainPS), m_pTrafficBar(nullptr), m_nLastSaveTime(0), m_pDownloader(nullptr), m_pDialer(nullptr)
{
    m_sink.m_pOwner = this;
    g_pMainView = this;
}

CMainView::~CMainView()
{
    // Cleared only if it still names this view, so a view made later keeps its entry.
    if (g_pMainView == this)
        g_pMainView = nullptr;
    // The sheet object exists from the constructor on, even if OnInitialUpdate never gave it a
    // window, so it is deleted here and not in OnDestroy.
    delete m_pSheet;
    if (m_pDialer)
        m_pDialer->Release();
    if (m_pDownloader)
        m_pDownloader->Release();
}

CMainPage* CMainView::GetDownloadsPage() const
{
    return m_pSheet ? m_pSheet->GetMainPage(CMainPS::PageDownloads) : nullptr;
}

void CMainView::CSink::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR)
{
    // Broadcast by SetAutoDial on the user-interface thread, which owns the view's window.
    if (event == EventSettingsChanged && arg1 == 0 && m_pOwner)
        m_pOwner->UpdateAutoDialTimer();
}

void CMainView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CMainFrame* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (pFrame)
        pFrame->RecalcLayout();
    IServiceRegistry* pRegistry = nullptr;
    GetServiceRegistry(&pRegistry);
    m_pDownloader = LookUpService<IDownloader>(pRegistry, SID_Downloader, IID_IDownloader);
    m_pDialer = LookUpService<IDialUpEngine>(pRegistry, SID_DialUpEngine, IID_IDialUpEngine);
    // Without both services the view stays bare: no sheet window, bar, subscription or timers. A
    // service that was found is still released by the destructor.
    if (!m_pDownloader || !m_pDialer)
        return;
    if (pFrame)
        pFrame->SetMainView(this);
    m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, 0);
    m_pTrafficBar = new CTrafficBar;
    if (!m_pTrafficBar->Create(IDD_TRAFFIC_BAR, this)) {
        delete m_pTrafficBar;
        // The view works without the bar; the code that uses the pointer later tests it for null.
        m_pTrafficBar = nullptr;
    }
    Layout();
    m_pDownloader->Advise(&m_sink);
    SetTimer(TimerAutoSave, AutoSavePeriodMs);
    // The member starts at 0, which would make the whole tick count look like time since the last
    // save; the interval has to count from now.
    m_nLastSaveTime = ::GetTickCount();
    // The sink hears only of later changes, so the setting as it stands now is applied by hand.
    UpdateAutoDialTimer();
}

void CMainView::Layout()
{
    // Size messages can come before OnInitialUpdate has made the sheet's window.
    if (!m_pSheet || !m_pSheet->m_hWnd)
        return;
    RECT rc;
    GetClientRect(&rc);
    bool barOn = GetTrafficBarOn() && m_pTrafficBar && m_pTrafficBar->m_hWnd;
    int h = 0;
    if (barOn) {
        RECT rcBar;
        m_pTrafficBar->GetWindowRect(&rcBar);
        // The bar keeps its own height and the sheet gets the rest: in a client area 600 high, a
        // bar of 80 leaves 520 for the sheet and starts at y = 520. With the bar off, h stays 0
        // and the sheet fills the view.
        h = rcBar.bottom - rcBar.top;
    }
    m_pSheet->MoveWindow(0, 0, rc.right, rc.bottom - h);
    if (m_pTrafficBar && m_pTrafficBar->m_hWnd) {
        if (barOn) {
            m_pTrafficBar->MoveWindow(0, rc.bottom - h, rc.right, h);
            m_pTrafficBar->ShowWindow(SW_SHOW);
        } else {
            m_pTrafficBar->ShowWindow(SW_HIDE);
        }
    }
}

void CMainView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    Layout();
}

BOOL CMainView::IsAutoSaveDue(DWORD nNow, DWORD nLast, DWORD nMinutes)
{
    // The subtraction is right across the wrap: nLast 0xFFFFFF00 and nNow 0x00000100 give 512 ms.
    // The comparison below is strict, so 5 minutes are not due at 300000 ms but are at 300001. Its
    // first test caps the minutes at 71582, as a larger product would wrap to a small number.
    DWORD elapsed = nNow - nLast;
    // Minutes beyond what 32 bits of milliseconds hold are never due.
    return nMinutes <= 0xFFFFFFFFu / 60000u && elapsed > nMinutes * 60000u;
}

void CMainView::CheckAutoSave(DWORD nNow)
{
    // The timer asks every 10 seconds, so a save comes at the first check after the interval has
    // run out. The interval is read at each check, and a changed setting counts from the next one.
    if (IsAutoSaveDue(nNow, m_nLastSaveTime, GetAutoSaveTime())) {
        if (m_pDownloader)
            m_pDownloader->SaveList(nullptr);
        m_nLastSaveTime = nNow;
    }
}

void CMainView::UpdateAutoDialTimer()
{
    // A settings event can arrive while there is no window to own a timer.
    if (!m_hWnd)
        return;
    // Can be called repeatedly: setting a timer whose ID is running replaces it, and killing one
    // that is not running does nothing.
    if (GetAutoDial().On)
        SetTimer(TimerAutoDial, AutoDialPeriodMs);
    else
        KillTimer(TimerAutoDial);
}

void CMainView::OnAutoDialTick()
{
    if (!m_pDialer || !m_pDownloader)
        return;
    // This runs every second, so each condition matters: a connection, a waiting request or a dial
    // state other than 0 means there is nothing to start, and without these tests every tick would
    // ask for another dial. Nothing is dialled either while the downloader needs no connection.
    if (m_pDialer->IsConnected() || m_pDialer->HasDialRequest() || m_pDialer->GetDialState() != 0 ||
        !m_pDownloader->NeedsConnection())
        return;
    CAutoDialSettings settings = GetAutoDial();
    m_pDialer->Dial(new CDialRequest(static_cast<int>(settings.Times), static_cast<int>(settings.Sec)));
}

void CMainView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimerAutoSave)
        CheckAutoSave(::GetTickCount());
    else if (nIDEvent == TimerAutoDial)
        OnAutoDialTick();
    else
        CView::OnTimer(nIDEvent);
}

void CMainView::OnDialUpHangUp()
{
    if (!m_pDialer)
        return;
    // One command with three outcomes: hang up when connected, dial when a dial-up entry is
    // chosen, otherwise offer the options page where one can be set.
    if (m_pDialer->IsConnected()) {
        m_pDialer->HangUp(FALSE);
        // Auto-dial would dial again at once.
        CAutoDialSettings settings = GetAutoDial();
        // Only the switch changes; Times and Sec are written back as read. The broadcast from
        // SetAutoDial then reaches the sink, which stops the timer.
        settings.On = 0;
        SetAutoDial(settings);
    } else if (!GetActiveDialUp().IsEmpty()) {
        m_pDialer->Dial(new CDialRequest(1, 0));
    } else {
        if (AfxMessageBox(IDS_NO_DIALUP_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES)
            ShowOptionsDialog(OptionsPageDialUp);
    }
}

void CMainView::OnAutoDial()
{
    CAutoDialSettings settings = GetAutoDial();
    settings.On = settings.On ? 0 : 1;
    SetAutoDial(settings);
    // Switching off also cancels a dial in state 1. Switching on dials nothing here: the first try
    // is left to the timer's next tick.
    if (!settings.On && m_pDialer && m_pDialer->GetDialState() == 1)
        m_pDialer->CancelDial();
}

void CMainView::OnListFile(UINT nID)
{
    if (!m_pDownloader)
        return;
    // The two flags tell the four commands apart: open is list and open, save is list only, import
    // is open only, and export is neither.
    bool list = nID == ID_OPEN_LIST || nID == ID_SAVE_LIST;
    bool open = nID == ID_OPEN_LIST || nID == ID_IMPORT_LIST;
    CString filter;
    if (list) {
        // The string is a format that takes the file extension twice.
        CString format;
        format.LoadString(IDS_FILTER_DOWNLOAD_LIST);
        filter.Format(format, "twl", "twl");
    } else {
        filter.LoadString(IDS_FILTER_TEXT_FILES);
    }
    CFileDialog dlg(open, list ? "twl" : "txt", list ? nullptr : "URLs", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    filter, m_hWnd);
    if (dlg.DoModal() != IDOK)
        return;
    // Nothing has been touched up to here, so cancelling the file dialog leaves the current list
    // as it was.
    CString path = dlg.GetPathName();
    switch (nID) {
    case ID_OPEN_LIST:
        m_pDownloader->SaveList(nullptr);   // the current list goes to the default file first
        m_pDownloader->LoadList(path);
        break;
    case ID_SAVE_LIST:
        m_pDownloader->SaveList(path);
        break;
    case ID_EXPORT_LIST:
        m_pDownloader->ExportURLs(path);
        break;
    // Only ID_IMPORT_LIST is left, as OnCommandId sends no more than the four list commands here.
    default:
        m_pDownloader->ImportURLs(path);
        break;
    }
}

void CMainView::OnHelpContents()
{
    // A full path beside the program, so the current directory plays no part in finding the help
    // file.
    CString path = GetProgramFolder();
    EnsureTrailingBackslash(path);
    path += "TWHelp.chm";
    ShellOpenFile(m_hWnd, path, SW_SHOWMAXIMIZED);
}

namespace {
// Turning the scheduler on: scheduled tasks run only while the program runs, so a program without a link in
// the Startup folder offers to make one (the answer may be remembered).
void OfferStartupShortcut()
{
    CString program = GetModulePath();
    CString link;
    // No question is asked when a link is already there, or when the program's own path is unknown
    // and no link could be made.
    if (program.IsEmpty() || FindShortcut(program, CSIDL_STARTUP, link))
        return;
    if (DontShowAgainMessageBoxFromId(IDS_AUTOSTART_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES)
        CreateShortcut(program, CSIDL_STARTUP);
}
}  // namespace

// TRUE ends the command's route, and it is returned even when the bar or sheet that the command
// needs is absent. Commands not known here go to the base class.
BOOL CMainView::OnCommandId(UINT nID)
{
    if (nID == ID_NEW_DOWNLOAD) {
        OpenNewDownloadDialog(FALSE, nullptr, nullptr);
        return TRUE;
    }
    for (const TrafficModeCommand& c : kModeCommands) {
        if (c.nID == nID) {
            SetTrafficMode(c.nMode);
            return TRUE;
        }
    }
    if (nID >= ID_TRAFFIC_SCALE_FIRST && nID <= ID_TRAFFIC_SCALE_LAST) {
        if (m_pTrafficBar)
            m_pTrafficBar->SetScale(kScales[nID - ID_TRAFFIC_SCALE_FIRST]);
        return TRUE;
    }
    switch (nID) {
    case ID_OPTIONS:
        ShowOptionsDialog(OptionsPageGeneral);
        return TRUE;
    case ID_SITE_MANAGER:
        ShowOptionsDialog(OptionsPageSites);
        return TRUE;
    case ID_OPEN_LIST:
    case ID_SAVE_LIST:
    case ID_EXPORT_LIST:
    case ID_IMPORT_LIST:
        OnListFile(nID);
        return TRUE;
    case ID_TRAFFIC_BAR:
        // The setting has to change before Layout, which reads it to show or hide the bar.
        SetTrafficBarOn(!GetTrafficBarOn());
        Layout();
        return TRUE;
    case ID_TRAFFIC_BAR_CLOSE:
        SetTrafficBarOn(FALSE);
        Layout();
        return TRUE;
    case ID_DIALUP_HANGUP:
        OnDialUpHangUp();
        return TRUE;
    case ID_AUTO_DIAL:
        OnAutoDial();
        return TRUE;
    case ID_HELP_CONTENTS:
        OnHelpContents();
        return TRUE;
    case ID_TRAFFIC_CLEAN:
        if (m_pTrafficBar)
            m_pTrafficBar->ClearHistory();
        return TRUE;
    case ID_SEARCH_PAGE:
    case ID_FTP_BROWSER_PAGE:
        // The search page has index 2, so the sheet must hold at least three pages.
        if (m_pSheet && m_pSheet->GetPageCount() > 2)
            m_pSheet->ActivatePage(m_pSheet->GetPage(nID == ID_SEARCH_PAGE ? CMainPS::PageSearch
                                                                            : CMainPS::PageFTPBrowser));
        return TRUE;
    case ID_SCHEDULER_ON:
        // The offer is made only on the way from off to on. Its answer does not affect the switch:
        // the scheduler is turned on either way.
        if (!GetSchedulerOn())
            OfferStartupShortcut();
        SetSchedulerOn(!GetSchedulerOn());
        return TRUE;
    case ID_TRAFFIC_MODE_POPUP:
    case ID_TURN_OFF_POPUP:
        if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
            // The popup is placed by the rectangle of the tool bar button that opens it. While one
            // is open, its command opens no second.
            RECT rc = pFrame->GetToolBarButtonRect(nID);
            if (nID == ID_TRAFFIC_MODE_POPUP && !CTrafficModePopup::GetInstance())
                CTrafficModePopup::Open(pFrame, rc);
            else if (nID == ID_TURN_OFF_POPUP && !CAutoTurnOffPopup::GetInstance())
                CAutoTurnOffPopup::Open(pFrame, rc);
        }
        return TRUE;
    default:
        return CView::OnCommandId(nID);
    }
}

// Mirrors OnCommandId: a command that gets a check, radio mark or enabled state there needs its
// case here. Commands without a state to show fall to the base class.
BOOL CMainView::OnUpdateCommand(CCmdUI* pCmdUI)
{
    UINT nID = pCmdUI->m_nID;
    if (nID == ID_NEW_DOWNLOAD) {
        pCmdUI->SetCheck(IsNewDownloadDialogOpen() ? 1 : 0);
        return TRUE;
    }
    for (const TrafficModeCommand& c : kModeCommands) {
        if (c.nID == nID) {
            pCmdUI->SetRadio(GetTrafficMode() == c.nMode);
            return TRUE;
        }
    }
    if (nID >= ID_TRAFFIC_SCALE_FIRST && nID <= ID_TRAFFIC_SCALE_LAST) {
        // Without a bar, no scale is marked.
        pCmdUI->SetRadio(m_pTrafficBar &&
                         m_pTrafficBar->GetHistory().GetScale() == kScales[nID - ID_TRAFFIC_SCALE_FIRST]);
        return TRUE;
    }
    switch (nID) {
    case ID_OPTIONS:
        pCmdUI->SetCheck(IsOptionsDialogOpen() ? 1 : 0);
        return TRUE;
    case ID_TRAFFIC_BAR:
        pCmdUI->SetCheck(GetTrafficBarOn() ? 1 : 0);
        return TRUE;
    case ID_DIALUP_HANGUP: {
        int state = m_pDialer ? m_pDialer->GetDialState() : 0;
        // In dial states 1 and 2 the command is greyed, since OnDialUpHangUp would take the
        // missing connection as a wish to dial again.
        pCmdUI->Enable(state != 1 && state != 2);
        pCmdUI->SetCheck(m_pDialer && m_pDialer->IsConnected() ? 1 : 0);
        return TRUE;
    }
    case ID_AUTO_DIAL:
        pCmdUI->SetCheck(GetAutoDial().On ? 1 : 0);
        return TRUE;
    case ID_TRAFFIC_CLEAN:
        pCmdUI->Enable(m_pTrafficBar != nullptr);
        return TRUE;
    case ID_SCHEDULER_ON:
        pCmdUI->SetCheck(GetSchedulerOn() ? 1 : 0);
        return TRUE;
    case ID_TRAFFIC_MODE_POPUP:
        pCmdUI->SetCheck(CTrafficModePopup::GetInstance() ? 1 : 0);
        return TRUE;
    case ID_TURN_OFF_POPUP:
        // The button looks pressed while the setting is on, and also while its popup is open.
        pCmdUI->SetCheck(GetAutoTurnOff() || CAutoTurnOffPopup::GetInstance() ? 1 : 0);
        return TRUE;
    default:
        return CView::OnUpdateCommand(pCmdUI);
    }
}

BOOL CMainView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    if (m_pSheet && m_pSheet->m_hWnd) {
        if (CPropertyPage* pPage = m_pSheet->GetActivePage()) {
            // TRUE from the page ends the search, so a page can take over a command that the view
            // handles too.
            if (pPage->OnCmdMsg(nID, nCode, pCmdUI))
                return TRUE;
        }
    }
    return CView::OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CMainView::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // TRUE reports the key message as dealt with, so a Tab that gets this far goes no further.
        // Moving the focus by Tab is the work of the sheet's own PreTranslateMessage.
        if (pMsg->wParam == VK_TAB)
            return TRUE;
        break;
    default:
        break;
    }
    return CView::PreTranslateMessage(pMsg);
}

LRESULT CMainView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ACTIVATE) {
        // The base class goes first and its result is what the caller gets; the sheet is activated
        // afterwards.
        LRESULT r = CView::WindowProc(message, wParam, lParam);
        if (m_pSheet && m_pSheet->m_hWnd)
            m_pSheet->SetActiveWindow();
        return r;
    }
    return CView::WindowProc(message, wParam, lParam);
}

void CMainView::OnDestroy()
{
    // Unsubscribing comes before the timers are killed, because a settings event in between could
    // start the auto-dial timer again.
    if (m_pDownloader)
        m_pDownloader->Unadvise(&m_sink);
    if (m_pTrafficBar) {
        m_pTrafficBar->DestroyWindow();
        delete m_pTrafficBar;
        // GetTrafficBar and Layout can still be called after this, and must find null and not a
        // deleted bar.
        m_pTrafficBar = nullptr;
    }
    KillTimer(TimerAutoSave);
    KillTimer(TimerAutoDial);
    // The frame was given this view in OnInitialUpdate and must drop the pointer before the view
    // goes.
    if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(GetParentFrame()))
        pFrame->SetMainView(nullptr);
    CView::OnDestroy();
}
