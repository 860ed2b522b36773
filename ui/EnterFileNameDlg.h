// CEnterFileNameDlg: asks for a new file name. The caller puts the current name into m_csFileName, runs
// the dialog and, after IDOK, reads the new name from m_csFileName. OK refuses (with a message, the dialog
// staying open) an empty name, one holding \ / : * ? " < > | or a control character, a name of only dots and
// blanks, and a device name (CON, NUL, COM1, ...). User-interface thread.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/String.h"

class CEnterFileNameDlg : public CDialog
{
public:
    explicit CEnterFileNameDlg(const char* pszFileName = nullptr, CWnd* pParent = nullptr);

    CString m_csFileName;

protected:
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// Runs the dialog with name filled in; TRUE after OK with the new name in name, FALSE when cancelled (name
// unchanged). The file prompts' Rename uses it (CTimedPromptDlg::SetEnterFileName).
BOOL AskForNewFileName(CString& name);
