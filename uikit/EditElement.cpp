/*
 * A single-line text edit that draws its own text, selection and caret and handles keys, mouse and
 * clipboard. m_caret, m_anchor and m_end are character positions in m_text, while m_offset is the
 * number of pixels scrolled off at the left. Handlers change these and ask for a repaint, and
 * Paint derives the picture from them. PrefixWidth turns positions into pixels for Paint,
 * ScrollToCaret and HitPosition alike, so the three agree. SetFocus starts and stops the blink
 * timer, whose id is in m_timer, negative when there is none.
 */
#include "uikit/EditElement.h"

#include <algorithm>
#include <cstdlib>

#include "classlib/Gdi.h"
#include "classlib/OffscreenDC.h"
#include "core/RegistryKey.h"
#include "core/SystemUtils.h"
#include "uikit/EditMenuHost.h"
#include "uikit/ITextStyle.h"

CEditElement::~CEditElement()
{
    SetCounted<ITextStyle>(m_pStyle, nullptr);
}

UINT CEditElement::ReadBlinkRate()
{
    CRegistryKey key;
    CString value;
    if (!key.Open(HKEY_CURRENT_USER, "Control Panel\\Desktop") || !key.ReadString("CursorBlinkRate", &value))
        return 500;
    // The value is text in milliseconds. Anything that is not a positive number, such as "-1",
    // falls back to 500.
    int rate = atoi(value);
    return rate > 0 ? static_cast<UINT>(rate) : 500;
}

CString CEditElement::DisplayText() const
{
    // One star per character keeps positions in the shown text equal to those in m_text; only the
    // pixel widths differ.
    if ((m_pItem ? m_pItem->GetStyle() : 0) & StyleAlternate)
        return CString('*', m_text.GetLength());
    return m_text;
}

int CEditElement::PrefixWidth(int count)
{
    CString shown = DisplayText();
    // Clamped, so a position left beyond a shortened text measures the whole text instead of
    // reading past it.
    count = std::max(0, std::min(count, shown.GetLength()));
    return HybridElement::TextWidth(GetCtrl(), HybridElement::FontOf(m_pStyle), shown, count);
}

void STDMETHODCALLTYPE CEditElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC || right <= left || bottom <= top)
        return;
    int w = right - left, h = bottom - top;
    HDC screen = *pDC;
    // Everything is drawn off screen and copied at the end, so a blinking caret does not make the
    // field flicker.
    COffscreenDC mem(screen, w, h);
    if (!mem.Valid())
        return;
    CDC dc(mem);
    RECT rc = {0, 0, w, h};
    dc.FillSolidRect(rc, ::GetSysColor(COLOR_WINDOW));
    RECT area = {3, 0, w - 3, h};
    CString shown = DisplayText();
    {
        CSelectObject font(mem, HybridElement::FontOf(m_pStyle));
        // Scrolled text starts left of the area and may run past its right side; the clip keeps it
        // off the 3-pixel margins.
        HRGN clip = ::CreateRectRgn(area.left, 0, area.right, h);
        ::SelectClipRgn(mem, clip);
        // The far right edge stops the text from being laid out to the visible width; the clip
        // does the cutting.
        RECT text = {area.left - m_offset, 0, 0x7FFF, h};
        HybridElement::DrawTextLine(mem, shown, text, DT_LEFT | DT_VCENTER, IsEnabled() ? 0 : HybridGrey, false);
        bool menuShown = CEditMenuHost::GetMenuEdit() == this;
        // The selection shows only while the blink timer runs, that is with the focus, or while
        // this edit's context menu is up.
        if (HasSelection() && (m_timer >= 0 || menuShown)) {
            // A selection made backwards has m_end before m_anchor: anchor 5 and end 2 give the
            // range 2 to 5.
            int a = std::min(m_anchor, m_end), b = std::max(m_anchor, m_end);
            int x0 = area.left + PrefixWidth(a) - m_offset, x1 = area.left + PrefixWidth(b) - m_offset;
            dc.FillSolidRect({x0, 2, x1, h - 2}, ::GetSysColor(COLOR_HIGHLIGHT));
            RECT sel = {x0, 0, 0x7FFF, h};
            HybridElement::DrawTextLine(mem, shown.Mid(a, b - a), sel, DT_LEFT | DT_VCENTER,
                                        ::GetSysColor(COLOR_HIGHLIGHTTEXT), false);
        }
        ::SelectClipRgn(mem, nullptr);
        ::DeleteObject(clip);
    }
    int x = area.left + PrefixWidth(m_caret) - m_offset;
    dc.FillSolidRect({x, 3, x + 1, h - 3}, m_caretVisible ? 0 : ::GetSysColor(COLOR_WINDOW));
    HybridElement::DrawInputFrame(mem, rc, false);
    mem.CopyTo(screen, left, top, w, h);
}

