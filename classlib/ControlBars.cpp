/*
 * Wraps the common controls' status bar and tool bar as bars that a frame lays out. CreateBar
 * makes the window and registers the bar with a parent that is a CFrameWnd; OnDestroy or the
 * destructor takes it off again. The status bar keeps its panes in m_panes and pushes widths and
 * texts from there to the control, so changes go through the vector first. The tool bar keeps no
 * copy of its buttons and asks the control each time. CalcHeight tells the frame how much room to
 * reserve.
 */
#include <windows.h>
#include <commctrl.h>

#include "classlib/CmdUI.h"
#include "classlib/ControlBars.h"
#include "classlib/FrameWnd.h"
#include "classlib/Gdi.h"
#include "classlib/WinApp.h"

CControlBar::CControlBar() : m_dwBarStyle(0), m_nBarID(0), m_pDockSite(nullptr) {}

CControlBar::~CControlBar()
{
    // Reached with a dock site when OnDestroy has not run; OnDestroy clears the pointer, so the
    // bar is removed once.
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
}

BOOL CControlBar::CreateBar(const char* lpszClass, DWORD dwCtrlStyle, DWORD dwBarStyle, CWnd* pParent, UINT nID)
{
    // With the status bar's default style 0x50004000, 0x4000 is kept here as the placement, and
    // the window gets 0x50000000 plus the control's own low bits, such as 0x0100 for the size
    // grip.
    m_dwBarStyle = dwBarStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    m_nBarID = nID;
    // The placement bits share the low word with the control's own styles: keep only window styles.
    DWORD style = (dwBarStyle & 0xFFFF0000u) | (dwCtrlStyle & 0x0000FFFFu) | WS_CHILD;
    RECT rc = {0, 0, 0, 0};
    if (!CreateEx(0, lpszClass, "", style, rc, pParent, nID))
        return FALSE;
    // Null for a parent that is not a frame; such a bar is never registered, and its owner must
    // place and update it.
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParent);
    if (m_pDockSite)
        m_pDockSite->AddControlBar(this);
    return TRUE;
}

void CControlBar::OnDestroy()
{
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

// ---- status bar ----

BOOL CStatusBar::Create(CWnd* pParent, DWORD dwStyle, UINT nID)
{
    DWORD ctrl = 0;
    // A grip makes sense just on a parent the user can resize.
    if (pParent && (pParent->GetStyle() & WS_THICKFRAME))
        ctrl |= SBARS_SIZEGRIP;
    return CreateBar(STATUSCLASSNAMEA, ctrl, dwStyle, pParent, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    CClientDC dc(m_hWnd);
    // Text is measured in the bar's own font, as the device context would otherwise use its
    // default font and give wrong widths.
    CSelectObject font(dc, GetFont());
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane;
        // Without an array each pane becomes a separator.
        pane.nID = lpIDArray ? lpIDArray[i] : 0;
        pane.nStyle = pane.nID == ID_SEPARATOR ? (SBPS_STRETCH | SBPS_NOBORDERS) : SBPS_NORMAL;
        if (pane.nID != ID_SEPARATOR)
            pane.strText.LoadString(pane.nID);
        pane.cxText = pane.nID == ID_SEPARATOR ? 0 : dc.GetTextExtent(pane.strText).cx;
        m_panes.push_back(pane);
    }
    // The parts must exist in the control before texts can be set on them.
    UpdateParts();
    for (int i = 0; i < GetCount(); ++i)
        ApplyText(i);
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_panes[i].nID == nIDFind)
            return i;
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // 0 stands for a bad index but is also the id of a separator pane.
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nID : 0;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    nID = m_panes[nIndex].nID;
    nStyle = m_panes[nIndex].nStyle;
    cxWidth = m_panes[nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[nIndex];
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = cxWidth < 0 ? 0 : cxWidth;
    // A changed width or stretch style moves the edges of other panes as well, so all parts are
    // laid out again, while text and borders are resent for this pane alone.
    UpdateParts();
    ApplyText(nIndex);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_panes[nIndex].nStyle = nStyle;
    UpdateParts();
    ApplyText(nIndex);
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    CString text(lpszNewText ? lpszNewText : "");
    // An unchanged text is not sent again, which avoids needless repainting when a pane is set
    // often.
    if (m_panes[nIndex].strText == text)
        return TRUE;
    m_panes[nIndex].strText = text;
    // Without bUpdate the text is just stored; a later SetPaneStyle or SetPaneInfo on the pane
    // sends it.
    if (bUpdate)
        ApplyText(nIndex);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[nIndex].strText : CString();
}

void CStatusBar::ApplyText(int nIndex)
{
    if (!m_hWnd)
        return;
    const Pane& pane = m_panes[nIndex];
    UINT type = 0;
    if (pane.nStyle & SBPS_NOBORDERS)
        type |= SBT_NOBORDERS;
    if (pane.nStyle & SBPS_POPOUT)
        type |= SBT_POPOUT;
    // A disabled pane shows nothing but keeps its text, so clearing the style brings it back.
    const char* text = (pane.nStyle & SBPS_DISABLED) ? "" : pane.strText.GetString();
    // The message packs the pane index into the low byte and the drawing type into the bits above
    // it, so the two can be combined with OR.
    SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex) | type, reinterpret_cast<LPARAM>(text));
}

