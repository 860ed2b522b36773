/*
 * Prepares the base dialog with the new-folder name field and the browser's window, and shows the
 * parent folder's URL when it opens.
 */
#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPCreateFolderDlg.h"

CFTPCreateFolderDlg::CFTPCreateFolderDlg(IBrowserFolder* pFolder, CWnd* pBrowser)
    : CFTPNodeOperationDlg(IDD, IDC_NEW_FOLDER, pFolder, pBrowser ? pBrowser->m_hWnd : nullptr)
{
    m_pParentWnd = pBrowser;
}

BOOL CFTPCreateFolderDlg::OnInitDialog()
{
    CFTPNodeOperationDlg::OnInitDialog();
    if (m_pNode)
        SetDlgItemText(IDC_PARENT_FOLDER, m_pNode->GetURL());
    return TRUE;
}