int STDMETHODCALLTYPE CEditElement::GetHeight(int width)
{
    return HybridElement::LineHeight(GetCtrl(), HybridElement::FontOf(m_pStyle)) + 8;
}

void STDMETHODCALLTYPE CEditElement::SetFocus(bool focus)
{
    CHybridCtrl* pCtrl = GetCtrl();
    if (!pCtrl)
        return;
    if (focus) {
        // A second focus call keeps the running timer instead of starting another that nobody
        // would stop.
        if (m_timer < 0)
            m_timer = static_cast<int>(pCtrl->SetElementTimer(ReadBlinkRate(), this));
        // OnTimer inverts the flag, so false here shows the caret at once rather than after the
        // first interval.
        m_caretVisible = false;
        OnTimer(static_cast<UINT>(m_timer));
    } else if (m_timer >= 0) {
        int timer = m_timer;
        m_caretVisible = true;
        // Cleared before the repaint is asked for, so Paint already treats the edit as unfocused
        // and drops the highlight.
        m_timer = -1;
        OnTimer(static_cast<UINT>(timer));
        pCtrl->KillElementTimer(static_cast<UINT>(timer));
    }
}

void STDMETHODCALLTYPE CEditElement::OnTimer(UINT timerId)
{
    m_caretVisible = !m_caretVisible;
    Invalidate();
}

void STDMETHODCALLTYPE CEditElement::OnRemove()
{
    // A removed edit leaves no timer behind that would blink a caret nobody sees.
    if (m_timer >= 0) {
        if (CHybridCtrl* pCtrl = GetCtrl())
            pCtrl->KillElementTimer(static_cast<UINT>(m_timer));
        m_timer = -1;
    }
}

void CEditElement::DeleteSelection()
{
    if (!HasSelection())
        return;
    int a = std::min(m_anchor, m_end), b = std::max(m_anchor, m_end);
    a = std::max(0, std::min(a, m_text.GetLength()));
    b = std::max(a, std::min(b, m_text.GetLength()));
    m_text.Delete(a, b - a);
    // The caret goes to the start of the removed range, where InsertText then puts the
    // replacement.
    m_caret = a;
    ClearSelection();
}

void CEditElement::InsertText(const CString& text)
{
    DeleteSelection();
    m_caret = std::max(0, std::min(m_caret, m_text.GetLength()));
    m_text.Insert(m_caret, text);
    m_caret += text.GetLength();
}

void CEditElement::ScrollToCaret()
{
    RECT rc = OwnerRect();
    int areaLeft = rc.left + 3, areaRight = rc.right - 3;
    // An area narrower than a step cannot hold the caret between its edges: it is placed at the left.
    if (areaRight - areaLeft < 2) {
        m_offset = std::max(0, PrefixWidth(m_caret));
        return;
    }
    // Scrolls in steps of 2 pixels until the caret is inside: with an area 100 wide and the caret
    // at 150, m_offset goes from 0 to 50.
    int width = PrefixWidth(m_caret);
    while (areaLeft + width - m_offset < areaLeft)
        m_offset -= 2;
    while (areaLeft + width - m_offset > areaRight)
        m_offset += 2;
}

