// CFTPCreateFolderDlg: makes a subfolder of a folder of the FTP browser (modal).
#pragma once

#include "ftpbrowser/FTPNodeOperationDlg.h"

// Fills in the create-folder step of CFTPNodeOperationDlg: StartOperation passes the name to the
// node's CreateFolder, the three texts describe its progress and outcome, and success is reported
// to the browser without naming a node.
class CFTPCreateFolderDlg : public CFTPNodeOperationDlg
{
public:
    enum { IDD = 9046, IDC_PARENT_FOLDER = 1138, IDC_NEW_FOLDER = 1139 };

    CFTPCreateFolderDlg(IBrowserFolder* pFolder, CWnd* pBrowser);

protected:
    BOOL OnInitDialog() override;
    void StartOperation(const CString& name) override { m_pNode->CreateFolder(name); }
    const char* RunningText() const override { return "Creating..."; }
    const char* SucceededText() const override { return "Folder is created"; }
    const char* FailedText() const override { return "Can't create folder"; }
    void OnSucceeded() override { TellBrowser(nullptr); }
};
