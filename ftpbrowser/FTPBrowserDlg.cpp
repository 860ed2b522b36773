/*
 * Builds the browser window, places its parts and routes keys and posted messages to the handlers.
 * Initialization ties the controls to their wrapper objects, creates the two bars and ends with a
 * first layout; after that, size changes and option switches run the same layout again. Log text
 * from the engine thread and new nodes reach the window as posted messages, so the controls are
 * touched only when those messages are handled. Destruction stops the timer and lets go of the
 * nodes while the child windows still exist.
 */
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include "classlib/CmdUI.h"
#include "classlib/WinApp.h"
#include "core/RecentLists.h"
#include "core/Settings.h"
#include "ftpbrowser/FTPBrowserDlg.h"
#include "resources/resource.h"

namespace {

const int kNavButtons = 6;
const int kBrowseButtons = 7;

void FillCombo(HWND hCombo, const CStringArray& texts)
{
    for (int i = 0; i < texts.GetSize(); ++i)
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i].GetString()));
}

// Returns an empty string for a missing control as well as for an empty one. The buffer gets one
// character more than the text length, for the terminating null.
CString ItemText(HWND hDlg, int nID)
{
    HWND hItem = ::GetDlgItem(hDlg, nID);
    int length = hItem ? ::GetWindowTextLengthA(hItem) : 0;
    CString text;
    if (length > 0) {
        char* buffer = text.GetBuffer(length + 1);
        ::GetWindowTextA(hItem, buffer, length + 1);
        text.ReleaseBuffer();
    }
    return text;
}

int WindowWidth(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return rc.right - rc.left;
}

int WindowHeight(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return rc.bottom - rc.top;
}

SIZE ToolBarSize(CToolBar& bar)
{
    // Stays at zero when the bar does not answer, so Layout then gives the bar no room.
    SIZE size = {0, 0};
    bar.SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
    return size;
}

}  // namespace

CFTPBrowserDlg::CFTPBrowserDlg()
    : CDialog(IDD_FTP_BROWSER, nullptr), m_hList(nullptr), m_csFilter("*.*"), m_csUser("anonymous"),
      m_pCurrent(nullptr), m_bBlink(false), m_bClearingTree(false), m_bExpandingSelf(false),
      m_bLoginShownOnce(false), m_bLoginRowShown(false)
{
    // The sink needs its owner before GetLogSink hands it out; WriteLog drops the text while the
    // pointer is null.
    m_logSink.m_pOwner = this;
    m_csPassword = GetBrowserAnonymousPassword();
}

CFTPBrowserDlg::~CFTPBrowserDlg()
{
    if (m_log.m_hWnd)
        m_log.UnsubclassWindow();
    // The list was attached, not created by this object, so it is detached here and its window is
    // left alone.
    if (m_listWnd.m_hWnd)
        m_listWnd.Detach();
    // OnDestroy normally releases the folder and clears the pointer; this covers a dialog whose
    // window was never destroyed that way.
    if (m_pCurrent)
        m_pCurrent->Release();
}

BOOL CFTPBrowserDlg::Create(CWnd* pParent)
{
    return CDialog::Create(IDD_FTP_BROWSER, pParent);
}