void CEditElement::AfterKey()
{
    // The owner is told first; if it replaces the text in response, the scrolling below uses the
    // resulting text and caret.
    NotifyOwner(NotifyEditKey);
    ScrollToCaret();
    m_caretVisible = true;
    Invalidate();
}

bool STDMETHODCALLTYPE CEditElement::OnKeyDown(UINT key, UINT flags)
{
    bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    int n = m_text.GetLength();
    m_caret = std::max(0, std::min(m_caret, n));
    switch (key) {
    case VK_BACK:
        if (HasSelection()) {
            DeleteSelection();
        } else {
            // Backspace at the start is passed on as unhandled, with no notification; Delete at
            // the end is still reported as handled.
            if (m_caret == 0)
                return false;
            m_caret--;
            m_text.Delete(m_caret, 1);
        }
        break;
    case VK_DELETE:
        if (HasSelection())
            DeleteSelection();
        else if (m_caret < n)
            m_text.Delete(m_caret, 1);
        break;
    case VK_END:
    case VK_HOME: {
        int to = key == VK_END ? n : 0;
        if (shift) {
            // Called while m_caret still has the old position; m_end and the caret move
            // afterwards.
            StartSelection();
            m_end = to;
        } else {
            ClearSelection();
        }
        m_caret = to;
        break;
    }
    case VK_LEFT:
    case VK_RIGHT: {
        bool left = key == VK_LEFT;
        if (!shift)
            ClearSelection();
        // At either end nothing moves, but without Shift the selection has already been cleared.
        if (left ? m_caret > 0 : m_caret < n) {
            if (shift) {
                StartSelection();
                m_end = m_caret + (left ? -1 : 1);
            }
            m_caret += left ? -1 : 1;
        }
        break;
    }
    default: {
        BYTE state[256];
        ::GetKeyboardState(state);
        WORD chars[2] = {};
        UINT scan = ::MapVirtualKeyA(key, 0);
        // Exactly one character is wanted: keys without a character and dead keys give other
        // results and stay unhandled.
        if (::ToAscii(key, scan, state, chars, 0) != 1)
            return false;
        char c = static_cast<char>(chars[0] & 0xFF);
        // Tested before the range check, because Ctrl+C arrives as character 3 and would be
        // refused there.
        if (ctrl) {
            // The control characters of Ctrl+letter: C copies, V pastes, X cuts; other letters do nothing.
            if (key == 'C')
                DoCommand(EditCopy);
            else if (key == 'V')
                DoCommand(EditPaste);
            else if (key == 'X')
                DoCommand(EditCut);
            break;
        }
        // Enter, Tab and Esc end here as unhandled. The unsigned cast lets characters from 0x80 up
        // through, which would be negative as plain char.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
        InsertText(CString(c));
        break;
    }
    }
    AfterKey();
    return true;
}

int CEditElement::HitPosition(POINT pt)
{
    RECT rc = OwnerRect();
    // Converts to pixels from the start of the text: x = 53, an item at 10 and an offset of 20
    // give 60.
    int target = pt.x - rc.left - 3 + m_offset;
    int n = DisplayText().GetLength();
    int best = 0, bestDistance = abs(target);
    for (int i = 1; i <= n; i++) {
        int distance = abs(PrefixWidth(i) - target);
        // Prefix widths do not shrink, so the search ends once the distance grows. With widths 0,
        // 8 and 16, target 11 gives position 1; a tie at 12 goes to the later position, 2.
        if (distance > bestDistance)
            break;
        best = i;
        bestDistance = distance;
    }
    return best;
}

bool STDMETHODCALLTYPE CEditElement::OnLButtonDown(POINT pt)
{
    // With the mouse captured, a drag goes on selecting after the cursor leaves the item.
    CaptureMouse();
    int hit = HitPosition(pt);
    if (::GetKeyState(VK_SHIFT) & 0x8000) {
        // The anchor takes the old caret position, so it must be set before m_caret changes.
        m_anchor = m_caret;
        m_caret = m_end = hit;
    } else {
        ClearSelection();
        m_caret = hit;
    }
    Invalidate();
    return true;
}

