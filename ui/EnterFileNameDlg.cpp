/*
 * Runs a modal prompt that starts with the current name and writes the caller's string only when
 * the new name passes the check and OK closes it.
 */
#include "ui/EnterFileNameDlg.h"

#include "classlib/MessageBox.h"
#include "core/FileNameCheck.h"
#include "resources/resource.h"

CEnterFileNameDlg::CEnterFileNameDlg(const char* pszFileName, CWnd* pParent)
    : CDialog(IDD_ENTER_FILE_NAME, pParent), m_csFileName(pszFileName ? pszFileName : "")
{
}

void CEnterFileNameDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_ENTERNAME_NAME, m_csFileName);
}

void CEnterFileNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A reserved name has its own message; every other refusal shows the bad-characters one, and
    // the typed text stays for correction.
    EFileNameCheck check = CheckNewFileName(m_csFileName);
    if (check != FileNameOk) {
        AfxMessageBox(check == FileNameReserved ? IDS_FILENAME_RESERVED : IDS_FILENAME_BAD_CHARS,
                      MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(GetDlgItem(IDC_ENTERNAME_NAME));
        return;
    }
    EndDialog(IDOK);
}

BOOL AskForNewFileName(CString& name)
{
    CEnterFileNameDlg dlg(name);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    name = dlg.m_csFileName;
    return TRUE;
}
