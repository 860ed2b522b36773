/*
 * Builds a modal box whose size follows from its content. Initialisation creates the text control
 * and reads the size of the header bitmap; FillAndLayout then prints the text, measures its height
 * at the final width and places the button, the window and the text from that height. Painting
 * draws the bitmap into the strip above the text. A click on the printed link comes back as a
 * notification, which WindowProc recognises by the item id given when the link was printed.
 */
#include "ui/AboutDlg.h"

#include "core/FileVersionInfo.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "uikit/DrawingUtils.h"
#include "uikit/HybridDefs.h"
#include "uikit/IHybridItem.h"
#include "ui/ShellOpen.h"


void ShowAboutBox()
{
    CAboutDlg dlg;
    dlg.DoModal();
}

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent), m_header{0, 0} {}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    HICON hIcon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    ::SendDlgItemMessageA(m_hWnd, IDC_ABOUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0);

    m_text.Create(this, IDC_ABOUT_TEXT);
    m_text.SetSingleSelection(true);
    m_text.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    // FillAndLayout takes its width and all vertical offsets from m_header, so the size must be
    // read before the call.
    m_header = GetBitmapSize(IDB_ABOUT_HEADER);
    FillAndLayout();
    return TRUE;
}

void CAboutDlg::FillAndLayout()
{
    m_text.Reset(true);

    HWND hIcon = GetDlgItem(IDC_ABOUT_ICON);
    RECT rcIcon = {};
    ::GetWindowRect(hIcon, &rcIcon);
    // The icon's width is also the unit of the margins: an icon of 32 pixels stands 16 from the
    // left and 16 below the header, and the text begins at 64.
    const int w = rcIcon.right - rcIcon.left;
    ::SetWindowPos(hIcon, nullptr, w / 2, m_header.cy + w / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    CFileVersionInfo version;
    CString name = version.GetProductName();
    CString versionLine;
    versionLine.Format("Version: %s", version.GetProductVersion().GetString());
    CString notice;
    notice.LoadString(IDS_ABOUT_NOTICE);
    CString link = CString("Visit us at ") + GetProductWebAddress();
    PrintMarkup(&m_text, "sT(%t%s)T(%t)T(%t%S)T(%t%S%I)", name.GetString(), 2, versionLine.GetString(),
                notice.GetString(), StyleMultiLine, link.GetString(), StyleAlternate, LinkItemId);
    PrintMarkup(&m_text, "ss(%S)s", StyleSecondVariant);
    PrintMarkup(&m_text, "s");

    const int textWidth = m_header.cx - 2 * w;
    // The control gets its final width first, with no height, because the wrapping of the text and
    // so its height depend on the width.
    m_text.SetWindowPos(nullptr, 0, 0, textWidth, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_text.RecalcLayout();
    const int h = m_text.GetContentHeight();

    HWND hOk = GetDlgItem(IDOK);
    RECT rcOk = {};
    ::GetWindowRect(hOk, &rcOk);
    const int okWidth = rcOk.right - rcOk.left, okHeight = rcOk.bottom - rcOk.top;
    ::SetWindowPos(hOk, nullptr, m_header.cx - okWidth - 5, m_header.cy + h + 5, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // This is the wanted client area, with 5 pixels above and below the button: a header of 80,
    // text of 120 and a button of 23 give a height of 233. AdjustWindowRectEx adds the borders and
    // caption, since SetWindowPos takes the outer size.
    RECT rc = {0, 0, m_header.cx, m_header.cy + h + okHeight + 10};
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_text.SetWindowPos(nullptr, 2 * w, m_header.cy, textWidth, h, SWP_NOZORDER | SWP_NOACTIVATE);
    // Centring comes last because it depends on the final window size.
    CenterWindow(::GetDesktopWindow());
}

void CAboutDlg::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rc = {0, 0, m_header.cx, m_header.cy};
    DrawTransparentBitmap(IDB_ABOUT_HEADER, hDC, rc, ::GetSysColor(COLOR_BTNFACE));
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // For this notification lParam carries the clicked item as a pointer; items with another id go
    // on to the base class.
    if (message == MsgHybridNotify && wParam == NotifyLinkClicked && lParam) {
        IHybridItem* pItem = reinterpret_cast<IHybridItem*>(lParam);
        if (pItem->GetId() == LinkItemId) {
            CString url = CString("http://") + GetProductWebAddress();
            ShellOpenFile(m_hWnd, url);
            return 0;
        }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
