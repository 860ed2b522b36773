// CDialUpDlg: asks for the dial-up user name and password. It is the dial-up engine's login prompt
// (engine/DialUpLoginPrompt.h) and runs modally on the engine's thread, with its own message loop; it has no
// owner, since every window of the program belongs to the user-interface thread. With "Remember this
// options" checked (as it is at first), OK also stores the login in the settings, the password in its
// protected form.
#pragma once

#include "classlib/String.h"
#include "ui/CountedDialog.h"

struct IDialUpLoginPrompt;

class CDialUpDlg : public CCountedDialog
{
public:
    CDialUpDlg();
    ~CDialUpDlg() override;

    CString m_csUserName;   // filled in by the caller
    CString m_csPassword;   // after IDOK; the caller wipes it after use
    int m_nRemember = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CWnd m_noOwner;   // a parent object without a window: the dialog has no owner
};

// The prompt that shows CDialUpDlg on the calling thread; installed with SetDialUpLoginPrompt before the
// dial-up engine starts. It lives as long as the process.
IDialUpLoginPrompt* GetDialUpDlgPrompt();

// Cancels a Dial-Up dialog that is open on the engine's thread, so that the engine can stop. Any thread.
void CancelOpenDialUpDlg();
