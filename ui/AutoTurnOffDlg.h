// CAutoTurnOffDlg: the "Auto Turn Off" prompt shown when every download has finished (or a scheduler step
// asks for it). It counts down 60 seconds; "Do it", Enter or the end of the countdown then runs exactly one
// turn-off action for the flags it was given, "Cancel" runs none. Run modally on the user-interface thread.
#pragma once

#include "ui/TimedPromptDlg.h"

// Turn-off flags (the dwAutoTurnOff setting uses the first three).
enum EAutoTurnOffFlag : DWORD
{
    TurnOffHangUp = 1,
    TurnOffExit = 2,
    TurnOffShutDown = 4,
    TurnOffLogOff = 8,
    TurnOffRestart = 16,
};

class CAutoTurnOffDlg : public CTimedPromptDlg
{
public:
    explicit CAutoTurnOffDlg(DWORD dwFlags);

    // The prompt's text for the flags: string 61381 followed by the names of the set flags (exit, hang up,
    // shut down, log off, restart), in lower case, separated by ", ", ended by ".".
    static CString FormatText(DWORD dwFlags);

    // The one action of the flags: shut down, else restart, else log off (each after the download list
    // and the settings are saved, since the forced exit sends no end-session messages); else hang up
    // (waiting) and then, with TurnOffExit, the normal close of the main window.
    static void RunTurnOff(DWORD dwFlags);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTimeout() override { OnOK(); }

private:
    DWORD m_dwFlags;
};
