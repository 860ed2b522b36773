// CUninstallDlg: the uninstaller's dialog. It asks, then a worker takes the program out of the registry and
// deletes the files the installation copied, reporting line by line; Finish starts the batch that removes
// the program file and its folder once the program has ended. User-interface thread.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/String.h"
#include "setup/UninstallWork.h"

class CUninstallDlg : public CDialog
{
public:
    CUninstallDlg();
    ~CUninstallDlg() override;

    CString m_csLog;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void EndCom();
    void StartBatch();

    CUninstallTarget* m_pTarget;
    HANDLE m_hThread;
    bool m_bComStarted;
    bool m_bDone;
    bool m_bBatchStarted;
};

