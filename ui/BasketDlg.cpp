/*
 * Runs a small topmost window that shows the download traffic and takes dropped links. A timer
 * calls Refresh, which invalidates the window, and OnPaint draws the samples of the main view's
 * traffic bar offscreen and copies the result. A drop arrives as a message and, depending on the
 * basket options, opens the new-download dialog or goes straight to the downloader. The options
 * are read again at each use, so a change takes effect without notice to this window.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/BasketDlg.h"

#include "classlib/CmdUI.h"
#include "classlib/OffscreenDC.h"
#include "classlib/WinApp.h"
#include "core/FormatUtils.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "ui/MainFrame.h"
#include "ui/MainView.h"
#include "ui/NewDownloadDlg.h"
#include "ui/ServiceLookUp.h"
#include "ui/TrafficBar.h"
#include "uikit/ContextMenu.h"
#include "uikit/DrawingUtils.h"

namespace {

const COLORREF kFrameLight = RGB(255, 255, 255);
const COLORREF kFrameDark = 0xA3A3A3;
// A COLORREF is laid out as 0x00BBGGRR, so this and the next value are pure greens, the grid
// darker than the graph.
const COLORREF kGrid = 0x005000;
const COLORREF kGraph = 0x008000;
const int kGridStep = 6;

}  // namespace

CBasketDlg::CBasketDlg() : CDialog(IDD_BASKET, nullptr), m_bInitialised(FALSE) {}

CBasketDlg::~CBasketDlg()
{
    // Destroying the window here, while this part of the object still exists, lets this class's
    // own OnDestroy run.
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
}

BOOL CBasketDlg::CreateBasket() { return Create(IDD_BASKET, nullptr); }

// A stored position counts only when both coordinates are above zero and not past the right and
// bottom of the work area. Otherwise, as for 0,0, the result is six sevenths of its width and
// height: 1200,600 for an area of 1400 by 700.
POINT CBasketDlg::StartPosition(POINT stored, const RECT& rcWorkArea)
{
    if (stored.x > 0 && stored.y > 0 && stored.x <= rcWorkArea.right && stored.y <= rcWorkArea.bottom)
        return stored;
    POINT pt = {(rcWorkArea.right - rcWorkArea.left) * 6 / 7, (rcWorkArea.bottom - rcWorkArea.top) * 6 / 7};
    return pt;
}

// The limits are applied before the cast, which keeps only the low eight bits and would turn 300
// into 44.
BYTE CBasketDlg::ClampTransparency(DWORD dwTransparency)
{
    if (dwTransparency < MinTransparency)
        return MinTransparency;
    if (dwTransparency > MaxTransparency)
        return MaxTransparency;
    return static_cast<BYTE>(dwTransparency);
}

BOOL CBasketDlg::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    // The target must know its window before it is registered, since drops can arrive from then
    // on.
    m_dropTarget.SetBasketWindow(m_hWnd);
    RECT work = {0, 0, 0, 0};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    POINT pt = StartPosition(GetBasketPos(), work);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    // Set only after the window has been placed, or WM_MOVE would store the start position as if
    // the user had moved the basket there.
    m_bInitialised = TRUE;
    m_dropTarget.Register(m_hWnd);
    SetTimer(TimerRefresh, RefreshPeriodMs);
    Refresh();
    return result;
}

void CBasketDlg::OnDestroy()
{
    // Cleared first so that no move during the teardown is stored. The drop target is revoked
    // while the window still exists, because its registration belongs to that handle.
    m_bInitialised = FALSE;
    KillTimer(TimerRefresh);
    m_dropTarget.Revoke();
    CDialog::OnDestroy();
}

void CBasketDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimerRefresh)
        Refresh();
    else
        CDialog::OnTimer(nIDEvent);
}

void CBasketDlg::Refresh()
{
    // FALSE asks for no erasing of the background, which would flicker before the offscreen
    // picture covers it.
    Invalidate(FALSE);
    if (IsWindowTransparencySupported())
        SetWindowTransparency(m_hWnd, ClampTransparency(GetBasketOptions().dwTransparency));
}

void CBasketDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    COffscreenDC mem(hDC, rc.right, rc.bottom);
    CMainView* pView = GetMainView();
    CTrafficBar* pBar = pView ? pView->GetTrafficBar() : nullptr;
    // Without a traffic bar nothing is drawn, but BeginPaint and EndPaint still run; otherwise
    // Windows would keep sending WM_PAINT.
    if (mem.Valid() && pBar) {
        Draw(mem, rc, pBar->GetHistory(), GetBasketOptions());
        mem.CopyTo(hDC, 0, 0, rc.right, rc.bottom);
    }
    ::EndPaint(m_hWnd, &ps);
}

// Draws the frame, the fill, the graph and the rate from the values passed in, without touching
// the window. The graph is scaled to the largest sample in view, so full height means the current
// peak and not a fixed rate.
void CBasketDlg::Draw(HDC hDC, const RECT& rcClient, const CTrafficHistory& history, const CBasketOptions& options)
{
    RECT rc = rcClient;
    DrawLine(hDC, rc.left, rc.top, rc.right, rc.top, kFrameLight);
    DrawLine(hDC, rc.left, rc.top, rc.left, rc.bottom, kFrameLight);
    DrawLine(hDC, rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, kFrameDark);
    DrawLine(hDC, rc.right - 1, rc.top, rc.right - 1, rc.bottom, kFrameDark);
    ::InflateRect(&rc, -1, -1);
    HBRUSH hFill = options.bShowNetActivityGraphic ? static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))
                                                   : ::GetSysColorBrush(COLOR_BTNFACE);
    ::FillRect(hDC, &rc, hFill);
    ::InflateRect(&rc, -1, -1);
    int width = rc.right - rc.left, height = rc.bottom - rc.top;
    if (options.bShowNetActivityGraphic && width > 0 && height > 0) {
        // Each sample takes one pixel column: index 0 stands at the right edge and higher ones to
        // its left, so no more are read than the width can show.
        int count = history.GetCount() < width ? history.GetCount() : width;
        DWORD nMax = 0;
        for (int i = 0; i < count; i++)
            if (history.GetSample(i) > nMax)
                nMax = history.GetSample(i);
        // The vertical lines shift left by one pixel as GetSecond rises by one and wrap after
        // kGridStep: at second 8 the first line lies 2 pixels from the right edge. That makes the
        // grid appear to scroll.
        for (int x = rc.left + width - static_cast<int>(history.GetSecond() % kGridStep); x > rc.left; x -= kGridStep)
            DrawLine(hDC, x, rc.top, x, rc.bottom, kGrid);
        for (int y = rc.top + height; y > rc.top; y -= kGridStep)
            DrawLine(hDC, rc.left, y, rc.right, y, kGrid);
        // Testing nMax skips the loop when there are only zero samples, which would mean a
        // division by zero. With a height of 40 and a peak of 200, a sample of 50 gives a column
        // of 10.
        for (int i = 0; i < count && nMax; i++) {
            // 64-bit: a rate of megabytes per second times the height would overflow 32 bits.
            int h = static_cast<int>(static_cast<ULONGLONG>(height) * history.GetSample(i) / nMax);
            if (h)
                DrawLine(hDC, rc.right - i - 1, rc.bottom - 1, rc.right - i - 1, rc.bottom - 1 - h, kGraph);
        }
    }
    if (options.bTrafficSpeed) {
        LOGFONTA lf = {};
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        // Scaling keeps the sign, which matters because a negative lfHeight means character height
        // and a positive one cell height: -12 becomes -9.
        lf.lfHeight = lf.lfHeight * 3 / 4;
        HFONT hFont = ::CreateFontIndirectA(&lf);
        // The old font is kept so it can be selected back before the new one is deleted; GDI
        // objects must not be deleted while selected into a device context.
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        int oldMode = ::SetBkMode(hDC, TRANSPARENT);
        COLORREF oldColor = ::SetTextColor(hDC, RGB(255, 255, 255));
        CString rate = FormatFileSize(history.GetLatestSample(), 1) + "/s";
        ::TextOutA(hDC, rc.left, rc.top, rate, rate.GetLength());
        ::SetTextColor(hDC, oldColor);
        ::SetBkMode(hDC, oldMode);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hFont);
    }
}

// Empty text is ignored, and so is a drop when the option has none of the three known values. The
// dialog needs no downloader; the other two modes add the URL directly and differ only in whether
// it starts paused.
void CBasketDlg::OnUrlDropped(const char* pszUrl)
{
    if (!pszUrl || !*pszUrl)
        return;
    DWORD when = GetBasketOptions().WhenURLDropped;
    if (when == CBasketOptions::DropOpenDialog) {
        OpenNewDownloadDialog(FALSE, pszUrl, nullptr);
        return;
    }
    if (when != CBasketOptions::DropDownload && when != CBasketOptions::DropPaused)
        return;
    IServiceRegistry* pRegistry = nullptr;
    if (!GetServiceRegistry(&pRegistry))
        return;
    if (IDownloader* pDownloader = LookUpService<IDownloader>(pRegistry, SID_Downloader, IID_IDownloader)) {
        CString url = pszUrl;
        pDownloader->AddURL(url, when == CBasketOptions::DropPaused);
        pDownloader->Release();
    }
}

BOOL CBasketDlg::OnCommandId(UINT nID)
{
    if (nID == ID_BASKET_LOCK_POSITION) {
        // The options are read, changed and stored as a whole, so the others keep their values.
        CBasketOptions options = GetBasketOptions();
        options.bLockPosition = !options.bLockPosition;
        SetBasketOptions(options);
        return TRUE;
    }
    return CDialog::OnCommandId(nID);
}

BOOL CBasketDlg::OnUpdateCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID == ID_BASKET_LOCK_POSITION) {
        pCmdUI->SetCheck(GetBasketOptions().bLockPosition ? 1 : 0);
        return TRUE;
    }
    return CDialog::OnUpdateCommand(pCmdUI);
}

LRESULT CBasketDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgBasketUrlDropped:
        // The text is used during this call, even while a dialog is opened for it, so the sender
        // must keep it alive until the message returns.
        OnUrlDropped(reinterpret_cast<const char*>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        // SC_MOVE with HTCAPTION starts the system's own move loop as if a caption had been
        // pressed, so the basket can be dragged by its client area. A locked basket ignores the
        // press.
        if (!GetBasketOptions().bLockPosition)
            SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        return 0;
    case WM_MOVE:
        if (m_bInitialised) {
            // The position comes from the window rectangle because the lParam of WM_MOVE holds
            // that of the client area.
            RECT rc;
            GetWindowRect(&rc);
            SetBasketPos(POINT{rc.left, rc.top});
        }
        break;
    case WM_RBUTTONDOWN:
        if (CWnd* pMain = AfxGetMainWnd())
            TrackContextMenu(ContextSubMenu, pMain->m_hWnd, IDM_CONTEXT_MENUS, &FillCategoryFolderMenu);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (CWnd* pMain = AfxGetMainWnd()) {
            // A minimised main window is restored first, since bringing it to the foreground alone
            // would leave it minimised.
            pMain->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            ::SetForegroundWindow(pMain->m_hWnd);
        }
        return 0;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
