/*
 * Draws the closed combo, moves its selection from the keyboard and opens or closes the popup that
 * lists its strings. m_pDropDown records whether a popup is open: ShowDropDown sets it before the
 * window is created and clears it before closing, and OnDropDownGone clears it when the popup
 * reports its own end. Selection changes by index go through SetCurSel, which repaints and
 * notifies the owner. A close caused by a click on the combo stamps m_lastClickClose, and the next
 * press in OnLButtonDown uses that stamp up.
 */
#include "uikit/ComboElement.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "uikit/ComboDropDown.h"
#include "uikit/DrawingUtils.h"
#include "uikit/ITextStyle.h"

namespace
{
const UINT ArrowBitmap = 2005;
const UINT ArrowBitmapDisabled = 2006;
DWORD DefaultTick() { return ::GetTickCount(); }
DWORD (*g_pfnTick)() = DefaultTick;
}

void CComboElement::SetTickSource(DWORD (*pfnTick)()) { g_pfnTick = pfnTick ? pfnTick : DefaultTick; }

CComboElement::~CComboElement()
{
    SetCounted<ITextStyle>(m_pStyle, nullptr);
}

void STDMETHODCALLTYPE CComboElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    HDC hDC = *pDC;
    RECT rc = {left, top, right, bottom};
    bool open = m_pDropDown != nullptr;
    // While the list is open the combo is drawn as unfocused, whatever HasFocus says.
    bool focused = HasFocus() && !open;
    bool flat = (OwnerStyle() & StyleAlternate) != 0;
    HybridElement::DrawInputFrame(hDC, rc, false,
                                  focused ? ::GetSysColor(COLOR_HIGHLIGHT) : ::GetSysColor(COLOR_WINDOW));
    UINT bitmap = IsEnabled() ? ArrowBitmap : ArrowBitmapDisabled;
    SIZE arrow = GetBitmapSize(bitmap);
    RECT button;
    if (flat) {
        // The alternate style makes the button as wide as the arrow bitmap; otherwise it is 16
        // pixels wide, so right = 100 gives 82 to 98.
        button = {right - 2 - arrow.cx, top + 2, right - 2, bottom - 2};
    } else {
        button = {right - 2 - 16, top + 2, right - 2, bottom - 2};
        if (open) {
            pDC->FillSolidRect(button, ::GetSysColor(COLOR_BTNFACE));
            CBrush edge;
            edge.CreateSolidBrush(HybridGrey);
            ::FrameRect(hDC, &button, edge);
        } else {
            RECT frame = button;
            ::DrawFrameControl(hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH);
        }
    }
    RECT content = button;
    // The arrow moves one pixel right and down with the open button, which makes it look pressed.
    if (open && !flat)
        ::OffsetRect(&content, 1, 1);
    DrawTransparentBitmap(bitmap, hDC, content, HybridWhite);
    // Without a selection (m_sel is -1) the frame and arrow stay but no text is drawn.
    if (m_sel < 0 || m_sel >= GetCount())
        return;
    RECT text = {left + 3 + 3, top + 3, button.left - 3, bottom - 3};
    if (focused && !flat) {
        ::SetTextColor(hDC, 0);
        ::SetBkColor(hDC, HybridWhite);
        ::DrawFocusRect(hDC, &text);
    }
    ::InflateRect(&text, -1, 0);
    CSelectObject font(hDC, HybridElement::FontOf(m_pStyle));
    COLORREF color = focused ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : (m_pStyle ? m_pStyle->GetTextColor() : 0);
    HybridElement::DrawTextLine(hDC, m_strings[static_cast<size_t>(m_sel)], text,
                                (flat ? DT_CENTER : DT_LEFT) | DT_VCENTER | DT_END_ELLIPSIS, color, false);
}

int STDMETHODCALLTYPE CComboElement::GetHeight(int width)
{
    return HybridElement::LineHeight(GetCtrl(), HybridElement::FontOf(m_pStyle)) + 8;
}

bool STDMETHODCALLTYPE CComboElement::OnLButtonDown(POINT pt)
{
    // The press that closed the popup can arrive here after m_pDropDown is already null and would
    // open it again, so it is swallowed. Zero means no stamp. The unsigned subtraction survives a
    // wrap of the tick count: a stamp of 0xFFFFFFF0 and a clock of 0x10 give 32 ms.
    if (m_lastClickClose && g_pfnTick() - m_lastClickClose < ReopenGuardMs) {
        m_lastClickClose = 0;
        return true;
    }
    m_lastClickClose = 0;
    ShowDropDown(!m_pDropDown, false);
    return true;
}

