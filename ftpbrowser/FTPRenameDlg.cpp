/*
 * Fills the rename dialog from the node, starts the rename and tells the browser what to show
 * afterwards. Files and folders are told apart by QueryInterface, and an interface obtained that
 * way is released in the method that asked for it. With a null node the fields are left unfilled.
 */
#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPRenameDlg.h"

#include "core/UrlText.h"
#include "uikit/WindowFunctions.h"

namespace {

// The folder returned carries a reference that the caller must release; null means the node is
// null or not a folder.
IBrowserFolder* AsFolder(IBrowserNode* pNode)
{
    IBrowserFolder* pFolder = nullptr;
    if (pNode && SUCCEEDED(pNode->QueryInterface(IID_IBrowserFolder, reinterpret_cast<void**>(&pFolder))))
        return pFolder;
    return nullptr;
}

}  // namespace

CFTPRenameDlg::CFTPRenameDlg(IBrowserNode* pNode, CWnd* pBrowser)
    : CFTPNodeOperationDlg(IDD, IDC_NEW_NAME, pNode, pBrowser ? pBrowser->m_hWnd : nullptr)
{
    m_pParentWnd = pBrowser;
}

BOOL CFTPRenameDlg::OnInitDialog()
{
    CFTPNodeOperationDlg::OnInitDialog();
    SetDlgItemBold(m_hWnd, IDC_NEW_NAME);
    if (!m_pNode)
        return TRUE;
    // The folder shown: the node itself when it is one, else the folder its file was listed in.
    CString folder;
    if (IBrowserFolder* pFolder = AsFolder(m_pNode)) {
        folder = pFolder->GetURL();
        pFolder->Release();
    } else {
        IBrowserFile* pFile = nullptr;
        if (SUCCEEDED(m_pNode->QueryInterface(IID_IBrowserFile, reinterpret_cast<void**>(&pFile)))) {
            IBrowserFolder* pParent = nullptr;
            if (pFile->GetParentFolder(&pParent)) {
                folder = pParent->GetURL();
                pParent->Release();
            }
            pFile->Release();
        }
    }
    SetDlgItemText(IDC_FOLDER, folder);
    CString name = m_pNode->GetName();
    // Decoded for display, so "a%20b" appears as "a b"; the new name starts out equal to the old
    // one.
    UrlDecode(name);
    SetDlgItemText(IDC_OLD_NAME, name);
    SetDlgItemText(IDC_NEW_NAME, name);
    return TRUE;
}

void CFTPRenameDlg::StartOperation(const CString& name) { m_pNode->Rename(name); }

void CFTPRenameDlg::OnSucceeded()
{
    // A renamed folder's item goes with the refresh of its parent, which is selected first.
    IBrowserFolder* pParent = nullptr;
    if (IBrowserFolder* pFolder = AsFolder(m_pNode)) {
        pFolder->GetParent(&pParent);
        pFolder->Release();
    }
    // For a file pParent is still null, so the browser gets only the refresh.
    TellBrowser(pParent);
    if (pParent)
        pParent->Release();
}
