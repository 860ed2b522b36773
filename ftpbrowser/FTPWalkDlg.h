// CFTPWalkDlg: what the Delete Files and Upload dialogs share. The main button starts a walk over the
// dialog's rows on a 200 ms timer: each row is started (or passed over), then polled until its operation
// is over, and the next row is handled at once. While it walks, Cancel reads "Stop"; once every row is
// handled the main button reads "Close" and ends the dialog, and the browser window is told. The dialog
// never waits for the FTP engine.
#pragma once

#include "classlib/Dialog.h"

class CFTPWalkDlg : public CDialog
{
public:
    enum { TimerWalk = 1, WalkPeriodMs = 200 };

    virtual int GetRowCount() const = 0;
    bool IsWalking() const { return m_bRunning; }
    bool IsDone() const { return m_bDone; }

protected:
    CFTPWalkDlg(UINT nIDTemplate, CWnd* pBrowser);

    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;

    // Before the walk: the controls that must not change while it runs are disabled.
    virtual void OnWalkStarted() {}
    // Starts row i; false when the row is handled at once (it is passed over).
    virtual bool StartRow(int i) = 0;
    // Polls row i; true when its operation is over (its status is shown).
    virtual bool PollRow(int i) = 0;
    // Every row is handled: the browser window is told what to show.
    virtual void OnWalkDone() = 0;
    // The dialog is closed while row i is under way.
    virtual void OnStopped(int /*i*/) {}

    HWND m_hBrowser;
    int m_nCurrent;

private:
    void OnTick();
    bool m_bWaiting;
    bool m_bRunning;
    bool m_bDone;
};
