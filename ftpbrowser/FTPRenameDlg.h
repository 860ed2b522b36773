// CFTPRenameDlg: renames a file or folder of the FTP browser (modal).
#pragma once

#include "ftpbrowser/FTPNodeOperationDlg.h"

// Supplies the fields, texts and steps particular to a rename; the base class takes the new name
// from IDC_NEW_NAME, hands it to StartOperation and follows the node's status until the operation
// is over.
class CFTPRenameDlg : public CFTPNodeOperationDlg
{
public:
    enum { IDD = 274, IDC_FOLDER = 1130, IDC_OLD_NAME = 1127, IDC_NEW_NAME = 1128 };

    CFTPRenameDlg(IBrowserNode* pNode, CWnd* pBrowser);

protected:
    BOOL OnInitDialog() override;
    void StartOperation(const CString& name) override;
    const char* RunningText() const override { return "Renaming..."; }
    const char* SucceededText() const override { return "Rename succeeded"; }
    const char* FailedText() const override { return "Rename failed"; }
    void OnSucceeded() override;
};
