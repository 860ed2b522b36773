// CTimedPromptDlg: a prompt that answers itself after 60 seconds. The caption counts down once a second
// (" (%d sec. to close)" after the template's caption, from 60); the tick that shows 1 calls OnTimeout.
// Cancel (also Esc and the close box) runs the request's default action; Cancel All (button 3) and the
// time-out answer every waiting prompt at once. User-interface thread.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/String.h"

class CPromptQueue;
class CPromptRequest;

// The dialog's countdown timer; each WM_TIMER with this id is one tick.
const UINT_PTR CountdownTimerId = 1;
// Id of the Cancel All button of every prompt.
const int IDC_PROMPT_CANCEL_ALL = 3;

class CTimedPromptDlg : public CDialog
{
public:
    // queue and request may be null (a prompt without a download, or without the queue).
    CTimedPromptDlg(UINT nIDTemplate, CPromptQueue* queue, CPromptRequest* request);

    // The prompt then waits without a time limit; its caption goes back to the plain one. Never times out.
    void StopCountdown();
    int GetCountdown() const { return m_nCountdown; }
    BOOL IsCountdownActive() const { return m_bCountdownActive; }

    // Asks the user for a new file name in place of the current one; FALSE when cancelled. Set by whoever
    // provides the file name dialog; without one, renaming is not offered.
    typedef BOOL (*EnterFileNameFn)(CString& name);
    static void SetEnterFileName(EnterFileNameFn fn);
    // Milliseconds between two ticks of the countdown timer (1000). Tests stretch it and tick themselves.
    static void SetTickInterval(UINT ms);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The countdown ran out. Answers every waiting prompt.
    virtual void OnTimeout();

    void CancelAll();
    // The file prompts: the question icon and the download's target path.
    BOOL InitFilePrompt();
    // The file prompts' Rename: the countdown stops; with a new name the download takes it and starts
    // again. FALSE when the user cancelled (the prompt then stays open).
    BOOL RenameDownload();

    CPromptQueue* m_pQueue;
    CPromptRequest* m_pRequest;
    int m_nCountdown;
    BOOL m_bCountdownActive;
    CString m_csPlainCaption;

private:
    void Tick();
};
