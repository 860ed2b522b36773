/*
 * Keeps one owner-drawn item working across changes of the menu bar. m_menuBar owns the menu
 * handle and the window only uses it, so a bar is taken off the window or replaced there before it
 * is destroyed. Every newly attached bar has to pass through AddWebAddressItem, which makes
 * Windows ask for the item's size and drawing. OnDrawItem records where the item is on the screen,
 * and OnSetCursor tests the mouse against that.
 */
#include <windows.h>

#include "classlib/Gdi.h"
#include "classlib/WinApp.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/OVFrameWnd.h"
#include "ui/ShellOpen.h"

namespace {

// The font the menu bar is drawn with: the window's own, else the system's menu font.
HFONT MenuFont(HWND hWnd, CFont& owned)
{
    // A font from WM_GETFONT belongs to the window. The fallback is created in owned, so the
    // caller must keep that object for as long as it uses the handle.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hWnd, WM_GETFONT, 0, 0));
    if (hFont)
        return hFont;
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof ncm;
    if (::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0) && owned.CreateFontIndirect(&ncm.lfMenuFont))
        return owned;
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

// An empty rectangle contains no point, so no hand cursor appears before the item is first drawn.
COVFrameWnd::COVFrameWnd() : m_rcLink{0, 0, 0, 0} {}

COVFrameWnd::~COVFrameWnd() {}

int COVFrameWnd::OnCreate(LPCREATESTRUCTA lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_menuBar.Attach(GetMenu());
    AddWebAddressItem();
    return 0;
}

void COVFrameWnd::OnDestroy()
{
    // The menu bar is ours: keep the window from destroying it as well.
    SetMenu(nullptr);
    CFrameWnd::OnDestroy();
}

void COVFrameWnd::SetMenuBar(UINT nIDMenu)
{
    if (nIDMenu == 0) {   // a page without a menu bar
        SetMenu(nullptr);
        m_menuBar.DestroyMenu();
        DrawMenuBar();
        return;
    }
    // If the menu cannot be loaded, the present bar stays in use. Otherwise the window gets the
    // new menu before Attach destroys the old one, and Detach keeps the local object from
    // destroying the new one.
    CMenu menu;
    if (!menu.LoadMenu(nIDMenu))
        return;
    SetMenu(menu);
    m_menuBar.Attach(menu.Detach());   // destroys the previous bar
    AddWebAddressItem();
}

void COVFrameWnd::AddWebAddressItem()
{
    if (!m_menuBar.GetSafeHmenu())
        return;
    // For an owner-drawn item Windows keeps this pointer, not a copy of the text, and returns it
    // as itemData when drawing. The string must live as long as the item.
    const char* address = GetProductWebAddress();
    m_menuBar.ModifyMenu(ID_WEB_ADDRESS, MF_BYCOMMAND | MF_OWNERDRAW | MF_RIGHTJUSTIFY, ID_WEB_ADDRESS,
                         address ? address : "");
    DrawMenuBar();
}

void COVFrameWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS)
{
    if (!lpMIS || lpMIS->CtlType != ODT_MENU) {
        CFrameWnd::OnMeasureItem(nIDCtl, lpMIS);
        return;
    }
    CClientDC dc(m_hWnd);
    // Declared before the selection, so it is destroyed after it. OnDrawItem uses the same font,
    // which makes the measured width fit the drawn text.
    CFont menuFont;
    CSelectObject font(dc, MenuFont(m_hWnd, menuFont));
    const char* address = GetProductWebAddress();
    SIZE size = dc.GetTextExtent(address ? address : "");
    lpMIS->itemWidth = static_cast<UINT>(size.cx + 5);
    if (lpMIS->itemHeight < static_cast<UINT>(size.cy))
        lpMIS->itemHeight = static_cast<UINT>(size.cy);
}

void COVFrameWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
{
    if (!lpDIS || lpDIS->CtlType != ODT_MENU) {
        CFrameWnd::OnDrawItem(nIDCtl, lpDIS);
        return;
    }
    CDC dc(lpDIS->hDC);
    // Stays FALSE if the system does not know the setting, which selects the classic menu colour.
    BOOL flat = FALSE;
    ::SystemParametersInfoA(SPI_GETFLATMENU, 0, &flat, 0);
    RECT rc = lpDIS->rcItem;
    dc.FillSolidRect(rc, ::GetSysColor(flat ? COLOR_MENUBAR : COLOR_MENU));
    const char* text = reinterpret_cast<const char*>(lpDIS->itemData);
    if (text && *text) {
        CFont menuFont;
        CSelectObject font(dc, MenuFont(m_hWnd, menuFont));
        COLORREF blue = RGB(0, 0, 255);
        dc.SetTextColor(blue);
        dc.SetBkMode(TRANSPARENT);
        dc.DrawText(text, &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        SIZE size = dc.GetTextExtent(text);
        // The bottom edge of the vertically centred text: in a 20 pixel high item with top 0, text
        // 14 high gives 3 + 14 = 17.
        int y = rc.top + ((rc.bottom - rc.top) - size.cy) / 2 + size.cy;
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, blue);
        CSelectObject selPen(dc, pen);
        dc.MoveTo(rc.right - size.cx, y);
        dc.LineTo(rc.right, y);
    }
    // Menu bar items are drawn in window coordinates. Adding the window's origin gives screen
    // coordinates, as GetCursorPos does: an item at 300 in a window at 100 starts at 400.
    RECT wnd;
    GetWindowRect(&wnd);
    m_rcLink = lpDIS->rcItem;
    ::OffsetRect(&m_rcLink, wnd.left, wnd.top);
}

BOOL COVFrameWnd::OnSetCursor(HWND hWnd, UINT nHitTest, UINT message)
{
    POINT pt;
    if (::GetCursorPos(&pt) && ::PtInRect(&m_rcLink, pt)) {
        HCURSOR hHand = ::LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_HAND_LINK));
        if (hHand) {
            ::SetCursor(hHand);
            return TRUE;
        }
    }
    return CFrameWnd::OnSetCursor(hWnd, nHitTest, message);
}

BOOL COVFrameWnd::OnCommandId(UINT nID)
{
    if (nID == ID_WEB_ADDRESS) {
        CString url = CString("http://") + GetProductWebAddress();
        ShellOpenFile(m_hWnd, url);
        return TRUE;
    }
    return CFrameWnd::OnCommandId(nID);
}
