/*
 * Draws a header cell and lets the user drag the border between two columns. FindEdge decides
 * which border lies under the pointer, OnLButtonDown stores it in g_drag and captures the mouse,
 * OnMouseMove shifts width between the two columns through DragEdge, and OnLButtonUp ends the drag
 * and asks for a layout. The drag state is shared by the header cells, so the mouse capture tells
 * a cell whether the running drag is its own.
 */
#include "uikit/HeaderElement.h"

#include <algorithm>

#include "classlib/Gdi.h"
#include "uikit/ColumnSet.h"
#include "uikit/DrawingUtils.h"
#include "uikit/IItemArrangement.h"
#include "uikit/ITextStyle.h"

namespace
{
const UINT ColumnSizeCursorId = 1026;

// The one column drag of the process (UI thread only).
struct CColumnDrag
{
    // A counted reference: the set stays alive during the drag even if its row is removed.
    CColumnSet* pSet = nullptr;
    int column = -1;
    POINT last = {};
    int mode = 0;
    ~CColumnDrag()
    {
        if (pSet)
            pSet->Release();
    }
    void SetSet(CColumnSet* p) { SetCounted(pSet, p); }
};
CColumnDrag g_drag;
}

CHeaderElement::~CHeaderElement()
{
    SetCounted<ITextStyle>(m_pStyle, nullptr);
}

void STDMETHODCALLTYPE CHeaderElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    HDC hDC = *pDC;
    RECT rc = {left, top, right, bottom};
    int style = OwnerStyle();
    if (style & StyleAlternate) {
        DrawGradient(hDC, rc, HybridWhite, HybridLightGrey, GRADIENT_TOP_TO_BOTTOM);
        HybridElement::DrawEdge(hDC, rc, true);
        if (style & StyleSecondVariant) {
            // The corner pixels are painted over in the colour of what lies behind the header, so
            // that the bar looks rounded. The parent item's colour is preferred; the control's
            // background is the fallback.
            COLORREF corner = GetCtrl() ? GetCtrl()->GetBackgroundColor() : ::GetSysColor(COLOR_WINDOW);
            IHybridItem* pParent = nullptr;
            if (m_pItem && m_pItem->GetParentItem(&pParent)) {
                corner = pParent->GetColor();
                pParent->Release();
            }
            int x0 = left, x1 = right, y0 = top;
            DrawLine(hDC, x0, y0, x0 + 3, y0, corner);
            DrawLine(hDC, x0, y0, x0, y0 + 3, corner);
            DrawLine(hDC, x1 - 1, y0, x1 - 5, y0, corner);
            DrawLine(hDC, x1 - 1, y0, x1 - 1, y0 + 4, corner);
            DrawLine(hDC, x1 - 2, y0, x1 - 2, y0 + 3, corner);
        }
    } else {
        ::DrawFrameControl(hDC, &rc, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    RECT text = {left + 3, top, right, bottom};
    CSelectObject font(hDC, HybridElement::FontOf(m_pStyle));
    HybridElement::DrawTextLine(hDC, m_text, text, DT_LEFT | DT_VCENTER | DT_END_ELLIPSIS,
                                m_pStyle ? m_pStyle->GetTextColor() : 0, false);
}

int STDMETHODCALLTYPE CHeaderElement::GetHeight(int width)
{
    return HybridElement::LineHeight(GetCtrl(), HybridElement::FontOf(m_pStyle)) + 4;
}

// An edge is grabbed within 7 pixels inside the cell. Example: for cell 2 at 100..180, x = 106
// gives mode 1 and column 1, x = 174 gives mode 2 and column 2. The first cell has no left edge to
// drag and the last one no right edge, since two columns must share it.
int CHeaderElement::FindEdge(POINT pt, int* pColumn, CColumnSet** ppSet)
{
    *ppSet = nullptr;
    IItemArrangement* pRow = nullptr;
    if (!m_pItem || !m_pItem->GetParentArrangement(&pRow))
        return 0;
    int mode = 0;
    CColumnSet* pSet = nullptr;
    if (pRow->GetKind() == ArrangeColumnRow && pRow->GetColumnSet(&pSet)) {
        int index = -1, count = pRow->GetChildCount();
        for (int i = 0; i < count && index < 0; i++) {
            IHybridItem* pCell = nullptr;
            if (pRow->GetChildAt(i, &pCell)) {
                if (IsSameObject(pCell, m_pItem))
                    index = i;
                pCell->Release();
            }
        }
        RECT rc = OwnerRect();
        if (index > 0 && pt.x < rc.left + 7) {
            mode = 1;
            *pColumn = index - 1;
        } else if (index >= 0 && index < pSet->GetCount() - 1 && pt.x > rc.right - 7) {
            mode = 2;
            *pColumn = index;
        }
        // On a hit the reference goes to the caller, who must release it.
        if (mode)
            *ppSet = pSet;
        else
            pSet->Release();
    }
    pRow->Release();
    return mode;
}

HCURSOR STDMETHODCALLTYPE CHeaderElement::GetCursor(POINT pt)
{
    // During a drag the pointer may leave the edge, so the shown cursor is kept without a new
    // search.
    if (g_drag.column >= 0 && HasMouseCapture())
        return ::GetCursor();
    int column = -1;
    CColumnSet* pSet = nullptr;
    g_drag.mode = FindEdge(pt, &column, &pSet);
    if (!g_drag.mode)
        return nullptr;
    pSet->Release();
    HCURSOR hCursor = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(ColumnSizeCursorId));
    return hCursor ? hCursor : ::LoadCursorA(nullptr, IDC_SIZEWE);
}

