/*
 * Lets the user pick a traffic mode from a small drop-down window and places such windows beside
 * their tool-bar button. Open creates the window, OnInitDialog fills the list, and the measured
 * content height then decides the final size. A choice comes back to WindowProc as messages from
 * the list: one sets the mode, a later one closes the popup. g_pTrafficModePopup follows the popup
 * from OnInitDialog until OnClose or the destructor.
 */
#include "ui/TrafficModePopup.h"

#include "core/Settings.h"
#include "resources/resource.h"
#include "uikit/ColumnSet.h"
#include "uikit/IHybridItem.h"

namespace {

CTrafficModePopup* g_pTrafficModePopup = nullptr;

const COLORREF kPictureTransparent = 0xFF0000;
// Posted to itself: close after the choice the same click posted has been taken.
const UINT MsgCloseAfterChoice = WM_APP + 0x62;

}  // namespace

POINT ToolBarPopupOrigin(const RECT& rcButton, int nPopupWidth, int nDesktopWidth)
{
    POINT pt = {rcButton.right, rcButton.top};
    // On a desktop 1920 wide with a popup of 150, a button at 1000 to 1024 lies beyond 960 and
    // gets x = 850; one at 100 to 124 gets x = 124.
    if (rcButton.left > nDesktopWidth / 2)
        pt.x = rcButton.left - nPopupWidth;
    return pt;
}

void ShowToolBarPopup(CWnd* pPopup, CWnd* pControl, const RECT& rcButton, int cx, int cy)
{
    RECT desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    POINT pt = ToolBarPopupOrigin(rcButton, cx, desktop.right - desktop.left);
    ::SetWindowPos(pPopup->m_hWnd, nullptr, pt.x, pt.y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    pPopup->ShowWindow(SW_SHOW);
    RECT rc;
    // Read after the resize, since the control is fitted to the new client area with one pixel
    // left free on each side.
    pPopup->GetClientRect(&rc);
    if (pControl->m_hWnd)
        pControl->MoveWindow(1, 1, rc.right - 2, rc.bottom - 2);
}

CTrafficModePopup* CTrafficModePopup::GetInstance() { return g_pTrafficModePopup; }

CTrafficModePopup::CTrafficModePopup(CWnd* pOwner) : CPopupDialog(IDD_TRAFFIC_MODE_POPUP, pOwner, TRUE) {}

CTrafficModePopup::~CTrafficModePopup()
{
    if (g_pTrafficModePopup == this)
        g_pTrafficModePopup = nullptr;
}

CTrafficModePopup* CTrafficModePopup::Open(CWnd* pOwner, const RECT& rcButton)
{
    CTrafficModePopup* pPopup = new CTrafficModePopup(pOwner);
    if (!pPopup->Create(IDD_TRAFFIC_MODE_POPUP, pOwner)) {
        delete pPopup;
        return nullptr;
    }
    // Laid out at the popup's width first, so the content height is known.
    pPopup->m_ctrl.MoveWindow(1, 1, Width, 10);
    // The height of 10 above is only provisional: the layout depends on the width, and the 2 added
    // below are the free pixels above and below the list.
    pPopup->m_ctrl.RecalcLayout();
    ShowToolBarPopup(pPopup, &pPopup->m_ctrl, rcButton, Width, pPopup->m_ctrl.GetContentHeight() + 2);
    return pPopup;
}

BOOL CTrafficModePopup::OnInitDialog()
{
    BOOL result = CPopupDialog::OnInitDialog();
    g_pTrafficModePopup = this;
    m_ctrl.Create(this, IDC_TRAYPOPUP_CONTROL);
    m_ctrl.SetSingleSelection(true);
    CColumnSet* pColumns = nullptr;
    IHybridItem* rows[4] = {};
    // The arguments are variadic, so their order and types must follow the markup exactly. The
    // numbers 0 to 3 given to the rows are the traffic modes, in the same order as rows[].
    PrintMarkup(&m_ctrl,
                "H(%w%w%r)C(%h%S){P(%B)T(%T%S%I%C)}C(%h){P(%B)T(%T%S%I%C)}C(%h){P(%B)T(%T%S%I%C)}"
                "C(%h){P(%B)T(%T%S%I%C)}",
                20, 80, &pColumns,
                &pColumns, StylePercentColumns, IDB_MODE_FAST, kPictureTransparent, IDS_MODE_FAST, StyleFramed, 0, &rows[0],
                &pColumns, IDB_MODE_MEDIUM, kPictureTransparent, IDS_MODE_MEDIUM, StyleFramed, 1, &rows[1],
                &pColumns, IDB_MODE_SLOW, kPictureTransparent, IDS_MODE_SLOW, StyleFramed, 2, &rows[2],
                &pColumns, IDB_MODE_STOPPED, kPictureTransparent, IDS_MODE_STOPPED, StyleFramed, 3, &rows[3]);
    int mode = GetTrafficMode();
    for (int i = 0; i < 4; i++) {
        if (!rows[i])
            continue;
        if (i == mode) {
            rows[i]->SetSelected(true);
            m_ctrl.SetCurrentItem(rows[i], false);
        }
        // Each row pointer carries a reference that is given back here, selected or not.
        rows[i]->Release();
    }
    if (pColumns)
        pColumns->Release();
    return result;
}

void CTrafficModePopup::OnSize(UINT nType, int cx, int cy)
{
    CPopupDialog::OnSize(nType, cx, cy);
    if (m_ctrl.m_hWnd && cx > 2 && cy > 2)
        m_ctrl.MoveWindow(1, 1, cx - 2, cy - 2);
}

void CTrafficModePopup::OnClose()
{
    // Compared with this, so that a popup on its way out cannot clear the pointer of another one.
    if (g_pTrafficModePopup == this)
        g_pTrafficModePopup = nullptr;
}

LRESULT CTrafficModePopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgSelChanged:
        // wParam is unsigned, so a negative value also fails this test and leaves the mode alone.
        if (wParam <= 3)
            SetTrafficMode(static_cast<int>(wParam));
        return 0;
    case MsgHybridNotify:
        if (wParam == NotifyLeftButtonUp)
            PostMessage(MsgCloseAfterChoice);
        return 0;
    case MsgCloseAfterChoice:
        if (!IsClosing())
            Close();
        return 0;
    case WM_ACTIVATE:
        // Closing can itself deactivate the window, hence the IsClosing test. The base class sees
        // the message before Close, and no member is touched afterwards because the popup deletes
        // itself.
        if (LOWORD(wParam) == WA_INACTIVE && !IsClosing()) {
            CPopupDialog::WindowProc(message, wParam, lParam);
            Close();
            return 0;
        }
        break;
    default:
        break;
    }
    return CPopupDialog::WindowProc(message, wParam, lParam);
}