void STDMETHODCALLTYPE CEditElement::OnMouseMove(POINT pt)
{
    if (!HasMouseCapture())
        return;
    int hit = HitPosition(pt);
    if (hit == m_caret)
        return;
    // The first real movement of a drag starts the selection where the button went down.
    if (m_anchor < 0)
        m_anchor = m_caret;
    m_caret = m_end = hit;
    Invalidate();
    ScrollToCaret();
}

void STDMETHODCALLTYPE CEditElement::OnLButtonUp(POINT pt)
{
    if (HasMouseCapture())
        ReleaseMouse();
}

bool STDMETHODCALLTYPE CEditElement::OnLButtonDblClk(POINT pt)
{
    int n = m_text.GetLength();
    int hit = HitPosition(pt);
    // A hit after the last character steps back into the last word: in "ab cd" hit 5 becomes 4,
    // and the range found is 3 to 5.
    if (hit == n && n > 0)
        hit--;
    int a = hit, b = hit;
    while (a > 0 && m_text[a - 1] != ' ')
        a--;
    while (b < n && m_text[b] != ' ')
        b++;
    m_anchor = a;
    m_end = b;
    m_caret = b;
    Invalidate();
    return true;
}

void STDMETHODCALLTYPE CEditElement::OnRButtonUp(POINT pt)
{
    CHybridCtrl* pCtrl = GetCtrl();
    if (!pCtrl)
        return;
    // The menu runs its own message loop, in which this element could be removed; the reference
    // keeps it alive until the final Invalidate.
    AddRef();
    pCtrl->SetContextMenuOpen(true);
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    CEditMenuHost::ShowMenu(pCtrl, this);
    pCtrl->SetContextMenuOpen(false);
    Invalidate();
    Release();
}

void STDMETHODCALLTYPE CEditElement::SetText(const char* text)
{
    if (!text)
        text = "";
    // Setting the same text again leaves the caret and selection where the user put them.
    if (m_text == text)
        return;
    m_text = text;
    m_caret = DisplayText().GetLength();
    // The selection is kept, but never beyond the new text.
    int n = m_text.GetLength();
    if (m_anchor > n)
        m_anchor = n;
    if (m_end > n)
        m_end = n;
    Invalidate();
}

void STDMETHODCALLTYPE CEditElement::SetStyle(ITextStyle* pStyle)
{
    SetCounted(m_pStyle, pStyle);
}

void STDMETHODCALLTYPE CEditElement::DoCommand(int op)
{
    switch (op) {
    case EditCut:
        DoCommand(EditCopy);
        DeleteSelection();
        break;
    case EditCopy:
        if (HasSelection()) {
            int a = std::min(m_anchor, m_end), b = std::max(m_anchor, m_end);
            CopyTextToClipboard(m_text.Mid(a, b - a));
        }
        break;
    case EditPaste: {
        CString pasted;
        if (::OpenClipboard(GetCtrl() ? GetCtrl()->m_hWnd : nullptr)) {
            if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
                if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
                    // Copied while the memory is locked. The handle belongs to the clipboard and
                    // is not freed here.
                    pasted = p;
                    ::GlobalUnlock(h);
                }
            }
            ::CloseClipboard();
        }
        InsertText(pasted);
        break;
    }
    case EditDelete:
        DeleteSelection();
        break;
    case EditSelectAll:
        m_anchor = 0;
        m_end = m_caret = m_text.GetLength();
        break;
    default:
        // An unknown command changes nothing, so it skips the repaint.
        return;
    }
    Invalidate();
}

bool STDMETHODCALLTYPE CEditElement::CanDoCommand(int op)
{
    switch (op) {
    // Paste is offered without looking at the clipboard; the other commands depend on the text or
    // the selection.
    case EditPaste: return true;
    case EditSelectAll: return !m_text.IsEmpty();
    case EditCut:
    case EditCopy:
    case EditDelete: return HasSelection();
    default: return false;
    }
}
