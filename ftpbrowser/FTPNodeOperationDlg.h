// CFTPNodeOperationDlg: what the Rename and Create Folder dialogs share. OK takes a new name from the edit,
// checks it and starts the operation on the node; a 500 ms timer then polls the node's status, blinking the
// status text while the work runs and leaving it shown once it is over (Cancel then reads "Close"). The
// dialog never waits for the FTP engine: closing it only stops the polling.
#pragma once

#include "classlib/Dialog.h"
#include "ftpbrowser/IBrowserNode.h"

class CFTPNodeOperationDlg : public CDialog
{
public:
    enum { TimerPoll = 1, PollPeriodMs = 500 };
    // The status text of the dialogs.
    enum { IDC_STATUS_TEXT = 1129 };

    // pNode may be null (then OK starts nothing); hBrowser, the browser window told of the result, may be
    // null too.
    CFTPNodeOperationDlg(UINT nIDTemplate, UINT nIDNameEdit, IBrowserNode* pNode, HWND hBrowser);
    ~CFTPNodeOperationDlg() override;

    bool IsWorking() const { return m_bWorking; }

protected:
    void OnOK() override;
    void OnTimer(UINT_PTR nIDEvent) override;

    // Starts the operation with the checked name.
    virtual void StartOperation(const CString& name) = 0;
    virtual const char* RunningText() const = 0;
    virtual const char* SucceededText() const = 0;
    virtual const char* FailedText() const = 0;
    // Tells the browser window what to show after a success.
    virtual void OnSucceeded() = 0;

    // Posts WM_COMMAND Refresh to the browser window, and, with pFolder, first the folder to select.
    void TellBrowser(IBrowserFolder* pFolder);

    IBrowserNode* m_pNode;   // counted
    HWND m_hBrowser;

private:
    void SetStatus(const char* pszText);
    void Finish();

    UINT m_nIDNameEdit;
    bool m_bWorking;
    bool m_bOver;
    int m_nTick;
};
