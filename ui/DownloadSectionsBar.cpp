/*
 * Draws byte ranges of a download as coloured parts of a bar. Each setter stores a mode and the
 * numbers and ranges that go with it, then invalidates; Paint works from this stored state and
 * does not ask the download again. m_amount depends on the mode: bytes done, bytes moved or the
 * length of one range. Span turns bytes into pixels for all the range drawing, while plain
 * progress goes straight to CProgressElement::Proportion.
 */
#include "ui/DownloadSectionsBar.h"

#include "classlib/Gdi.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "engine/IDownloadItem.h"
#include "uikit/DrawingUtils.h"
#include "uikit/ProgressElement.h"

namespace
{
// A one-pixel frame just inside rc.
void DrawFrame(CDC& dc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight)
{
    if (rc.right <= rc.left || rc.bottom <= rc.top)
        return;
    dc.FillSolidRect({rc.left, rc.top, rc.right, rc.top + 1}, topLeft);
    dc.FillSolidRect({rc.left, rc.top, rc.left + 1, rc.bottom}, topLeft);
    // Drawn after the top and left edges, so the two shared corners take the bottom-right colour.
    dc.FillSolidRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
    dc.FillSolidRect({rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
}

// Bytes start .. start + length - 1 drawn in their part of the bar, flat or as a gradient to white from the
// top and bottom edges towards the middle.
void DrawSpan(CDC& dc, const RECT& bar, ULONGLONG start, ULONGLONG length, ULONGLONG total, COLORREF color,
              bool gradient)
{
    int from, to;
    // from and to are set only when Span returns true.
    if (!CDownloadSectionsBar::Span(start, length, total, bar.left, bar.right - bar.left, &from, &to))
        return;
    RECT rc = {from, bar.top, to, bar.bottom};
    if (gradient)
        DrawGradient(dc, rc, color, HybridWhite, GRADIENT_TOP_BOTTOM_TO_MIDDLE);
    else
        dc.FillSolidRect(rc, color);
}

void DrawRanges(CDC& dc, const RECT& bar, const CByteRangeArray& ranges, ULONGLONG total, COLORREF color,
                bool gradient)
{
    for (const CByteRange& range : ranges)
        DrawSpan(dc, bar, range.m_dwStart, range.m_dwSize, total, color, gradient);
}

// A progress bar of amount out of total: the background, the done part, the raised frame.
void DrawProgress(CDC& dc, const RECT& bar, ULONGLONG amount, ULONGLONG total, COLORREF bkgnd, COLORREF done)
{
    if (bar.right <= bar.left || bar.bottom <= bar.top)
        return;
    // The frame comes last because it lies on the bar's outer pixels, which the two fills also
    // cover.
    dc.FillSolidRect(bar, bkgnd);
    int percent = 0, filled = 0;
    CProgressElement::Proportion(amount, total, bar.right - bar.left, &percent, &filled);
    if (filled > 0)
        dc.FillSolidRect({bar.left, bar.top, bar.left + filled, bar.bottom}, done);
    DrawFrame(dc, bar, HybridWhite, 0);
}
}

bool CDownloadSectionsBar::Span(ULONGLONG start, ULONGLONG length, ULONGLONG total, int left, int width, int* pFrom,
                                int* pTo)
{
    // Refusing start >= total also keeps total - start below from wrapping round.
    if (total == 0 || length == 0 || width <= 0 || start >= total)
        return false;
    // Comparing with the remainder avoids an overflow of start + length. A range of 300 bytes at
    // 900 in a total of 1000 ends at 1000.
    ULONGLONG end = length > total - start ? total : start + length;
    int percent = 0, from = 0, to = 0;
    CProgressElement::Proportion(start, total, width, &percent, &from);
    CProgressElement::Proportion(end, total, width, &percent, &to);
    // A range too small for a pixel still gets one: with a width of 200, two ends at 0 become 0 to
    // 1, and two ends at 200 become 199 to 200.
    if (to <= from) {
        to = from + 1;
        if (to > width) {
            to = width;
            from = width - 1;
        }
    }
    *pFrom = left + from;
    *pTo = left + to;
    return true;
}

void STDMETHODCALLTYPE CDownloadSectionsBar::SetDownload(IDownloadItem* pItem)
{
    // Without a download the bar keeps showing its last state.
    if (!pItem)
        return;
    if (pItem->GetStatus() == StatusMoving) {
        DWORD done = 0, total = 0;
        pItem->GetRelocationProgress(&done, &total);
        m_mode = ModeRelocation;
        m_start = 0;
        m_amount = done;
        m_total = total;
        // The ranges of an earlier state are dropped, as a move is shown by one plain bar.
        m_written.RemoveAll();
        m_active.RemoveAll();
        Invalidate();
        return;
    }
    CByteRangeArray written, active;
    pItem->GetSections(written, active);
    SetSections(pItem->GetBytesDone(), pItem->GetSize(), written, active);
}

void CDownloadSectionsBar::SetSections(ULONGLONG done, ULONGLONG total, const CByteRangeArray& written,
                                       const CByteRangeArray& active)
{
    m_mode = ModeSections;
    m_start = 0;
    m_amount = done;
    m_total = total;
    // The ranges are copied because painting happens later, when the caller's arrays may be gone;
    // those in SetDownload are locals.
    m_written.Copy(written);
    m_active.Copy(active);
    Invalidate();
}

void STDMETHODCALLTYPE CDownloadSectionsBar::SetRange(IDownloadItem* pItem, ULONGLONG start, ULONGLONG length,
                                                      ULONGLONG total)
{
    m_mode = ModeRange;
    m_start = start;
    m_amount = length;
    m_total = total;
    m_written.RemoveAll();
    m_active.RemoveAll();
    // The download is read here and not kept. Without one both lists stay empty, and PaintRange
    // draws just the span from start.
    if (pItem)
        pItem->GetSections(m_written, m_active);
    Invalidate();
}

void STDMETHODCALLTYPE CDownloadSectionsBar::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC || right <= left || bottom <= top)
        return;
    RECT rc = {left, top, right, bottom};
    if (m_mode == ModeRange)
        PaintRange(*pDC, rc);
    else
        PaintBars(*pDC, rc);
}

