/*
 * Feeds and paints a scrolling graph of the downloader's traffic. Events reach CSink::OnEvent,
 * which adds the bytes to m_history and from time to time posts MsgDrawCurrent; a one-second timer
 * closes the sample and invalidates the window. A full repaint goes through DrawBar into a memory
 * bitmap, while the running second is drawn straight onto the window between repaints. DrawGraph
 * has to run before DrawCurrent, because it computes the maximum that both scale by.
 */
#include <winsock2.h>
#include <windows.h>

#include "classlib/WinApp.h"
#include "core/FormatUtils.h"
#include "core/Settings.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "uikit/ContextMenu.h"
#include "uikit/DrawingUtils.h"
#include "ui/TrafficBar.h"

namespace {

const COLORREF kGrid = 0x005000, kGraph = 0x00FF00, kWhite = 0xFFFFFF;
// Four samples at 2 pixels each; the phase of second % 4 in DrawGraph depends on this.
const int kGridStep = 8;
const int kShadeBand = 200;

struct ModeLook
{
    UINT nIDName;
    COLORREF crText;
    UINT nIDBitmap;
};

// The default covers mode 0 and also any value outside 1 to 3, so the caller gets a name, colour
// and picture whatever the setting holds.
ModeLook LookOfMode(int mode)
{
    switch (mode) {
    case 1:
        return {IDS_MODE_MEDIUM, 0x00FFFF, IDB_MODE_MEDIUM};
    case 2:
        return {IDS_MODE_SLOW, 0x0000FF, IDB_MODE_SLOW};
    case 3:
        return {IDS_MODE_STOPPED, 0x0000FF, IDB_MODE_STOPPED};
    default:
        return {IDS_MODE_FAST, 0x00FF00, IDB_MODE_FAST};
    }
}

}  // namespace

CTrafficBar::CTrafficBar()
    : CDialog(IDD_TRAFFIC_BAR), m_btnClose(IDB_TRAFFIC_BAR_CLOSE, kWhite, IDS_TRAFFIC_BAR_CLOSE_TIP),
      m_pDownloader(nullptr)
{
    m_sink.m_pOwner = this;
    m_history.SetScale(GetTrafficBar_TrafficLimit());
}

CTrafficBar::~CTrafficBar()
{
    // The window goes first, while this object is still a CTrafficBar: OnDestroy can then unadvise
    // the sink through m_pDownloader before the reference is released below.
    if (m_hWnd)
        DestroyWindow();
    if (m_pDownloader)
        m_pDownloader->Release();
}

void CTrafficBar::CSink::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR)
{
    if (event != EventTraffic || !m_pOwner)
        return;
    m_pOwner->m_history.AddBytes(static_cast<DWORD>(arg1));
    DWORD now = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps. After a request at 1000,
    // events at 1050 and 1100 only add their bytes, and one at 1101 posts again. Posting leaves
    // the drawing to the window's own thread.
    if (now - m_nLastRequest > RepaintIntervalMs) {
        m_nLastRequest = now;
        if (HWND hWnd = m_pOwner->m_hWnd)
            ::PostMessageA(hWnd, MsgDrawCurrent, 0, 0);
    }
}

BOOL CTrafficBar::OnInitDialog()
{
    m_btnClose.SubclassDlgItem(IDC_TRAFFIC_BAR_CLOSE, this);
    CDialog::OnInitDialog();
    if (QueryDownloader(&m_pDownloader, FALSE) && m_pDownloader)
        m_pDownloader->Advise(&m_sink);
    SetTimer(TimerSample, SamplePeriodMs);
    SetScale(GetTrafficBar_TrafficLimit());
    return TRUE;
}

void CTrafficBar::SetScale(DWORD nScale)
{
    m_history.SetScale(nScale);
    SetTrafficBar_TrafficLimit(nScale);
    if (m_hWnd)
        Invalidate(FALSE);
}

void CTrafficBar::ClearHistory()
{
    m_history.Clear();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CTrafficBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TimerSample) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    m_history.Tick(::GetTickCount());
    Invalidate(FALSE);
}

void CTrafficBar::DrawGraph(HDC hDC, const RECT& rc)
{
    HBRUSH hBlack = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    ::FillRect(hDC, &rc, hBlack);
    int height = rc.bottom - rc.top;
    // Samples move 2 pixels left each second and the grid moves with them: at second 5 the phase
    // is 1 and the first line stands at right - 4, at second 6 at right - 6. After four seconds it
    // has moved a whole step of 8 and starts over.
    for (int x = rc.right - 2 - 2 * static_cast<int>(m_history.GetSecond() % 4); x > rc.left; x -= kGridStep)
        DrawLine(hDC, x, rc.top, x, rc.bottom, kGrid);
    for (int y = rc.bottom - 1; y > rc.top; y -= kGridStep)
        DrawLine(hDC, rc.left, y, rc.right, y, kGrid);
    // Also stores the effective maximum that DrawCurrent uses until the next repaint.
    DWORD nMax = m_history.ComputeMaximum(rc.right - rc.left);
    int count = m_history.GetCount();
    int prevX = 0, prevY = 0;
    for (int i = 0; i < count; ++i) {
        // The newest sample stands 24 pixels from the right edge, each older one 2 further left;
        // the running second has its place at right - 22.
        int x = rc.right - 24 - 2 * i;
        if (x <= rc.left + 2)
            break;
        int y = rc.bottom - CTrafficHistory::HeightOf(m_history.GetSample(i), height, nMax);
        if (i > 0) {
            COLORREF color = kGraph;
            // The shade amount grows towards the left edge: 50 at left + 150, 190 at left + 10.
            if (x < rc.left + kShadeBand)
                color = ShadeColor(kGraph, rc.left - x + kShadeBand);
            DrawLine(hDC, prevX, prevY, x, y, color);
        }
        prevX = x;
        prevY = y;
    }
}

