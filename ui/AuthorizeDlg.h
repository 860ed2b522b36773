// CAuthorizeDlg: asks for the user name and password a server wants. OK gives the download the login
// (waiting until the downloader has taken it), stores it in the site manager when asked, and answers every
// queued prompt for the same server. Typing stops the countdown.
#pragma once

#include "ui/TimedPromptDlg.h"

class CAuthorizeDlg : public CTimedPromptDlg
{
public:
    CAuthorizeDlg(CPromptQueue* queue, CPromptRequest* request);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

    CString m_csServer;
    CString m_csFile;
    CString m_csUser;
    CString m_csPassword;
    int m_nStore;
    int m_nShowEveryTime;

private:
    bool m_bFilling = false;   // the controls are being filled: their changes are not typing
};