STDMETHODIMP CFTPBrowserDlg::CLogSink::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // No reference is counted here because the sink is a member of the dialog: AddRef and Release
    // return a constant 1, and the sink lives exactly as long as the dialog. Holders must stop
    // using it before then.
    if (riid == IID_IUnknown || riid == IID_IFTPLogSink) {
        *ppv = static_cast<IFTPLogSink*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

void STDMETHODCALLTYPE CFTPBrowserDlg::CLogSink::WriteLog(const char* pszText, int nType)
{
    // FTP engine thread: only a copy of the text is made and posted.
    if (!pszText || !m_pOwner)
        return;
    // The copy belongs to the message once it is posted, and WindowProc deletes it. If there is no
    // window or posting fails, nobody will receive it, so it is deleted here.
    CString* pText = new CString(pszText);
    HWND hWnd = m_pOwner->m_hWnd;
    if (!hWnd || !::PostMessageA(hWnd, MsgLogLine, reinterpret_cast<WPARAM>(pText), nType))
        delete pText;
}

BOOL CFTPBrowserDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_hList = GetDlgItem(IDC_FTPB_LIST);
    m_tree.SubclassDlgItem(IDC_FTPB_TREE, this);
    m_log.SubclassDlgItem(IDC_FTPB_LOG, this);
    m_splitter.SubclassDlgItem(IDC_FTPB_SPLITTER, this);

    CStringArray texts;
    GetBrowserURLs(texts);
    FillCombo(GetDlgItem(IDC_FTPB_ADDRESS), texts);
    texts.RemoveAll();
    GetSurferFilters(texts);
    FillCombo(GetDlgItem(IDC_FTPB_FILTER), texts);
    SetDlgItemText(IDC_FTPB_FILTER, m_csFilter);
    SetDlgItemText(IDC_FTPB_USER, m_csUser);
    SetDlgItemText(IDC_FTPB_PASSWORD, m_csPassword);

    // The conditions run in order: the buttons are loaded only into a bar that exists, and the
    // images are set only once the buttons are there.
    if (m_navBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, WS_CHILD | WS_VISIBLE | CBRS_TOP | CCS_NODIVIDER,
                          IDR_FTPB_NAVBAR) &&
        m_navBar.LoadToolBar(IDR_FTPB_NAVBAR, FALSE))
        m_navBar.SetImageLists(IDB_FTPB_NAV, IDB_FTPB_NAV_DISABLED, IDB_FTPB_NAV_HOT, 24, 24, kNavButtons);
    if (m_browseBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
                             WS_CHILD | WS_VISIBLE | CBRS_TOP | CCS_NODIVIDER, IDR_FTPB_BROWSEBAR) &&
        m_browseBar.LoadToolBar(IDR_FTPB_BROWSEBAR, FALSE))
        m_browseBar.SetImageLists(IDB_FTPB_BROWSE, IDB_FTPB_BROWSE_DISABLED, IDB_FTPB_BROWSE_HOT, 24, 24,
                                  kBrowseButtons);

    if (m_treeImages.Create(16, 13, ILC_COLOR24 | ILC_MASK, 6, 0)) {
        HBITMAP hBitmap = ::LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDB_FTPB_TREE));
        if (hBitmap) {
            // Pure green is the transparent colour. The image list keeps its own copy of the
            // pictures, so the bitmap can be deleted at once.
            m_treeImages.Add(hBitmap, RGB(0, 0xFF, 0));
            ::DeleteObject(hBitmap);
        }
        m_tree.SetImageList(m_treeImages);
    }
    ListView_SetExtendedListViewStyle(m_hList, LVS_EX_FULLROWSELECT);
    static const char* const kColumns[] = {"File Name", "Size", "Date", "Time"};
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = i == 1 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        // A provisional width; Layout replaces it with a share of the list's real width.
        column.cx = 80;
        column.pszText = const_cast<char*>(kColumns[i]);
        ::SendMessageA(m_hList, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }

    m_listWnd.Attach(m_hList);
    m_splitter.SetPanes(&m_tree, &m_listWnd);
    m_splitter.SetPosition(SplitterStart, FALSE);
    m_splitter.ShowLeftPane(GetShowSurferFolderTree());

    SetTimer(TimerBlink, BlinkPeriodMs);
    // ShowLoginRow ends in Layout, so this call also places everything else. It must come after
    // the bars, the list and the splitter panes are set up.
    ShowLoginRow(GetFTPSurferLogin());
    UpdateToolBars();
    return TRUE;
}

// The keyboard focus sits in the combo box's inner edit control, not in the combo box, so focus
// tests need this child window.
HWND CFTPBrowserDlg::AddressEdit() const { return ::GetWindow(GetDlgItem(IDC_FTPB_ADDRESS), GW_CHILD); }
HWND CFTPBrowserDlg::FilterEdit() const { return ::GetWindow(GetDlgItem(IDC_FTPB_FILTER), GW_CHILD); }

void CFTPBrowserDlg::ReadTexts()
{
    m_csAddress = ItemText(m_hWnd, IDC_FTPB_ADDRESS);
    m_csFilter = ItemText(m_hWnd, IDC_FTPB_FILTER);
    m_csUser = ItemText(m_hWnd, IDC_FTPB_USER);
    m_csPassword = ItemText(m_hWnd, IDC_FTPB_PASSWORD);
}

