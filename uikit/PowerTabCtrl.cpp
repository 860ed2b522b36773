/*
 * Runs a tab strip in a window class of its own. Insertions, text changes and resizing post a
 * single MsgTabRelayout through RequestLayout, and RecalcLayout then gives each tab its rectangle,
 * which the mouse handlers use for hit tests. Clicks change the selected flags in the tab records,
 * and the parent hears of them by posted message.
 */
#include "uikit/PowerTabCtrl.h"

#include "classlib/Gdi.h"
#include "classlib/WinApp.h"
#include "uikit/ToolkitMessages.h"
#include "uikit/WindowFunctions.h"

const char CPowerTabCtrl::kClassName[] = "Orvane_PowerTabCtrl";

namespace {

bool RegisterTabClass()
{
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSA wc = {};
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive; WindowProc treats that message as one
    // more press, so the second of two quick clicks counts too.
    wc.style = CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = CWnd::GetStandardWndProc();
    wc.hInstance = AfxGetInstanceHandle();
    wc.lpszClassName = CPowerTabCtrl::kClassName;
    // A class that is already registered counts as success. A real failure is not remembered, so
    // the next Create tries again.
    if (!::RegisterClassA(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    registered = true;
    return true;
}

}  // namespace

CPowerTabCtrl::CPowerTabCtrl()
    : m_nTallestTab(0), m_nMaxTabWidth(0), m_bBold(0), m_bMultiSelect(1), m_bLayoutPending(0), m_nPressedTab(-1)
{
}

CPowerTabCtrl::~CPowerTabCtrl()
{
    // The window goes first, while the tabs and this class's handlers still exist for the messages
    // that destruction sends.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    m_tabs.RemoveAll();
}

BOOL CPowerTabCtrl::Create(CWnd* pParent, UINT nID)
{
    if (!RegisterTabClass())
        return FALSE;
    RECT rc = {0, 0, 0, 0};
    return CreateEx(0, kClassName, "PowerTabCtrl", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc,
                    pParent, nID);
}

int CPowerTabCtrl::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_toolTip.Create(m_hWnd, TTS_ALWAYSTIP))
        m_toolTip.Activate(TRUE);
    return 0;
}

void CPowerTabCtrl::OnDestroy()
{
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.DestroyWindow();
    CWnd::OnDestroy();
}

CPowerTab* CPowerTabCtrl::GetTab(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_tabs.GetSize() ? m_tabs[nIndex] : nullptr;
}

void CPowerTabCtrl::InsertTab(int nIndex, const char* lpszText, HICON hIcon, const char* lpszToolTip)
{
    // An index out of range, such as -1, appends the tab.
    if (nIndex < 0 || nIndex > m_tabs.GetSize())
        nIndex = m_tabs.GetSize();
    m_tabs.InsertAt(nIndex, new CPowerTab(lpszText, hIcon, lpszToolTip, m_hWnd));
    RequestLayout();
}

void CPowerTabCtrl::InsertSeparator(int nIndex)
{
    InsertTab(nIndex, "^");
}

void CPowerTabCtrl::SetTabText(int nIndex, const char* lpszText)
{
    CPowerTab* pTab = GetTab(nIndex);
    if (!pTab || !lpszText || !*lpszText)
        return;
    pTab->m_strText = lpszText;
    RequestLayout();
}

void* CPowerTabCtrl::GetTabData(int nIndex) const
{
    CPowerTab* pTab = GetTab(nIndex);
    return pTab ? pTab->m_pData : nullptr;
}

void CPowerTabCtrl::SetTabData(int nIndex, void* pData)
{
    if (CPowerTab* pTab = GetTab(nIndex))
        pTab->m_pData = pData;
}

int CPowerTabCtrl::GetCurSel() const
{
    for (int i = 0; i < m_tabs.GetSize(); ++i)
        if (m_tabs[i]->m_bSelected)
            return i;
    return -1;
}

