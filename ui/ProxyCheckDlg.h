// CProxyCheckDlg: the "Proxy Server" window that checks whether a proxy address can be reached. A worker
// thread opens a TCP connection to the host and port while the window shows an animation and what the
// worker is doing; the result is shown in a message box and the window ends with IDOK, or with IDCANCEL
// when the user cancels.
//
// The worker talks to the window only by sending MsgProxyCheckStatus and MsgProxyCheckDone, and only while
// the window handle in the shared request is set. Cancelling clears that handle; the worker then finishes on
// its own, sends nothing and frees the request (it alone frees it). User-interface thread, except the worker.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>

#include "ui/CountedDialog.h"

// To the check window: a status text (WPARAM: its string id) and the end of the check (WPARAM: ECheckStatus).
const UINT MsgProxyCheckStatus = 0x8015;
const UINT MsgProxyCheckDone = 0x8016;

enum ECheckStatus
{
    CheckSuccess = 0,
    CheckNoSocket = 1,
    CheckHostNotFound = 2,
    CheckConnectFailed = 3,
    CheckAborted = 4,
};

// What the window and the worker share.
struct CProxyCheckRequest
{
    CString csHost;
    int iPort = 0;
    std::atomic<HWND> hDlg{nullptr};   // cleared by the window when it abandons the check
};

class CProxyCheckDlg : public CCountedDialog
{
public:
    // pParent: the window the check belongs to (null: the main window).
    CProxyCheckDlg(const char* pszHost, int iPort, CWnd* pParent = nullptr);
    ~CProxyCheckDlg() override;

    // The string id of the message shown for a status.
    static UINT StatusMessageID(int status);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    enum { TimerAnimation = 1, AnimationMs = 200 };
    static DWORD WINAPI CheckThread(LPVOID pParam);
    static int RunCheck(CProxyCheckRequest* pRequest);
    void OnCheckDone(int status);

    CString m_csHost;
    int m_iPort;
    CProxyCheckRequest* m_pRequest = nullptr;
    int m_nAnimation = 0;
    bool m_bEnding = false;
};
