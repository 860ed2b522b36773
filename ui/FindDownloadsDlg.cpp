/*
 * Collects the options of a search in m_options and hands them over as a separate record. Opening
 * loads the stored options but clears the text; typing and the Advanced button read the controls
 * back at once, to enable OK and to resize the window. OnOK copies the accepted options into
 * m_pResult, which the dialog deletes unless TakeFindInfo has passed it to the caller.
 */
#include "ui/FindDownloadsDlg.h"

#include "classlib/MessageBox.h"
#include "core/Settings.h"
#include "resources/resource.h"

CFindDownloadsDlg::CFindDownloadsDlg() : CCountedDialog(IDD_FIND_DOWNLOADS) {}

CFindDownloadsDlg::~CFindDownloadsDlg() { delete m_pResult; }

CFindInfo* CFindDownloadsDlg::TakeFindInfo()
{
    CFindInfo* pResult = m_pResult;
    m_pResult = nullptr;
    return pResult;
}

void CFindDownloadsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_FIND_TEXT, m_options.csText);
    DDX_Check(pDX, IDC_FIND_FILENAME, m_options.bFilename);
    DDX_Check(pDX, IDC_FIND_SERVER, m_options.bServer);
    DDX_Check(pDX, IDC_FIND_PAUSED, m_options.bPaused);
    DDX_Check(pDX, IDC_FIND_FINISHED, m_options.bFinished);
    DDX_Check(pDX, IDC_FIND_NOT_FINISHED, m_options.bNotFinished);
    DDX_Check(pDX, IDC_FIND_FAILED, m_options.bFailed);
    DDX_CBIndex(pDX, IDC_FIND_FROM, m_options.eFrom);
    DDX_CBIndex(pDX, IDC_FIND_WHAT_TO_DO, m_options.eWhatToDo);
    DDX_Check(pDX, IDC_FIND_ADVANCED, m_options.bAdv);
}

void CFindDownloadsDlg::FillChoices(int nID, UINT nFirstText, UINT nSecondText)
{
    // The index of a choice is its value.
    for (UINT id : {nFirstText, nSecondText}) {
        CString text;
        text.LoadString(id);
        ::SendDlgItemMessageA(m_hWnd, nID, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

BOOL CFindDownloadsDlg::OnInitDialog()
{
    CCountedDialog::OnInitDialog();
    // The lists need their items before UpdateData can select one by index.
    FillChoices(IDC_FIND_FROM, IDS_FIND_FROM_FOCUSED, IDS_FIND_FROM_BEGINNING);
    FillChoices(IDC_FIND_WHAT_TO_DO, IDS_FIND_SELECT_NEXT, IDS_FIND_SELECT_ALL);
    GetFindInfo(&m_options);
    m_options.csText.Empty();
    // Filling the text field raises EN_CHANGE; unguarded, OnCommand would read controls not yet
    // filled back over the stored options.
    m_bFilling = true;
    UpdateData(FALSE);
    m_bFilling = false;
    ApplyAdvancedLayout();
    EnableOk();
    return TRUE;
}

void CFindDownloadsDlg::ApplyAdvancedLayout()
{
    HWND hButton = GetDlgItem(IDC_FIND_ADVANCED);
    if (hButton) {
        char text[64] = {};
        ::GetWindowTextA(hButton, text, sizeof text);
        CString caption(text);
        // The last two characters are taken to be the arrows: "More >>" has 7, so the first 5 are
        // kept and "<<" is added. A caption of two or fewer becomes the arrows alone.
        caption = caption.Left(caption.GetLength() > 2 ? caption.GetLength() - 2 : 0);
        caption += m_options.bAdv ? "<<" : ">>";
        ::SetWindowTextA(hButton, caption);
    }
    HWND hSeparator = GetDlgItem(m_options.bAdv ? IDC_FIND_SEPARATOR_ADVANCED : IDC_FIND_SEPARATOR_BASIC);
    if (!hSeparator)
        return;
    RECT rcSeparator;
    ::GetWindowRect(hSeparator, &rcSeparator);
    ScreenToClient(&rcSeparator);
    RECT rcClient;
    GetClientRect(&rcClient);
    // The client area is cut at the separator's bottom edge: at 150, with a client width of 300,
    // the rectangle is 300 by 150 before the frame is added. The width stays as it was.
    RECT rc = {0, 0, rcClient.right, rcSeparator.bottom};
    ::AdjustWindowRectEx(&rc, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CFindDownloadsDlg::EnableOk()
{
    ::EnableWindow(GetDlgItem(IDOK), m_options.csText.IsEmpty() ? FALSE : TRUE);
}

BOOL CFindDownloadsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IDC_FIND_ADVANCED && code == BN_CLICKED) {
        UpdateData(TRUE);
        ApplyAdvancedLayout();
        return TRUE;
    }
    if (id == IDC_FIND_TEXT && code == EN_CHANGE) {
        if (m_bFilling)
            return TRUE;
        UpdateData(TRUE);
        EnableOk();
        return TRUE;
    }
    return CCountedDialog::OnCommand(wParam, lParam);
}

void CFindDownloadsDlg::OnOK()
{
    if (!UpdateData(TRUE) || m_options.csText.IsEmpty())
        return;   // Enter while OK is disabled
    // A search must look in the file name, the server or both.
    if (!m_options.bFilename && !m_options.bServer) {
        AfxMessageBox(IDS_FIND_NO_WHERE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_pResult)
        m_pResult = new CFindInfo;
    m_pResult->CopyFrom(m_options);
    EndDialog(IDOK);
}
