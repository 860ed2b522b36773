/*
 * Measures, draws and handles the mouse and keyboard for a text that can be plain, wrapped, a link
 * or draggable sideways. Measure fills the cached lines, height and text width for one item width;
 * GetHeight, GetPreferredWidth and Paint call it when the cache does not serve them. Changes of
 * text, style object or flags mark the cache stale by setting the measured width to -1. The cached
 * text width also decides where a link reacts and whether dragging is possible, and the drag
 * offset set by mouse moves is used by the next Paint.
 */
#include "uikit/TextElement.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "classlib/OffscreenDC.h"
#include "uikit/DrawingUtils.h"
#include "uikit/ITextStyle.h"

namespace
{
const COLORREF LinkBlue = 0xFF0000;
const COLORREF LinkPurple = 0x800080;
const UINT HandCursorId = 2005;
}

CTextElement::CTextElement()
    : m_pStyle(nullptr), m_height(0), m_textWidth(0), m_measuredWidth(-1), m_dragAnchor(0), m_dragOffset(0)
{
}

CTextElement::~CTextElement()
{
    SetCounted<ITextStyle>(m_pStyle, nullptr);
}

bool STDMETHODCALLTYPE CTextElement::CanFocus() { return IsLink(); }

void STDMETHODCALLTYPE CTextElement::SetStyle(ITextStyle* pStyle)
{
    SetCounted(m_pStyle, pStyle);
    m_measuredWidth = -1;
}

void CTextElement::Measure(int width)
{
    // Without an owner or a real width the cache stays as it was, stale mark included.
    if (!m_pItem || width <= 0)
        return;
    CHybridCtrl* pCtrl = GetCtrl();
    HFONT hFont = HybridElement::FontOf(m_pStyle);
    int lm = m_pStyle ? m_pStyle->GetLeftMargin() : 0;
    int rm = m_pStyle ? m_pStyle->GetRightMargin() : 0;
    HWND hWnd = pCtrl ? pCtrl->m_hWnd : nullptr;
    HDC hDC = ::GetDC(hWnd);
    HGDIOBJ old = ::SelectObject(hDC, hFont);
    // The bar character supplies the line height, so an empty text still gets a height.
    SIZE bar = {};
    ::GetTextExtentPoint32A(hDC, "|", 1, &bar);
    int oldHeight = m_height;
    if (OwnerStyle() & StyleMultiLine) {
        // Prefix widths once, so that any part of the text is measured by a subtraction.
        int n = m_text.GetLength();
        // ends[k] is the width of the first k characters, with ends[0] = 0. For ends of 0, 7, 12,
        // 20, the two characters from index 1 measure 20 - 7 = 13.
        std::vector<int> ends(static_cast<size_t>(n) + 1, 0);
        if (n > 0) {
            SIZE total;
            int fit = 0;
            ::GetTextExtentExPointA(hDC, m_text, n, 0x7FFFFFFF, &fit, ends.data() + 1, &total);
        }
        auto widthOf = [&](int first, int count) { return ends[first + count] - ends[first]; };
        // For a width of 200 and a left margin of 4, a line has to measure less than 186 pixels,
        // unless it is a single character.
        m_lines = Wrap(m_text, width - lm - 10, widthOf);
        m_height = (bar.cy + 3) * static_cast<int>(m_lines.size());
        // A wrapped text counts as exactly as wide as its item, so at that width it is not taken
        // as draggable.
        m_textWidth = width;
    } else {
        SIZE size = {};
        if (!m_text.IsEmpty())
            ::GetTextExtentPoint32A(hDC, m_text, m_text.GetLength(), &size);
        m_lines.assign(1, m_text);
        m_height = bar.cy + 2;
        m_textWidth = lm + rm + size.cx;
    }
    ::SelectObject(hDC, old);
    ::ReleaseDC(hWnd, hDC);
    // Recorded before the layout request, so that a GetHeight for the same width during layout is
    // answered from the cache and does not measure again.
    m_measuredWidth = width;
    if (m_height != oldHeight)
        RequestLayout();
}

int STDMETHODCALLTYPE CTextElement::GetHeight(int width)
{
    if (width != m_measuredWidth)
        Measure(width);
    return m_height;
}