void CTrafficBar::DrawCurrent(HDC hDC, const RECT& rc)
{
    // The running second grows until Tick resets it and the window is repainted, so a new line can
    // go over the old one without erasing. A value above the maximum gives the height + 1, which
    // ends just outside the top.
    int h = CTrafficHistory::HeightOf(m_history.GetCurrent(), rc.bottom - rc.top, m_history.GetEffectiveMaximum());
    if (h > 0)
        DrawLine(hDC, rc.right - 22, rc.bottom, rc.right - 22, rc.bottom - h, kWhite);
}

void CTrafficBar::DrawLabels(HDC hDC, const RECT& rc)
{
    HGDIOBJ hOldFont = ::SelectObject(hDC, GetFont() ? static_cast<HGDIOBJ>(GetFont()) : ::GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    CString rate = FormatFileSize(m_history.GetLatestSample()) + "/sec";
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, rate, rate.GetLength(), &size);
    RECT rcRate = {rc.left + 22, rc.top + 2, rc.left + 22 + size.cx, rc.top + 2 + size.cy + 2};
    ::SetTextColor(hDC, kWhite);
    ::DrawTextA(hDC, rate, rate.GetLength(), &rcRate, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    ModeLook look = LookOfMode(GetTrafficMode());
    CString name, suffix;
    name.LoadString(look.nIDName);
    suffix.LoadString(IDS_MODE_SUFFIX);
    CString mode = name + " " + suffix;
    int bandTop = rcRate.bottom;
    // At least 20 pixels, to match the mark's width of 20: text 13 high gives 15, so 20 is taken.
    int bandHeight = size.cy + 2 < 20 ? 20 : size.cy + 2;
    SIZE modeSize = {0, 0};
    ::GetTextExtentPoint32A(hDC, mode, mode.GetLength(), &modeSize);
    RECT rcMode = {rc.left + 22, bandTop, rc.left + 22 + modeSize.cx, bandTop + bandHeight};
    ::SetTextColor(hDC, look.crText);
    ::DrawTextA(hDC, mode, mode.GetLength(), &rcMode, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    RECT rcMark = {rc.left + 2, bandTop, rc.left + 22, bandTop + bandHeight};
    DrawTransparentBitmap(look.nIDBitmap, hDC, rcMark, 0xFF0000);
    ::SetBkMode(hDC, oldMode);
    ::SelectObject(hDC, hOldFont);
}

void CTrafficBar::DrawBar(HDC hDC, const RECT& rc)
{
    DrawGraph(hDC, rc);
    DrawLabels(hDC, rc);
}

void CTrafficBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hDC, rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    DrawBar(hMem, rc);
    ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::EndPaint(m_hWnd, &ps);
}

void CTrafficBar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has attached the button.
    if (!m_btnClose.m_hWnd)
        return;
    RECT rcBtn;
    m_btnClose.GetWindowRect(&rcBtn);
    ScreenToClient(&rcBtn);
    // The button's distance from the top serves as its right margin too: 16 wide at top 2 in a bar
    // 500 wide, it goes to x = 482.
    int w = rcBtn.right - rcBtn.left, margin = rcBtn.top;
    m_btnClose.MoveWindow(cx - margin - w, rcBtn.top, w, rcBtn.bottom - rcBtn.top);
}

void CTrafficBar::OnDestroy()
{
    if (m_pDownloader)
        m_pDownloader->Unadvise(&m_sink);
    CDialog::OnDestroy();
}

BOOL CTrafficBar::OnCommandId(UINT nID)
{
    // The close button's command belongs to the main view: it goes the way of menu commands, through the
    // main frame.
    CWnd* pTarget = AfxGetMainWnd();
    if (!pTarget || !pTarget->m_hWnd)
        pTarget = GetParent();
    if (pTarget)
        pTarget->PostMessage(WM_COMMAND, nID, 0);
    return TRUE;
}

BOOL CTrafficBar::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return FALSE;   // keys go on to their windows
    default:
        return CDialog::PreTranslateMessage(pMsg);
    }
}

LRESULT CTrafficBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgDrawCurrent: {
        // GetDC rather than BeginPaint, as this draws outside WM_PAINT and must not validate an
        // area still waiting for a repaint.
        HDC hDC = ::GetDC(m_hWnd);
        RECT rc;
        GetClientRect(&rc);
        DrawCurrent(hDC, rc);
        ::ReleaseDC(m_hWnd, hDC);
        return 0;
    }
    case WM_RBUTTONDOWN: {
        CWnd* pMain = AfxGetMainWnd();
        TrackContextMenu(4, pMain ? pMain->m_hWnd : m_hWnd, IDM_CONTEXT_MENUS, nullptr);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
