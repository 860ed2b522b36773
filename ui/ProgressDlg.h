// The progress window: a small borderless window with one line of text and a progress bar, shown while a
// long job runs on a thread that cannot pump messages. It runs on a user-interface thread of its own
// (CProgressThread), so it keeps painting while the caller is busy; the caller drives it only through the
// three functions below, which reach the window with SendMessage and PostMessage. At most one progress
// window exists at a time; the functions are meant for one calling thread at a time.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/Thread.h"
#include "uikit/HybridCtrl.h"

struct IProgressElement;
struct ITextElement;

// Messages of the progress window (WPARAM carries the value).
const UINT MsgProgressSetText = 0x806B;    // WPARAM: const char*, valid during the send
const UINT MsgProgressSetRange = 0x806C;   // range 0..WPARAM
const UINT MsgProgressSetPos = 0x80E1;
const UINT MsgProgressLayout = 0x8008;

// Opens the window with the range and the text (null: an empty line) and returns once both are set.
// FALSE when the window did not come up within the wait's bound.
BOOL OpenProgressWindow(int nRange, const char* pszText);
// Moves the bar; nothing when no window is open.
void SetProgressWindowPos(int nPos);
// Closes the window; nothing when none is open.
void CloseProgressWindow();
// The open progress window, or null.
HWND GetProgressWindow();

class CProgressDlg : public CDialog
{
public:
    CProgressDlg();
    ~CProgressDlg() override;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy() override;
    // Enter, Escape and the close command do not end the window: only CloseProgressWindow does.
    void OnOK() override {}
    void OnCancel() override {}
    void OnClose() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();

    CHybridCtrl m_ctrl;
    ITextElement* m_pText;
    IProgressElement* m_pProgress;
};

class CProgressThread : public CWinThread
{
    DECLARE_DYNCREATE(CProgressThread)

public:
    BOOL InitInstance() override;
};