void CPowerTabCtrl::RemoveAllTabs()
{
    m_tabs.RemoveAll();
    // The old index would refer to a deleted tab.
    m_nPressedTab = -1;
}

void CPowerTabCtrl::RequestLayout()
{
    // Several changes in a row share one posted layout. Before the window exists nothing is posted
    // and the flag stays clear, so a later request can still go out.
    if (m_bLayoutPending || !m_hWnd)
        return;
    m_bLayoutPending = 1;
    PostMessage(MsgTabRelayout);
}

void CPowerTabCtrl::RecalcLayout()
{
    m_nTallestTab = 0;
    int x = 0;
    {
        CClientDC dc(m_hWnd);
        HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        // All tabs are measured in the same font, selected or not, so a change of selection needs
        // no new layout.
        CSelectObject use(dc, m_bBold ? GetBoldFont(hFont) : hFont);
        for (CPowerTab* pTab : m_tabs) {
            int textWidth = 0, height = 0;
            if (pTab->IsSeparator()) {
                // A separator becomes -5 + 24 = 19 pixels wide. Its height stays 0, so its
                // rectangle is empty and PtInRect never hits it.
                textWidth = -5;
            } else {
                if (!pTab->m_strText.IsEmpty()) {
                    SIZE extent = dc.GetTextExtent(pTab->m_strText);
                    textWidth = extent.cx;
                    height = extent.cy + 4;
                }
                if (pTab->m_hIcon) {
                    textWidth += pTab->m_nIconWidth + 3;
                    // The icon replaces the text height. A text 40 wide with an icon of 16 by 16
                    // gives a width of 40 + 19 + 24 = 83 and a height of 16 + 4 + 6 = 26.
                    height = pTab->m_nIconHeight + 4;
                }
                height += 6;
                if (height > m_nTallestTab)
                    m_nTallestTab = height;
            }
            int width = textWidth + 24;
            if (m_nMaxTabWidth > 0 && m_nMaxTabWidth < width)
                width = m_nMaxTabWidth;
            pTab->m_rect = RECT{x, 0, x + width, height};
            // The next tab starts 4 pixels early: after a tab from 0 to 83 it begins at 79.
            x += width - 4;
        }
    }
    RECT client;
    GetClientRect(&client);
    const int count = m_tabs.GetSize();
    if (count > 0 && m_tabs[count - 1]->m_rect.right > client.right) {
        // Every tab gives up the same share (rounded toward zero) plus one pixel.
        const int overflow = client.right - m_tabs[count - 1]->m_rect.right;
        // The overflow is negative. With three tabs ending at 231 in a client area of 200 it is
        // -31, so a is -10 and each tab loses 11 pixels. The tabs move by 0, -11 and -22, and the
        // last one ends at 231 - 33 = 198. The extra pixel covers the remainder lost in the
        // division.
        const int a = overflow / count;
        int shift = 0;
        for (CPowerTab* pTab : m_tabs) {
            ::OffsetRect(&pTab->m_rect, shift, 0);
            pTab->m_rect.right += a - 1;
            shift += a - 1;
        }
    }
    // From here on a new request posts a new message.
    m_bLayoutPending = 0;
    Invalidate();
}

void CPowerTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RequestLayout();
}