int STDMETHODCALLTYPE CTextElement::GetPreferredWidth()
{
    // The width of a single line does not depend on the width passed in, so any large value will
    // do. A later GetHeight with the real width measures again.
    if (m_measuredWidth < 0)
        Measure(10000);
    return m_textWidth;
}

void STDMETHODCALLTYPE CTextElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC || !m_pItem)
        return;
    HDC hDC = *pDC;
    int style = OwnerStyle();
    bool selected = OwnerSelected();
    bool link = (style & StyleAlternate) != 0;
    bool focused = link && HasFocus();
    bool enabled = IsEnabled();
    // Later choices override earlier ones: the style's colour, then the link colours, then the
    // system highlight text colour for a selected item.
    COLORREF text = m_pStyle ? m_pStyle->GetTextColor() : (selected ? HybridWhite : 0);
    if (link)
        text = focused ? LinkPurple : LinkBlue;
    if (selected)
        text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    COLORREF back = HybridElement::BackColor(m_pItem);
    RECT r = {left, top, right, bottom};
    if (!(style & StyleTransparent))
        pDC->FillSolidRect(r, back);
    if (m_text.IsEmpty())
        return;
    if (m_measuredWidth < 0)
        Measure(right - left);
    // Applied after the fill, so the background also covers the margins.
    if (m_pStyle) {
        r.left += m_pStyle->GetLeftMargin();
        r.right -= m_pStyle->GetRightMargin();
    }
    UINT flags = (style & StyleTextRight) ? DT_RIGHT : (style & StyleTextCenter) ? DT_CENTER : DT_LEFT;
    flags |= (style & StyleTextBottom) ? DT_BOTTOM : (style & StyleTextTop) ? DT_TOP : DT_VCENTER;
    bool engraved = !enabled && !selected;
    CSelectObject font(hDC, HybridElement::FontOf(m_pStyle));
    if ((style & StyleMultiLine) && !m_lines.empty()) {
        int count = static_cast<int>(m_lines.size());
        // Whole pixels only: 3 lines in 50 pixels get 16 each, and 2 pixels stay empty at the
        // bottom.
        int slice = (r.bottom - r.top) / count;
        for (int i = 0; i < count; i++) {
            RECT line = {r.left, r.top + i * slice, r.right, r.top + (i + 1) * slice};
            HybridElement::DrawTextLine(hDC, m_lines[static_cast<size_t>(i)], line, flags, text, engraved);
        }
    } else if (m_dragOffset != 0 && r.right > r.left && r.bottom > r.top) {
        // A dragged text is drawn into a buffer the size of the text area, so the part shifted out
        // to the left is cut off instead of running into the margin.
        int w = r.right - r.left, h = r.bottom - r.top;
        COffscreenDC mem(hDC, w, h);
        if (mem.Valid()) {
            CDC memDC(mem);
            memDC.FillSolidRect({0, 0, w, h}, back);
            CSelectObject memFont(mem, HybridElement::FontOf(m_pStyle));
            // The offset is zero or negative and counts from the left edge, so right and centre
            // alignment are removed. The far right bound keeps the text from being laid out in a
            // narrow rectangle.
            RECT shifted = {m_dragOffset, 0, 0x7FFF, h};
            HybridElement::DrawTextLine(mem, m_text, shifted, (flags & ~(DT_RIGHT | DT_CENTER)) | DT_LEFT, text,
                                        engraved);
            mem.CopyTo(hDC, r.left, r.top, w, h);
        }
    } else {
        UINT ellipsis = (r.right - r.left < m_textWidth) ? DT_END_ELLIPSIS : 0;
        HybridElement::DrawTextLine(hDC, m_text, r, flags | ellipsis, text, engraved);
    }
    if (link && !(style & StyleSecondVariant)) {
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, m_text, m_text.GetLength(), &size);
        // The underline ends with the text or, if the text is wider, with the item.
        int width = std::min(static_cast<int>(size.cx), static_cast<int>(r.right - r.left));
        // Bottom of a vertically centred text: in a height of 20 with text 14 high, the line lies
        // 3 pixels above the bottom.
        int y = r.bottom - (r.bottom - r.top - size.cy) / 2;
        COLORREF lineColor = focused ? LinkPurple : (enabled ? LinkBlue : HybridGrey);
        ::DrawLine(hDC, r.left, y, r.left + width, y, lineColor);
    }
}