bool STDMETHODCALLTYPE CHeaderElement::OnLButtonDown(POINT pt)
{
    int column = -1;
    CColumnSet* pSet = nullptr;
    int mode = FindEdge(pt, &column, &pSet);
    if (!mode)
        return false;
    g_drag.mode = mode;
    g_drag.column = column;
    g_drag.SetSet(pSet);
    g_drag.last = pt;
    // The drag holds its own reference by now; this one came from FindEdge.
    pSet->Release();
    CaptureMouse();
    return true;
}

// Example: widths 50 and 60 with a drag from 100 to 60 would leave the left column 10. It is held
// at 20, the right one gets 90, and the result is 70, the place the edge really reached.
int CHeaderElement::DragEdge(CColumnSet* pSet, int c, int a, int b)
{
    if (!pSet || c < 0 || c + 1 >= pSet->GetCount())
        return a;
    int left = pSet->GetWidth(c), right = pSet->GetWidth(c + 1);
    int total = left + right;
    int newLeft = left + b - a;
    int swallowed = 0;
    if (newLeft < MinColumnWidth) {
        swallowed = newLeft - MinColumnWidth;
        newLeft = MinColumnWidth;
    } else if (total - newLeft < MinColumnWidth) {
        swallowed = newLeft - (total - MinColumnWidth);
        newLeft = total - MinColumnWidth;
    }
    // With less than 40 pixels for both columns the minimum can't be met, so the widths stay and
    // the result is a.
    if (total < 2 * MinColumnWidth) {
        newLeft = left;
        swallowed = b - a;
    }
    pSet->SetWidth(c, newLeft);
    pSet->SetWidth(c + 1, total - newLeft);
    return b - swallowed;
}

void STDMETHODCALLTYPE CHeaderElement::OnMouseMove(POINT pt)
{
    if (g_drag.column < 0 || !HasMouseCapture())
        return;
    // Remembering the reached position instead of the pointer's makes the edge wait after a clamp
    // until the pointer has come back to it.
    g_drag.last.x = DragEdge(g_drag.pSet, g_drag.column, g_drag.last.x, pt.x);
    g_drag.last.y = pt.y;
}

void STDMETHODCALLTYPE CHeaderElement::OnLButtonUp(POINT pt)
{
    if (!HasMouseCapture())
        return;
    ReleaseMouse();
    // The drag state is cleared before the owner hears of the resize, so a handler finds no drag
    // running. The notification is sent even if the width did not change.
    g_drag.column = -1;
    g_drag.mode = 0;
    g_drag.SetSet(nullptr);
    RequestLayout();
    NotifyOwner(NotifyColumnResized);
}

void STDMETHODCALLTYPE CHeaderElement::SetStyle(ITextStyle* pStyle)
{
    SetCounted(m_pStyle, pStyle);
}

void STDMETHODCALLTYPE CHeaderElement::SetText(const char* text)
{
    if (!text)
        text = "";
    // Setting the same text again costs no repaint.
    if (m_text == text)
        return;
    m_text = text;
    Invalidate();
}
