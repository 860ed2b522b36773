/*
 * Runs a main window: it loads the frame's resources, creates the view, lays out the control bars
 * and routes commands. LoadFrame leaves the creation context in a member, which OnCreate reads
 * while the window is being made; InitialUpdateFrame then activates the view, sizes it and shows
 * the frame. Commands and their enable state take one route, OnCmdMsg, through the active view,
 * the frame and the application. RecalcLayout gives the view whatever space the visible bars
 * leave. The frame deletes itself in PostNcDestroy, so it must come from new.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "classlib/CmdUI.h"
#include "classlib/ControlBars.h"
#include "classlib/Document.h"
#include "classlib/FrameWnd.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

namespace {

// The first or second '\n'-separated line of a command's string (status prompt, tool tip).
CString CommandStringLine(UINT nID, int line)
{
    CString s;
    if (nID == 0 || !s.LoadString(nID))
        return CString();
    int nl = s.Find('\n');
    if (line == 0)
        return nl < 0 ? s : s.Left(nl);
    return nl < 0 ? CString() : s.Mid(nl + 1);
}

}  // namespace

CFrameWnd::CFrameWnd()
    : m_nIDResource(0), m_hAccelTable(nullptr), m_pViewActive(nullptr), m_pCreateContext(nullptr)
{
}

CFrameWnd::~CFrameWnd() {}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    m_nIDResource = nIDResource;
    CString strings;
    strings.LoadString(nIDResource);
    int nl = strings.Find('\n');
    m_strTitle = nl < 0 ? strings : strings.Left(nl);
    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    // A system color index plus one is the Windows convention for a class background brush.
    const char* cls = RegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                       reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), hIcon);
    HMENU hMenu = ::LoadMenuA(hInst, MAKEINTRESOURCEA(nIDResource));
    m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(nIDResource));
    // Must be set before CreateEx, because WM_CREATE arrives inside that call and OnCreate passes
    // this on to OnCreateClient.
    m_pCreateContext = pContext;
    RECT rc = {100, 100, 900, 700};
    CString title = m_strTitle;
    // For a window that is not a child, the id argument of the system's create call is the menu
    // handle, hence the cast.
    if (!cls || !CreateEx(0, cls, title, dwDefaultStyle, rc, pParentWnd, reinterpret_cast<UINT_PTR>(hMenu))) {
        if (hMenu)
            ::DestroyMenu(hMenu);
        // A window that reached this object has deleted it in PostNcDestroy.
        if (!CWnd::LastCreateReachedObject())
            delete this;
        return FALSE;
    }
    // The context belongs to the caller and may end with its stack frame, so the pointer is
    // dropped.
    m_pCreateContext = nullptr;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (Default() == -1)
        return -1;
    // Returning -1 from WM_CREATE makes the system destroy the window, so a view that fails also
    // fails LoadFrame.
    if (!OnCreateClient(lpcs, m_pCreateContext))
        return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext)
{
    // Without a context or view creator the frame is simply made without a view, which counts as
    // success.
    if (!pContext || !pContext->m_pfnNewView)
        return TRUE;
    CView* pView = pContext->m_pfnNewView();
    if (!pView)
        return FALSE;
    RECT rc = {0, 0, 0, 0};
    // The empty rectangle is enough because RecalcLayout sizes the view later; it and
    // InitialUpdateFrame find the view by this id.
    if (!pView->Create(WS_CHILD | WS_VISIBLE, rc, this, AFX_IDW_PANE_FIRST, pContext)) {
        // Deleted here only if no window ever reached the object; otherwise the view's own window
        // teardown deletes it, and a second delete would follow.
        if (!CWnd::LastCreateReachedObject())
            delete pView;
        return FALSE;
    }
    return TRUE;
}

void CFrameWnd::SetActiveView(CView* pView)
{
    m_pViewActive = pView;
    // Focus moves only when this frame is the active window, so activating a view does not pull
    // focus from another window.
    if (pView && pView->m_hWnd && ::GetFocus() != pView->m_hWnd && ::GetActiveWindow() == m_hWnd)
        pView->SetFocus();
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // An active view that is already set is kept; otherwise the pane is looked up by id, and
    // dynamic_cast gives null if it is not a view.
    if (!m_pViewActive)
        SetActiveView(dynamic_cast<CView*>(CWnd::FromHandle(GetDlgItem(AFX_IDW_PANE_FIRST))));
    if (m_pViewActive)
        m_pViewActive->OnInitialUpdate();
    // The layout comes before the frame is shown, so the view has its size when it first appears.
    RecalcLayout();
    if (bMakeVisible)
        ActivateFrame();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 lets the frame choose: a minimized one is restored, another is just shown.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = m_strTitle;
    CDocument* pDoc = GetActiveDocument();
    // A document titled "Untitled" in a frame titled "App" gives "Untitled - App"; an empty title
    // leaves "App" alone.
    if (bAddToTitle && pDoc && !pDoc->GetTitle().IsEmpty())
        title = pDoc->GetTitle() + " - " + m_strTitle;
    SetWindowText(title);
}

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // A bar listed twice would take its height from the client area twice in RecalcLayout.
    if (pBar && std::find(m_bars.begin(), m_bars.end(), pBar) == m_bars.end())
        m_bars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    auto it = std::find(m_bars.begin(), m_bars.end(), pBar);
    if (it != m_bars.end())
        m_bars.erase(it);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* pBar : m_bars) {
        if (pBar->GetBarID() == nID)
            return pBar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::SaveBarState(const char* lpszProfileName) const
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (CControlBar* pBar : m_bars) {
        CString entry;
        entry.Format("Bar%u", pBar->GetBarID());
        // Tests the bar's own style bit, so a bar still counts as visible while the frame itself
        // is hidden.
        BOOL visible = pBar->m_hWnd && (pBar->GetStyle() & WS_VISIBLE);
        pApp->WriteProfileInt(lpszProfileName, entry, visible ? 1 : 0);
    }
}

void CFrameWnd::LoadBarState(const char* lpszProfileName)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return;
    for (CControlBar* pBar : m_bars) {
        CString entry;
        entry.Format("Bar%u", pBar->GetBarID());
        // The default -1 becomes a large UINT that is neither 0 nor 1, so a bar with no stored
        // entry keeps its present state.
        UINT visible = pApp->GetProfileInt(lpszProfileName, entry, -1);
        if (visible == 0 || visible == 1)
            pBar->ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}

void CFrameWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    // rc shrinks as bars are placed, so earlier bars in m_bars lie nearer the edge. With an 800 by
    // 600 client area, a top bar of 28 and a bottom bar of 20, the bars take 0 to 28 and 580 to
    // 600, and the view gets 28 to 580.
    RECT rc;
    GetClientRect(&rc);
    int width = rc.right - rc.left;
    for (CControlBar* pBar : m_bars) {
        if (!pBar->m_hWnd || !(pBar->GetStyle() & WS_VISIBLE))
            continue;
        int h = pBar->CalcHeight(width);
        if (pBar->IsTop()) {
            pBar->MoveWindow(rc.left, rc.top, width, h);
            rc.top += h;
        } else {
            pBar->MoveWindow(rc.left, rc.bottom - h, width, h);
            rc.bottom -= h;
        }
    }
    // Bars taller than the client area would otherwise give the view a negative height.
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
    HWND hView = GetDlgItem(AFX_IDW_PANE_FIRST);
    if (hView)
        ::MoveWindow(hView, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    // A minimized frame has no useful client area, so the layout is kept until it is restored.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnSetFocus(HWND hOldWnd)
{
    // The frame hands keyboard focus on to its view, so typing goes there after the frame is
    // activated.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(hOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(HDC hDC)
{
    // Flat tool bars are transparent: the frame's background shows through them.
    return CWnd::OnEraseBkgnd(hDC);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // The first handler that returns TRUE ends the search, so a view can override a command that
    // the frame or application also handles.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pCmdUI))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    UINT nCode = HIWORD(wParam);
    // Menus (code 0) and accelerators (code 1) come without a control; tool-bar buttons as BN_CLICKED.
    if (nID == 0 || (lParam != 0 && nCode != BN_CLICKED))
        return FALSE;
    // The result is ignored: a command from a menu, accelerator or button counts as dealt with
    // even if nobody handled it.
    OnCmdMsg(nID, CN_COMMAND, nullptr);
    return TRUE;
}

BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pHdr = reinterpret_cast<NMHDR*>(lParam);
    // A tool tip asks in the ANSI or the Unicode form, and the structures differ, so both are
    // answered.
    if (pHdr && (pHdr->code == TTN_GETDISPINFOA || pHdr->code == TTN_GETDISPINFOW)) {
        UINT_PTR id = pHdr->idFrom;
        UINT flags = pHdr->code == TTN_GETDISPINFOA ? reinterpret_cast<NMTTDISPINFOA*>(pHdr)->uFlags
                                                    : reinterpret_cast<NMTTDISPINFOW*>(pHdr)->uFlags;
        // With this flag idFrom holds a window handle, which is turned into the control's id to
        // find its string.
        if (flags & TTF_IDISHWND)
            id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
        CString tip = CommandStringLine(static_cast<UINT>(id), 1);
        if (pHdr->code == TTN_GETDISPINFOA) {
            NMTTDISPINFOA* p = reinterpret_cast<NMTTDISPINFOA*>(pHdr);
            // Cuts a long tip to fit szText and still terminates it.
            lstrcpynA(p->szText, tip, sizeof p->szText);
            p->lpszText = p->szText;
        } else {
            NMTTDISPINFOW* p = reinterpret_cast<NMTTDISPINFOW*>(pHdr);
            int n = ::MultiByteToWideChar(CP_ACP, 0, tip, -1, p->szText, sizeof p->szText / sizeof p->szText[0]);
            // The conversion returns 0 when the text does not fit or cannot be converted; the tip
            // is then empty rather than half written.
            if (n <= 0)
                p->szText[0] = 0;
            p->szText[sizeof p->szText / sizeof p->szText[0] - 1] = 0;
            p->lpszText = p->szText;
        }
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void CFrameWnd::OnInitMenuPopup(HMENU hPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    if (bSysMenu) {
        CWnd::OnInitMenuPopup(hPopupMenu, nIndex, bSysMenu);
        return;
    }
    // Runs before the popup is displayed, so each command's state is refreshed every time the menu
    // opens.
    int count = ::GetMenuItemCount(hPopupMenu);
    for (int i = 0; i < count; ++i) {
        UINT id = ::GetMenuItemID(hPopupMenu, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;   // separators and submenus
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_hMenu = hPopupMenu;
        ui.DoUpdate(this);
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // This pair means the menu was closed. It must be tested first, because 0xFFFF also contains
    // the MF_POPUP and MF_SEPARATOR bits.
    if (nFlags == 0xFFFF && !hSysMenu)
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    else if (nFlags & (MF_POPUP | MF_SEPARATOR))
        SetMessageText("");
    else
        SetMessageText(nItemID);
}

void CFrameWnd::SetMessageText(const char* lpszText)
{
    // Without a status bar under this id the cast gives null and the text is dropped.
    if (CStatusBar* pBar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        pBar->SetPaneText(0, lpszText ? lpszText : "");
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString text = CommandStringLine(nID, 0);
    // Only the idle message has a built-in fallback; another id without a string clears the pane.
    if (nID == AFX_IDS_IDLEMESSAGE && text.IsEmpty())
        text = "Ready";
    SetMessageText(text);
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // A copy is walked so that an update handler may add or remove bars without invalidating the
    // loop.
    std::vector<CControlBar*> bars = m_bars;
    for (CControlBar* pBar : bars) {
        if (pBar->m_hWnd && (pBar->GetStyle() & WS_VISIBLE))
            pBar->OnUpdateCmdUI(this);
    }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // A matching key is sent to this frame as WM_COMMAND and so reaches OnCommand; the nonzero
    // result marks the message as used up.
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg) != 0;
    return FALSE;
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdateCmdUI();
        return 0;
    case WM_EXITMENULOOP:
        // Puts the idle text back after the prompts shown while the user moved through the menu.
        SetMessageText(AFX_IDS_IDLEMESSAGE);
        return Default();
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CFrameWnd::PostNcDestroy()
{
    CWinApp* pApp = AfxGetApp();
    // Only the main window's end quits the application; the pointer is cleared first so that it
    // does not outlive the object.
    if (pApp && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Must stay last, since no member may be touched after it.
    delete this;
}