bool STDMETHODCALLTYPE CTextElement::OnKeyDown(UINT key, UINT flags)
{
    if (key != VK_SPACE || !IsLink())
        return false;
    NotifyOwner(NotifyLinkClicked);
    return true;
}

bool STDMETHODCALLTYPE CTextElement::OnLButtonDown(POINT pt)
{
    RECT item = OwnerRect();
    if (IsLink()) {
        // A press to the right of the text is still consumed but does not notify the owner.
        if (pt.x <= item.left + m_textWidth)
            NotifyOwner(NotifyLinkClicked);
        return true;
    }
    if ((OwnerStyle() & StyleDraggable) && item.right - item.left < m_textWidth) {
        CaptureMouse();
        // Subtracting the current offset lets a new drag continue from the old one: a press at 100
        // with offset -30 gives anchor 130, and moving to 80 gives -50.
        m_dragAnchor = pt.x - m_dragOffset;
        return true;
    }
    return false;
}

void STDMETHODCALLTYPE CTextElement::OnMouseMove(POINT pt)
{
    if (!HasMouseCapture())
        return;
    RECT item = OwnerRect();
    int lm = m_pStyle ? m_pStyle->GetLeftMargin() : 0;
    // The furthest shift to the left. An item of 100 with a text width of 160 and a left margin of
    // 4 allows offsets from -64 to 0.
    int lowest = std::min(0, static_cast<int>(item.right - item.left) - m_textWidth - lm);
    int offset = std::max(lowest, std::min(0, static_cast<int>(pt.x) - m_dragAnchor));
    if (offset != m_dragOffset) {
        m_dragOffset = offset;
        Invalidate();
    }
}

void STDMETHODCALLTYPE CTextElement::OnLButtonUp(POINT pt)
{
    if (HasMouseCapture())
        ReleaseMouse();
}

void STDMETHODCALLTYPE CTextElement::OnRButtonUp(POINT pt)
{
    if (IsLink())
        NotifyOwner(NotifyLinkRightClicked);
}

HCURSOR STDMETHODCALLTYPE CTextElement::GetCursor(POINT pt)
{
    RECT item = OwnerRect();
    if (IsLink()) {
        int lm = m_pStyle ? m_pStyle->GetLeftMargin() : 0;
        // Until the text is measured its extent is unknown, so the whole item shows the hand.
        if (m_measuredWidth < 0 || pt.x < item.left + m_textWidth + lm) {
            HCURSOR hand = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(HandCursorId));
            // Falls back to the system hand when the program has no cursor resource with this id.
            return hand ? hand : ::LoadCursorA(nullptr, IDC_HAND);
        }
        return nullptr;
    }
    if ((OwnerStyle() & StyleDraggable) && item.right - item.left < m_textWidth)
        return ::LoadCursorA(nullptr, IDC_SIZEWE);
    return nullptr;
}

void STDMETHODCALLTYPE CTextElement::SetText(const char* text)
{
    if (!text)
        text = "";
    if (m_text == text)
        return;
    m_text = text;
    // An offset from the old text could lie outside the range of the new one.
    m_dragOffset = 0;
    m_textWidth = 0;
    m_measuredWidth = -1;
    RECT item = OwnerRect();
    // Measuring at once lets a changed height request a new layout; an item without a width yet is
    // measured later.
    if (item.right - item.left > 0)
        Measure(item.right - item.left);
    Invalidate();
}

void STDMETHODCALLTYPE CTextElement::SetTextFlags(int bits)
{
    const int mask = StyleAlternate | StyleMultiLine | StyleDraggable;
    if (!m_pItem)
        return;
    int style = m_pItem->GetStyle();
    if ((style & mask) == (bits & mask))
        return;
    // Only the three masked bits come from the caller; the item's other style bits are kept.
    m_pItem->SetStyle((style & ~mask) | (bits & mask));
    // The line mode changes both wrapping and height, so the cache must be stale before the layout
    // asks for heights.
    m_measuredWidth = -1;
    RequestLayout();
}
