/*
 * Builds the window once, when it opens: OnInitDialog prints the header and the rows into the list
 * through PrintRow, fits the window to that content and puts it at its stored place. PrintRow also
 * keeps the texts, so that what was printed can be read back. The file references taken in the
 * constructor last as long as the object. Once placed, the window stores its later moves.
 */
#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPPropertiesDlg.h"

#include <ctime>

#include "classlib/WinApp.h"
#include "core/FormatUtils.h"
#include "core/Settings.h"
#include "core/UrlText.h"
#include "uikit/ColumnSet.h"

namespace {

CString FormatFileTime(time_t t)
{
    const struct tm* pLocal = std::localtime(&t);
    // A time that cannot be converted gives a null pointer here, and so an empty value in the row.
    if (!pLocal)
        return CString();
    char buffer[128] = "";
    std::strftime(buffer, sizeof(buffer), "%X %x", pLocal);
    return CString(buffer);
}

CString SizeText(ULONGLONG size, bool bWithBytes)
{
    CString text = FormatFileSize(static_cast<LONGLONG>(size), 0);
    if (bWithBytes) {
        CString bytes;
        bytes.Format(" (%llu bytes)", static_cast<unsigned long long>(size));
        text += bytes;
    }
    return text;
}

}  // namespace

CFTPPropertiesDlg* CFTPPropertiesDlg::Open(const CArray<IBrowserFile*>& files)
{
    CFTPPropertiesDlg* pDlg = new CFTPPropertiesDlg(files);
    if (!pDlg->Create(IDD, AfxGetMainWnd())) {
        // When creation got as far as the object, the end of its window has already deleted it
        // through PostNcDestroy; a second delete would free it twice.
        if (!CWnd::LastCreateReachedObject())
            delete pDlg;
        return nullptr;
    }
    pDlg->ShowWindow(SW_SHOW);
    return pDlg;
}

CFTPPropertiesDlg::CFTPPropertiesDlg(const CArray<IBrowserFile*>& files)
    : CDialog(IDD, nullptr), m_pColumns(nullptr), m_nRows(0), m_bPlaced(false)
{
    for (int i = 0; i < files.GetSize(); ++i) {
        if (IBrowserFile* pFile = files[i]) {
            pFile->AddRef();
            m_files.Add(pFile);
        }
    }
}

CFTPPropertiesDlg::~CFTPPropertiesDlg()
{
    if (m_pColumns)
        m_pColumns->Release();
}

// A leading underscore is a flag, not text: "_URL:" shows as "URL:" with its value in an edit
// element, while m_labels keeps the underscore. Two empty texts make a spacer row. The other rows
// use m_pColumns, so the header that fills it must be printed first.
void CFTPPropertiesDlg::PrintRow(const char* pszLabel, const char* pszValue)
{
    m_labels.Add(pszLabel);
    m_values.Add(pszValue);
    if (!*pszLabel && !*pszValue) {
        PrintMarkup(&m_ctrl, "s(%S)s", StyleSecondVariant);
    } else if (*pszLabel == '_') {
        PrintMarkup(&m_ctrl, "C(%h%S){T(%t%s)E(%t)}s", &m_pColumns, StylePercentColumns, pszLabel + 1, 2, pszValue);
    } else {
        PrintMarkup(&m_ctrl, "C(%h%S){T(%t%s)T(%t)}s", &m_pColumns, StylePercentColumns, pszLabel, 2, pszValue);
    }
    ++m_nRows;
}

BOOL CFTPPropertiesDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ctrl.Create(this, IDC_LIST);
    m_ctrl.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    m_ctrl.SetSingleSelection(true);
    PrintMarkup(&m_ctrl, "H(%w%w%r)s", 30, 70, &m_pColumns);

    if (m_files.GetSize() == 1) {
        IBrowserFile* pFile = m_files[0];
        CString name = pFile->GetName();
        UrlDecode(name);
        PrintRow("File name:", name);
        PrintRow("", "");
        PrintRow("_URL:", StripUrlPassword(pFile->GetURL()));
        PrintRow("Size:", SizeText(pFile->GetSize(), true));
        PrintRow("Time:", FormatFileTime(pFile->GetDate()));
    } else if (m_files.GetSize() > 1) {
        ULONGLONG total = 0;
        for (IBrowserFile* pFile : m_files)
            total += pFile->GetSize();
        CString count;
        count.Format("%d files", m_files.GetSize());
        PrintRow(count, "");
        PrintRow("Size:", SizeText(total, false));
    } else {
        m_labels.Add("no items to show");
        m_values.Add("");
        PrintMarkup(&m_ctrl, "T(%t)", "no items to show");
    }
    FitHeight();
    PlaceWindow();
    return TRUE;
}

void CFTPPropertiesDlg::FitHeight()
{
    RECT client;
    GetClientRect(&client);
    int width = client.right - client.left;
    // The height of 10 is provisional: the list needs its final width before the layout can tell
    // how tall the content is. The resize below then makes OnSize stretch the list over the client
    // area.
    m_ctrl.MoveWindow(2, 0, width - 4, 10);
    m_ctrl.RecalcLayout();
    RECT rc = {0, 0, width, m_ctrl.GetContentHeight()};
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFTPPropertiesDlg::PlaceWindow()
{
    // The stored place is the window's own top-left corner, so it comes back where it was left.
    POINT pt = GetSurferProp();
    if (pt.x == 0 && pt.y == 0)
        CenterWindow(::GetDesktopWindow());
    else
        SetWindowPos(nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Set last, so that the moves made while the window is created and placed are not stored.
    m_bPlaced = true;
}

void CFTPPropertiesDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_ctrl.m_hWnd)
        m_ctrl.MoveWindow(2, 0, cx - 4, cy);
}

LRESULT CFTPPropertiesDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A minimized window is skipped, because its coordinates are not a place to come back to.
    if (message == WM_MOVE && m_bPlaced && !IsIconic()) {
        RECT rc;
        GetWindowRect(&rc);
        SetSurferProp(POINT{rc.left, rc.top});
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