void CFTPBrowserDlg::ShowLoginRow(BOOL bShow)
{
    m_bLoginRowShown = bShow != FALSE;
    static const int kLoginRow[] = {IDC_FTPB_USER_LABEL, IDC_FTPB_USER, IDC_FTPB_PASSWORD_LABEL,
                                    IDC_FTPB_PASSWORD, IDC_FTPB_FILTER_LABEL, IDC_FTPB_FILTER};
    for (int id : kLoginRow)
        ::ShowWindow(GetDlgItem(id), bShow ? SW_SHOW : SW_HIDE);
    Layout();
}

void CFTPBrowserDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    Layout();
}

void CFTPBrowserDlg::Layout()
{
    // Size messages can arrive before OnInitDialog has created the bars; there is nothing to place
    // until then.
    if (!m_navBar.m_hWnd || !m_browseBar.m_hWnd || !m_hList)
        return;
    RECT rc;
    GetClientRect(&rc);
    int cx = rc.right, cy = rc.bottom;

    // The top row: the two bars with the address box between them.
    SIZE nav = ToolBarSize(m_navBar), browse = ToolBarSize(m_browseBar);
    int rowHeight = nav.cy > browse.cy ? nav.cy : browse.cy;
    m_navBar.MoveWindow(0, 0, nav.cx, nav.cy);
    m_browseBar.MoveWindow(cx - browse.cx, 0, browse.cx, browse.cy);
    HWND hAddress = GetDlgItem(IDC_FTPB_ADDRESS);
    RECT rcCombo;
    ::GetWindowRect(hAddress, &rcCombo);
    // The index -1 asks for the height of the selection field rather than of a list entry. It is
    // needed to centre the closed box in the row, since the 200 passed below includes the
    // drop-down list.
    int comboHeight = static_cast<int>(::SendMessageA(hAddress, CB_GETITEMHEIGHT, (WPARAM)-1, 0)) + 8;
    // The box gets what the bars leave over. With a client width of 300 and bars of 150 and 170
    // this is -26, which is passed on as 0.
    int addressWidth = cx - nav.cx - browse.cx - 6;
    ::SetWindowPos(hAddress, nullptr, nav.cx + 2, (rowHeight - comboHeight) / 2, addressWidth > 0 ? addressWidth : 0,
                   200, SWP_NOZORDER | SWP_NOACTIVATE);
    int top = rowHeight;

    // The login row, right to left.
    if (m_bLoginRowShown) {
        HWND hUser = GetDlgItem(IDC_FTPB_USER);
        int height = WindowHeight(hUser);
        static const int kOrder[] = {IDC_FTPB_FILTER, IDC_FTPB_FILTER_LABEL, IDC_FTPB_PASSWORD,
                                     IDC_FTPB_PASSWORD_LABEL, IDC_FTPB_USER, IDC_FTPB_USER_LABEL};
        // x is the left edge of the last control placed. With cx 600 and a filter box 100 wide,
        // the box starts at 500; after the gap of 2, a label 40 wide starts at 458.
        int x = cx;
        for (int id : kOrder) {
            HWND hCtrl = GetDlgItem(id);
            int width = WindowWidth(hCtrl);
            x -= width;
            // Combo boxes take their drop-down's height too.
            int ctrlHeight = (id == IDC_FTPB_FILTER) ? 200 : height;
            ::SetWindowPos(hCtrl, nullptr, x, top + 2, width, ctrlHeight, SWP_NOZORDER | SWP_NOACTIVATE);
            x -= 2;
        }
        top += height + 4;
    }

    // The log along the bottom, the splitter with tree and list between.
    int bottom = cy;
    if (GetFTPLog()) {
        // The log keeps its present height and only moves. With cy 500 and a height of 80 it
        // starts at 420, and the panes must end there.
        int logHeight = WindowHeight(m_log.m_hWnd);
        bottom = cy - logHeight;
        m_log.MoveWindow(0, bottom, cx, logHeight);
        m_log.ShowWindow(SW_SHOW);
    } else {
        m_log.ShowWindow(SW_HIDE);
    }
    // The second argument is a height, not an edge: with top 30 and bottom 420 the panes start at
    // 32 and are 388 high, so they end at 420.
    m_splitter.RecalcLayout(top + 2, bottom - top - 2);

    // Column widths: 40, 20, 20, 20 per cent of the list's width less a scroll bar.
    RECT rcList;
    ::GetClientRect(m_hList, &rcList);
    // Room for a scroll bar is kept free so that its appearance does not force sideways scrolling.
    // A list 421 wide with a scroll bar of 17 leaves 402, giving columns of 160, 80, 80 and 80;
    // the division rounds down, so the sum never exceeds the width.
    int width = (rcList.right - rcList.left) - ::GetSystemMetrics(SM_CXHSCROLL) - 2;
    if (width > 0) {
        static const int kPercent[] = {40, 20, 20, 20};
        for (int i = 0; i < 4; ++i)
            ListView_SetColumnWidth(m_hList, i, width * kPercent[i] / 100);
    }
}

void CFTPBrowserDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimerBlink) {
        OnBlinkTimer();
        UpdateToolBars();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

// The timer stops first so that no blink tick works on a tree being emptied. Clearing m_pCurrent
// after its release keeps the destructor from releasing it again.
void CFTPBrowserDlg::OnDestroy()
{
    KillTimer(TimerBlink);
    m_bClearingTree = true;
    ClearList();
    ClearTree();
    if (m_pCurrent) {
        m_pCurrent->Release();
        m_pCurrent = nullptr;
    }
    CDialog::OnDestroy();
}

BOOL CFTPBrowserDlg::PreTranslateMessage(MSG* pMsg)
{
    // Keys are not run through the dialog's own key handling, so the frame sees them; the browser's own
    // keys are served here while the focus is inside the window.
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)
        return FALSE;
    // The test on the focus keeps these keys from acting when another part of the program is being
    // used.
    HWND hFocus = ::GetFocus();
    if (!hFocus || (hFocus != m_hWnd && !::IsChild(m_hWnd, hFocus)))
        return FALSE;
    bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    // Alt with a key normally arrives as WM_SYSKEYDOWN, which is why both messages are let through
    // above.
    bool alt = pMsg->message == WM_SYSKEYDOWN || (::GetKeyState(VK_MENU) & 0x8000) != 0;
    UINT nCommand = 0;
    switch (pMsg->wParam) {
    case VK_RETURN:
        nCommand = alt ? ID_FTPB_PROPERTIES : ID_FTPB_ENTER;
        break;
    case VK_F5:
        nCommand = ID_FTPB_REFRESH;
        break;
    case VK_DELETE:
        // The address box keeps its Delete key.
        if (hFocus == AddressEdit())
            return FALSE;
        nCommand = ID_FTPB_DELETE;
        break;
    case 'A':
        // Without Ctrl, or with the focus outside the list, the command stays 0 and the key goes
        // on to its control, so typing an "a" still works.
        if (ctrl && hFocus == m_hList)
            nCommand = ID_FTPB_SELECT_ALL;
        break;
    default:
        break;
    }
    if (!nCommand)
        return FALSE;
    // Enter is not probed because OnUpdateCommand has no rule for it; OnEnter decides by the
    // focus. A key whose command is disabled is still swallowed, so it does not reach the control.
    if (nCommand != ID_FTPB_ENTER) {
        CProbeCmdUI state(nCommand);
        OnUpdateCommand(&state);
        if (!state.m_bEnabled)
            return TRUE;
    }
    OnCommandId(nCommand);
    return TRUE;
}

LRESULT CFTPBrowserDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The private messages are answered here with 0 and do not reach the base class.
    switch (message) {
    case MsgNewFolderNode:
        OnNewFolder(reinterpret_cast<IBrowserFolder*>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        return 0;
    case MsgNewFileNode:
        OnNewFile(reinterpret_cast<IBrowserFile*>(wParam));
        return 0;
    case MsgLogLine: {
        CString* pText = reinterpret_cast<CString*>(wParam);
        if (pText) {
            // The log window may be gone by the time a line arrives; the text is deleted either
            // way, as the message owned it.
            if (m_log.m_hWnd)
                m_log.AddEntry(*pText, static_cast<int>(lParam), TRUE);
            delete pText;
        }
        return 0;
    }
    case MsgStartBrowsing:
        StartBrowsing();
        return 0;
    case MsgApplyFilter:
        ApplyFilter();
        return 0;
    case MsgLookUpLogin:
        LookUpLogin(wParam != 0);
        return 0;
    case MsgSelectFolder:
        SelectFolder(reinterpret_cast<IBrowserFolder*>(wParam));
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