void CPowerTabCtrl::PostToParent(UINT message)
{
    ::PostMessageA(GetParentHwnd(), message, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CPowerTabCtrl::OnLButtonDown(UINT nFlags, POINT pt)
{
    ::SetCapture(m_hWnd);
    m_nPressedTab = -1;
    // This first pass only finds out whether a tab was hit, so a click beside the tabs leaves the
    // selection alone and posts nothing.
    bool anyHit = false;
    for (int i = m_tabs.GetSize() - 1; i >= 0 && !anyHit; --i)
        anyHit = ::PtInRect(&m_tabs[i]->m_rect, pt) != FALSE;
    if (!anyHit)
        return;
    const bool toggle = (nFlags & MK_CONTROL) && m_bMultiSelect;
    // From the last tab back: where tabs overlap, the later one is hit.
    for (int i = m_tabs.GetSize() - 1; i >= 0; --i) {
        CPowerTab* pTab = m_tabs[i];
        if (pTab->IsSeparator()) {
            if (!toggle)
                pTab->m_bSelected = 0;
            continue;
        }
        // A negative m_nPressedTab also means that no hit has been found yet. With tabs at 0 to 83
        // and 79 to 150, a click at 80 goes to the second; the first then takes the other branch
        // and is deselected by a plain click.
        if (m_nPressedTab < 0 && ::PtInRect(&pTab->m_rect, pt)) {
            m_nPressedTab = i;
            // Toggling can leave no tab selected, in which case GetCurSel returns -1.
            pTab->m_bSelected = toggle ? !pTab->m_bSelected : 1;
        } else if (!toggle) {
            pTab->m_bSelected = 0;
        }
    }
    Invalidate();
    // Posted for every hit, even when the clicked tab was already the selected one.
    PostToParent(MsgSelChanged);
}

void CPowerTabCtrl::OnMouseMove(POINT pt)
{
    // The strip holds the capture from button down to button up, and the hot marks stay frozen
    // meanwhile.
    if (::GetCapture() == m_hWnd)
        return;
    CPowerTab* pHot = nullptr;
    for (int i = m_tabs.GetSize() - 1; i >= 0; --i) {
        CPowerTab* pTab = m_tabs[i];
        if (!pHot && ::PtInRect(&pTab->m_rect, pt)) {
            pHot = pTab;
            pTab->m_bHot = 1;
        } else {
            pTab->m_bHot = 0;
        }
    }
    if (pHot) {
        // No mouse move arrives once the pointer has left the strip, so a timer has to notice it.
        // Setting it again with the same id restarts it instead of adding another.
        SetTimer(kHoverTimer, 100);
        // Re-registering only moves the one tool and changes its text.
        m_toolTip.AddTool(m_hWnd, kToolId, pHot->m_strToolTip, pHot->m_rect);
    }
    Invalidate();
}

void CPowerTabCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    POINT pt;
    RECT rc;
    ::GetCursorPos(&pt);
    GetWindowRect(&rc);
    // Both are in screen coordinates. The timer keeps running while the pointer is over the
    // window.
    if (::PtInRect(&rc, pt))
        return;
    for (CPowerTab* pTab : m_tabs)
        pTab->m_bHot = 0;
    KillTimer(kHoverTimer);
    Invalidate();
}

BOOL CPowerTabCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip gets the message before it is dispatched to the strip.
    m_toolTip.ActivateAndRelay(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CPowerTabCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgTabRelayout:
        RecalcLayout();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        ::ReleaseCapture();
        return 0;
    case WM_RBUTTONDOWN:
        PostToParent(MsgTabRightClick);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    // Here wParam carries the device context to draw into, and the same Paint serves it as serves
    // the screen.
    case WM_PRINTCLIENT: {
        RECT rc;
        GetClientRect(&rc);
        Paint(reinterpret_cast<HDC>(wParam), rc);
        return 0;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CPowerTabCtrl::OnPaint()
{
    CPaintDC dc(m_hWnd);
    RECT rc;
    GetClientRect(&rc);
    // Checked after the CPaintDC is made, since BeginPaint must validate the window even when
    // there is nothing to draw; otherwise WM_PAINT would keep coming.
    if (rc.right <= 0 || rc.bottom <= 0)
        return;
    // Drawn off screen and copied in one go, so the strip never flickers.
    HDC hMem = ::CreateCompatibleDC(dc);
    CBitmap buffer;
    buffer.Attach(::CreateCompatibleBitmap(dc, rc.right, rc.bottom));
    // If the memory context or the bitmap could not be created, this paint draws nothing.
    if (hMem && buffer.GetSafeHandle()) {
        CSelectObject use(hMem, buffer);
        Paint(hMem, rc);
        ::BitBlt(dc, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
    }
    if (hMem)
        ::DeleteDC(hMem);
}