void CStatusBar::UpdateParts()
{
    if (!m_hWnd || m_panes.empty())
        return;
    RECT rc;
    GetClientRect(&rc);
    const int kPadding = 10;   // borders and margins around a pane's text
    int fixed = 0;
    int stretch = -1;
    for (int i = 0; i < GetCount(); ++i) {
        // The first stretching pane takes the leftover width, whatever its cxText; further ones
        // are treated as fixed.
        if ((m_panes[i].nStyle & SBPS_STRETCH) && stretch < 0)
            stretch = i;
        else
            fixed += m_panes[i].cxText + kPadding;
    }
    int grip = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    // For a client width of 400, a grip of 17 and panes of stretch, 30 and 40, fixed is 40 + 50 =
    // 90 and free is 293. The edges come out as 293, 333 and 383, the last then replaced by -1.
    int free = rc.right - rc.left - fixed - grip;
    if (free < 0)
        free = 0;
    std::vector<int> edges(m_panes.size());
    int x = 0;
    for (int i = 0; i < GetCount(); ++i) {
        // SB_SETPARTS wants right edges, not widths, hence the running sum.
        x += (i == stretch) ? free : m_panes[i].cxText + kPadding;
        edges[i] = x;
    }
    edges.back() = -1;   // the last pane reaches the grip
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void CStatusBar::OnSize(UINT nType, int cx, int cy)
{
    // The control handles the message first, because UpdateParts reads the client width that
    // results.
    Default();
    UpdateParts();
}

int CStatusBar::CalcHeight(int)
{
    if (!m_hWnd)
        return 0;
    // A status bar picks its own height from its font when it gets WM_SIZE, so it is made to do so
    // before being measured; the width argument plays no part.
    SendMessage(WM_SIZE, 0, 0);
    RECT rc;
    GetWindowRect(&rc);
    return rc.bottom - rc.top;
}

// ---- tool bar ----

BOOL CToolBar::CreateEx(CWnd* pParent, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID)
{
    // These styles stop the control from moving and sizing itself, which would work against the
    // frame's layout.
    if (!CreateBar(TOOLBARCLASSNAMEA, dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, dwStyle,
                   pParent, nID))
        return FALSE;
    // The control must know the structure size before buttons are added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource, BOOL bButtonText)
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(241) /* RT_TOOLBAR */);
    if (!hRes)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hInst, hRes);
    DWORD size = ::SizeofResource(hInst, hRes);
    const BYTE* data = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
    if (!data || size < 8)
        return FALSE;
    // Two layouts exist: 16-bit words {version 1, width, height, count, ids...} and 32-bit words
    // {width, height, count, ids...}.
    const WORD* w16 = reinterpret_cast<const WORD*>(data);
    const DWORD* w32 = reinterpret_cast<const DWORD*>(data);
    int cx, cy, count;
    bool wide;
    // The size must cover the header and all ids: with 3 items that is 8 + 6 = 14 bytes here, and
    // 12 + 12 = 24 in the 32-bit layout. There the bound on the count also keeps the
    // multiplication from overflowing.
    if (w16[0] == 1 && size >= 8 + 2u * w16[3]) {
        cx = w16[1], cy = w16[2], count = w16[3];
        wide = false;
    } else if (size >= 12 && w32[2] < 0x10000 && size >= 12 + 4u * w32[2]) {
        cx = static_cast<int>(w32[0]), cy = static_cast<int>(w32[1]), count = static_cast<int>(w32[2]);
        wide = true;
    } else {
        return FALSE;
    }
    auto itemId = [&](int i) -> UINT { return wide ? w32[3 + i] : w16[4 + i]; };
    std::vector<TBBUTTON> buttons(count);
    std::vector<CString> texts(count);
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[i];
        b = TBBUTTON();
        UINT id = itemId(i);
        if (id == 0) {
            b.fsStyle = TBSTYLE_SEP;
            continue;
        }
        // Separators use no image, so ids {100, 0, 101} get images 0, none and 1, and image ends
        // as 2, the number of pictures in the bitmap.
        b.iBitmap = image++;
        b.idCommand = static_cast<int>(id);
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = TBSTYLE_BUTTON;
        b.iString = -1;
        if (bButtonText) {
            CString s;
            s.LoadString(id);
            // The string holds a prompt and a label split by a newline: "Open a file\nOpen" gives
            // the label "Open". Without a newline the button has no text.
            int nl = s.Find('\n');
            texts[i] = nl < 0 ? CString() : s.Mid(nl + 1);
            if (!texts[i].IsEmpty()) {
                // The bar's string pool takes a list ended by an empty string.
                std::vector<char> pool(texts[i].GetString(), texts[i].GetString() + texts[i].GetLength());
                pool.push_back('\0');
                pool.push_back('\0');
                // The control returns the index of the added string, which the button refers to.
                b.iString = SendMessage(TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(pool.data()));
            }
        }
    }
    // The image size must be set before the bitmap is added, since the control uses it to cut the
    // strip into images.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy));
    if (::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), MAKEINTRESOURCEA(2) /* RT_BITMAP */)) {
        TBADDBITMAP ab = {hInst, nIDResource};
        SendMessage(TB_ADDBITMAP, image, reinterpret_cast<LPARAM>(&ab));
    }
    SendMessage(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessage(TB_AUTOSIZE);
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    SendMessage(TB_AUTOSIZE);
}