bool STDMETHODCALLTYPE CComboElement::OnKeyDown(UINT key, UINT flags)
{
    if (key != VK_DOWN && key != VK_UP)
        return false;
    if (::GetKeyState(VK_MENU) & 0x8000) {
        ShowDropDown(key == VK_DOWN, false);
        return true;
    }
    // From no selection, Down gives row 0 and Up gives -2, which is dropped. The key counts as
    // handled even at either end of the list.
    int next = m_sel + (key == VK_DOWN ? 1 : -1);
    if (next >= 0 && next < GetCount())
        SetCurSel(next);
    return true;
}

void STDMETHODCALLTYPE CComboElement::OnRemove()
{
    if (m_pDropDown)
        m_pDropDown->Close();
}

int STDMETHODCALLTYPE CComboElement::AddString(const char* text)
{
    m_strings.push_back(text ? text : "");
    return GetCount() - 1;
}

const char* STDMETHODCALLTYPE CComboElement::GetString(int index)
{
    return index >= 0 && index < GetCount() ? m_strings[static_cast<size_t>(index)].GetString() : nullptr;
}

void STDMETHODCALLTYPE CComboElement::SetCurSel(int index)
{
    // An index out of range or already selected causes no notification. Passing -1 therefore
    // cannot clear the selection; ResetContent does that.
    if (index < 0 || index >= GetCount() || index == m_sel)
        return;
    m_sel = index;
    Invalidate();
    NotifyOwner(NotifyComboSelChanged);
}

void STDMETHODCALLTYPE CComboElement::ResetContent()
{
    m_strings.clear();
    bool had = m_sel >= 0;
    m_sel = -1;
    if (had) {
        Invalidate();
        NotifyOwner(NotifyComboSelChanged);
    }
}

void STDMETHODCALLTYPE CComboElement::ShowDropDown(bool show, bool closedByClick)
{
    CHybridCtrl* pCtrl = GetCtrl();
    if (!pCtrl || !m_pItem)
        return;
    if (show && !m_pDropDown) {
        RECT work = {};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        RECT item = OwnerRect();
        pCtrl->ClientToScreen(&item);
        CWnd* pOwner = CWnd::FromHandle(::GetParent(pCtrl->m_hWnd));
        CComboDropDown* pDropDown = new CComboDropDown(this, pOwner ? pOwner : pCtrl);
        // Stored before Create, so an OnDropDownGone that arrives during creation finds a matching
        // pointer.
        m_pDropDown = pDropDown;
        if (!pDropDown->Create(CComboDropDown::TemplateId, pOwner ? pOwner : pCtrl)) {
            // Once creation has reached the object it deletes itself, so deleting it here as well
            // would free it twice.
            if (!CWnd::LastCreateReachedObject())
                delete pDropDown;
            m_pDropDown = nullptr;
            return;
        }
        int width = item.right - item.left;
        // The real width comes first because the row height depends on it; the height of 10 is
        // provisional.
        pDropDown->SetWindowPos(nullptr, 0, 0, width, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // At most MaxRows rows show: 20 strings of 16 pixels give 15 * 16 + 2 = 242.
        int h = std::min(GetCount(), MaxRows) * pDropDown->GetRowHeight() + 2;
        // Below the item if it fits, else above: an item from 1000 to 1020, h = 82 and a work area
        // ending at 1040 give y = 918.
        int y = item.bottom;
        if (y + h > work.bottom)
            y = item.top - h;
        int x = std::max(static_cast<int>(item.left), static_cast<int>(work.left));
        if (x + width > work.right)
            x = work.right - width;
        pDropDown->SetWindowPos(HWND_TOP, x, y, width, h, SWP_SHOWWINDOW);
        pDropDown->GetList().SetFocus();
    } else if (!show && m_pDropDown) {
        // Only a close with the cursor over the combo sets the guard; after a click elsewhere the
        // next press opens at once.
        if (closedByClick) {
            POINT cursor;
            ::GetCursorPos(&cursor);
            RECT item = OwnerRect();
            pCtrl->ClientToScreen(&item);
            if (::PtInRect(&item, cursor))
                m_lastClickClose = g_pfnTick();
        }
        CComboDropDown* pDropDown = m_pDropDown;
        // Cleared before Close, so a nested request to hide finds no popup and does nothing.
        m_pDropDown = nullptr;
        // The extra reference keeps the element alive while closing and moving the focus run other
        // code.
        AddRef();
        pDropDown->Close();
        pCtrl->SetFocus();
        pCtrl->SetCurrentItem(m_pItem, true);
        Release();
    }
    Invalidate();
}

void CComboElement::OnDropDownGone(CComboDropDown* pDropDown)
{
    // The comparison keeps a late notice from an old popup from clearing the pointer to a newer
    // one.
    if (m_pDropDown == pDropDown)
        m_pDropDown = nullptr;
}

void STDMETHODCALLTYPE CComboElement::SetStyle(ITextStyle* pStyle)
{
    SetCounted(m_pStyle, pStyle);
}