void CDownloadSectionsBar::PaintBars(HDC hDC, RECT rc)
{
    CDC dc(hDC);
    dc.FillSolidRect(rc, HybridElement::BackColor(m_pItem));
    COLORREF bkgnd, total, sections, active;
    GetProgressColors(&bkgnd, &total, &sections, &active);

    RECT bar = rc;
    // A taller area centres the bar: with 10 pixels to spare it starts 5 down.
    if (bar.bottom - bar.top > kPreferredHeight) {
        bar.top += (bar.bottom - bar.top - kPreferredHeight) / 2;
        bar.bottom = bar.top + kPreferredHeight;
    }
    ::InflateRect(&bar, -2, -2);
    if (bar.right <= bar.left || bar.bottom <= bar.top)
        return;
    if (m_mode == ModeRelocation) {
        DrawProgress(dc, bar, m_amount, m_total, bkgnd, total);
        return;
    }
    // The two bars are one pixel apart: a height of 13 gives rows 0 to 5 above and 7 to 12 below.
    // At a height of 1 or 2 no lower bar is left.
    int half = (bar.bottom - bar.top) / 2;
    RECT upper = {bar.left, bar.top, bar.right, bar.top + half};
    RECT lower = {bar.left, bar.top + half + 1, bar.right, bar.bottom};
    DrawProgress(dc, upper, m_amount, m_total, bkgnd, total);
    if (lower.bottom <= lower.top)
        return;
    dc.FillSolidRect(lower, bkgnd);
    // Active ranges go first so that written bytes cover them where the two overlap.
    DrawRanges(dc, lower, m_active, m_total, active, false);
    DrawRanges(dc, lower, m_written, m_total, sections, false);
    DrawFrame(dc, lower, HybridWhite, 0);
}

void CDownloadSectionsBar::PaintRange(HDC hDC, RECT rc)
{
    CDC dc(hDC);
    COLORREF back = m_pItem ? m_pItem->GetColor() : ::GetSysColor(COLOR_WINDOW);
    // The gradient fills everything from two pixels inwards, so clearing these two rings completes
    // the background. The outer one remains as a margin.
    DrawFrame(dc, rc, back, back);
    RECT ring = rc;
    ::InflateRect(&ring, -1, -1);
    DrawFrame(dc, ring, back, back);
    RECT inner = ring;
    ::InflateRect(&inner, -1, -1);
    if (inner.right <= inner.left || inner.bottom <= inner.top)
        return;
    DrawGradient(hDC, inner, HybridGrey, HybridWhite, GRADIENT_TOP_BOTTOM_TO_MIDDLE);
    COLORREF sections, active;
    GetProgressColors(nullptr, nullptr, &sections, &active);
    DrawRanges(dc, inner, m_written, m_total, sections, true);
    // Drawn over the written ranges; a length of 0 draws nothing.
    DrawSpan(dc, inner, m_start, m_amount, m_total, active, true);
    // Replaces the background colour of the inner ring with the visible frame, which a bar too
    // small for an inner part does not get.
    DrawFrame(dc, ring, HybridLightGrey, HybridGrey);
}