void CToolBar::SetImageLists(HIMAGELIST hNormal, HIMAGELIST hDisabled, HIMAGELIST hHot)
{
    // The normal list is sent even when null, which removes the current one; a null disabled or
    // hot list leaves the earlier one in place.
    SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(hNormal));
    if (hDisabled)
        SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(hDisabled));
    if (hHot)
        SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hHot));
    SendMessage(TB_AUTOSIZE);
}

int CToolBar::GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind));
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b = {};
    if (!SendMessage(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(&b)))
        return 0;
    // Separators answer 0 like a bad index, so UpdateButtons can skip both with one test.
    return (b.fsStyle & TBSTYLE_SEP) ? 0 : static_cast<UINT>(b.idCommand);
}

BOOL CToolBar::GetItemRect(int nIndex, RECT* pRect) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    return SendMessage(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(pRect)) != 0;
}

int CToolBar::CalcHeight(int)
{
    int bottom = 0;
    for (int i = 0; i < GetCount(); ++i) {
        RECT rc;
        // Takes the lowest button edge, so wrapped rows count: a second row ending at 46 gives a
        // height of 50. Buttons without a rectangle, such as hidden ones, are passed over.
        if (GetItemRect(i, &rc) && rc.bottom > bottom)
            bottom = rc.bottom;
    }
    // With no measurable button, the control's nominal button height is used, so an empty bar
    // still has a height.
    if (bottom == 0)
        bottom = HIWORD(SendMessage(TB_GETBUTTONSIZE));
    return bottom + 4;
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget) { UpdateButtons(pTarget); }

void CToolBar::UpdateButtons(CCmdTarget* pTarget)
{
    if (!m_hWnd)
        return;
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        UINT id = GetItemID(i);
        if (id == 0)
            continue;
        // A fresh object per button keeps one button's state from carrying over to the next; it
        // names the command, the position and the bar window before DoUpdate takes it to the
        // target.
        CToolCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = static_cast<UINT>(i);
        ui.m_hOther = m_hWnd;
        ui.DoUpdate(pTarget);
    }
}
