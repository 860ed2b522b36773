/*
 * Shows the system report in a list that fills while a worker thread gathers it, then lets the
 * user copy, save or mail it. OnInitDialog creates the shared link and starts the collector; rows
 * come back as messages to WindowProc, and AddRow both prints them in the control and appends them
 * as plain text to m_lines, from which Copy, Save and Send build their text. A timer blinks the
 * caption until the done message stops it and enables the buttons. OnDestroy closes the link
 * before it releases the column set and bold style, and the destructor drops the dialog's link
 * reference.
 */
#include "ui/SystemInfoDlg.h"

#include "classlib/FileDialog.h"
#include "core/SystemUtils.h"
#include "resources/resource.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridDefs.h"
#include "uikit/ITextStyle.h"
#include "ui/MapiMail.h"
#include "ui/SystemInfoCollector.h"

namespace {

const UINT_PTR kBlinkTimer = 1;
const UINT kBlinkMs = 300;
const int kButtonGap = 7;
const char kSectionRule[] = "-----------------------------------";
// Placed from the right edge leftwards.
const int kButtons[] = {IDCANCEL, IDC_SYSINFO_SEND, IDC_SYSINFO_COPY, IDC_SYSINFO_SAVE};

// Shows the wait cursor for the length of a scope and puts back the cursor that SetCursor
// returned, on whichever way the scope is left.
class CWaitCursorScope
{
public:
    CWaitCursorScope() : m_hOld(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~CWaitCursorScope() { ::SetCursor(m_hOld); }

private:
    HCURSOR m_hOld;
};

}  // namespace

void ShowSystemInfo()
{
    // The dialog may leave the stack while the collector is still busy; the thread touches only
    // the link, which its own reference keeps alive.
    CSystemInfoDlg dlg;
    dlg.DoModal();
}

CString JoinReportLines(const std::vector<CString>& lines)
{
    CString text;
    for (const CString& line : lines)
        text += line + "\r\n";
    return text;
}

BOOL SaveReportLines(const char* pszPath, const std::vector<CString>& lines)
{
    // CREATE_ALWAYS empties an existing file at once, so its old content is gone even when the
    // write below fails. The share mode of 0 keeps others from opening the file meanwhile.
    HANDLE hFile = ::CreateFileA(pszPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    CString text = JoinReportLines(lines);
    DWORD written = 0;
    // WriteFile can succeed with fewer bytes than asked for, so the count is compared as well.
    BOOL ok = ::WriteFile(hFile, text.GetString(), static_cast<DWORD>(text.GetLength()), &written, nullptr) &&
              written == static_cast<DWORD>(text.GetLength());
    if (!::CloseHandle(hFile))
        ok = FALSE;
    return ok;
}

CSystemInfoDlg::CSystemInfoDlg(CWnd* pParent)
    : CDialog(IDD_SYSTEMINFO, pParent), m_pColumns(nullptr), m_pBold(nullptr), m_blink(false), m_pLink(nullptr)
{
}

CSystemInfoDlg::~CSystemInfoDlg()
{
    // Null when OnInitDialog never ran. After OnDestroy the second Close merely sets the flag
    // again, and the link itself lives on until the collector has dropped its reference too.
    if (m_pLink) {
        m_pLink->Close();
        m_pLink->Release();
    }
}

BOOL CSystemInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ctrl.Create(this, IDC_SYSINFO_TEXT, WS_EX_STATICEDGE);
    m_ctrl.SetSingleSelection(true);
    // The column set and bold style that come back here are used again by the rows AddRow prints,
    // and are held until OnDestroy.
    PrintMarkup(&m_ctrl, "H(%w%w%r)S(%b%s%r)", 100, 100, &m_pColumns, 700, 100, &m_pBold);
    SetTimer(kBlinkTimer, kBlinkMs);
    // Made here and not in the constructor because the link needs the window handle. It starts
    // with one reference, the dialog's own.
    m_pLink = new CSystemInfoLink(m_hWnd);
    StartSystemInfoCollector(m_pLink);
    // Timer messages come through the message loop, so the plain caption is stored before the
    // first blink needs it.
    m_caption = GetWindowText();
    ForceLayout();
    return TRUE;
}

void CSystemInfoDlg::OnDestroy()
{
    // The collector may still be walking: from now on it sends nothing to this window.
    if (m_pLink)
        m_pLink->Close();
    KillTimer(kBlinkTimer);
    if (m_pColumns)
        m_pColumns->Release();
    if (m_pBold)
        m_pBold->Release();
    // Cleared so that an OnSize arriving later skips the column code instead of using a released
    // set.
    m_pColumns = nullptr;
    m_pBold = nullptr;
    CDialog::OnDestroy();
}

void CSystemInfoDlg::ForceLayout()
{
    RECT rc;
    GetClientRect(&rc);
    // Replays OnSize with the present client size, so columns and buttons are placed by one piece
    // of code even when nothing was resized.
    OnSize(SIZE_RESTORED, rc.right, rc.bottom);
}

void CSystemInfoDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Size messages can arrive while the dialog is being created, before OnInitDialog has made the
    // list.
    if (!m_ctrl.GetSafeHwnd())
        return;
    // The strip of buttons: from the frame line to the bottom.
    RECT rcFrame = {};
    HWND hFrame = GetDlgItem(IDC_SYSINFO_FRAME);
    ::GetWindowRect(hFrame, &rcFrame);
    ScreenToClient(&rcFrame);
    // The frame keeps its top edge and the list ends there; a taller dialog only gives the button
    // strip more height.
    const int stripTop = rcFrame.top;
    ::SetWindowPos(hFrame, nullptr, 0, stripTop, cx, rcFrame.bottom - rcFrame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    m_ctrl.SetWindowPos(nullptr, 0, 0, cx, stripTop, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pColumns) {
        RECT rcView;
        m_ctrl.GetViewRect(&rcView);
        const int width = rcView.right - rcView.left;
        m_pColumns->SetWidth(0, width / 3);
        // The second column takes the remainder, so rounding loses no pixel: a width of 500 gives
        // 166 and 334.
        m_pColumns->SetWidth(1, width - width / 3);
        m_ctrl.RequestLayout();
    }
    // With cx = 400 and buttons 75 wide, the first starts at 400 - 7 - 75 = 318, then right drops
    // to 311 and the next starts at 236.
    int right = cx - kButtonGap;
    for (int id : kButtons) {
        HWND hButton = GetDlgItem(id);
        RECT rcButton;
        ::GetWindowRect(hButton, &rcButton);
        const int w = rcButton.right - rcButton.left, h = rcButton.bottom - rcButton.top;
        ::SetWindowPos(hButton, nullptr, right - w, stripTop + (cy - stripTop - h) / 2, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        right -= w + kButtonGap;
    }
}

void CSystemInfoDlg::AddRow(const char* pszLabel, const char* pszValue)
{
    // An empty value is allowed, as it marks a heading; a null value or an empty label is ignored.
    if (!pszLabel || !*pszLabel || !pszValue)
        return;
    if (*pszValue) {
        PrintMarkup(&m_ctrl, "C(%h){T(%t%S%s)T(%t%S)}", &m_pColumns, pszLabel, StyleMultiLine, 1, pszValue,
                    StyleMultiLine);
        // The report keeps its own copy, because the label and value belong to the waiting
        // collector and are gone once this message returns.
        CString line;
        line.Format("%s: %s", pszLabel, pszValue);
        m_lines.push_back(line);
    } else {
        // The rule separates sections, so a heading that opens the report gets none. A later one
        // adds two lines: "Drives" puts the rule and then "Drives" into m_lines.
        if (!m_lines.empty()) {
            PrintMarkup(&m_ctrl, "s");
            m_lines.push_back(kSectionRule);
        }
        PrintMarkup(&m_ctrl, "h(%s%t%S)s", reinterpret_cast<INT_PTR>(&m_pBold), pszLabel, StyleAlternate);
        m_lines.push_back(pszLabel);
    }
    ForceLayout();
}

void CSystemInfoDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kBlinkTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // Flips on each tick, so the scanning note is shown for 300 ms and hidden for the next 300.
    m_blink = !m_blink;
    if (m_blink) {
        CString scanning;
        scanning.LoadString(IDS_SCANNING);
        SetWindowText(m_caption + " (" + scanning + ")");
    } else {
        SetWindowText(m_caption);
    }
}

void CSystemInfoDlg::OnGatheringDone()
{
    KillTimer(kBlinkTimer);
    m_blink = false;
    // The timer may have stopped while the scanning note was showing, so the plain caption is put
    // back.
    SetWindowText(m_caption);
    for (int id : kButtons)
        ::EnableWindow(GetDlgItem(id), TRUE);
}

void CSystemInfoDlg::Copy()
{
    CWaitCursorScope wait;
    CopyTextToClipboard(JoinReportLines(m_lines));
}

void CSystemInfoDlg::Save()
{
    CString filter;
    filter.LoadString(IDS_FILTER_REPORT_FILES);
    CFileDialog dlg(FALSE, "TXT", "Report.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, m_hWnd);
    if (dlg.DoModal() != IDOK)
        return;
    CString path = dlg.GetPathName();
    BOOL saved;
    {
        // The wait cursor covers only the write and is gone before a failure message appears.
        CWaitCursorScope wait;
        saved = SaveReportLines(path, m_lines);
    }
    if (!saved) {
        CString format, message;
        format.LoadString(IDS_REPORT_SAVE_FAILED);
        message.Format(format, path.GetString());
        MessageBox(message, m_caption, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CSystemInfoDlg::Send()
{
    CWaitCursorScope wait;
    SendMailThroughMapi(m_hWnd, "System information", JoinReportLines(m_lines), GetSupportAddress());
}

BOOL CSystemInfoDlg::OnCommandId(UINT nID)
{
    switch (nID) {
    case IDC_SYSINFO_COPY:
        Copy();
        return TRUE;
    case IDC_SYSINFO_SAVE:
        Save();
        return TRUE;
    case IDC_SYSINFO_SEND:
        Send();
        return TRUE;
    default:
        return CDialog::OnCommandId(nID);
    }
}

LRESULT CSystemInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgSystemInfoRow:
        AddRow(reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
        return 0;
    case MsgSystemInfoDone:
        OnGatheringDone();
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}
