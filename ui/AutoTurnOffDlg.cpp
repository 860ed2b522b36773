/*
 * Confirms and carries out turn-off actions given as bit flags. The prompt's text is put together
 * from the names of the set flags, and OK, which the end of the countdown also calls, closes the
 * dialog and runs the action. Ending the session takes precedence and is preceded by saving the
 * list and the settings; otherwise the connection is hung up and the main window asked to close,
 * as the flags say. Services are looked up when needed, and a missing one skips its step.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/AutoTurnOffDlg.h"

#include "classlib/WinApp.h"
#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/SettingsStore.h"
#include "core/SystemUtils.h"
#include "engine/IDialUpEngine.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "ui/ServiceLookUp.h"

namespace {

struct FlagName
{
    DWORD flag;
    UINT nameId;
};
// The order in which the prompt names the actions.
const FlagName kFlagNames[] = {{TurnOffExit, IDS_TURNOFF_EXIT},       {TurnOffHangUp, IDS_TURNOFF_HANG_UP},
                               {TurnOffShutDown, IDS_TURNOFF_SHUT_DOWN}, {TurnOffLogOff, IDS_TURNOFF_LOG_OFF},
                               {TurnOffRestart, IDS_TURNOFF_RESTART}};

// The download list to its file, waiting for the downloader to write it, then every setting.
void SaveListAndSettings()
{
    IServiceRegistry* pRegistry = nullptr;
    if (GetServiceRegistry(&pRegistry) && pRegistry) {
        IEngine* pEngine = nullptr;
        if (pRegistry->GetService(SID_Downloader, &pEngine) && pEngine) {
            IDownloader* pDownloader = nullptr;
            if (SUCCEEDED(pEngine->QueryInterface(IID_IDownloader, reinterpret_cast<void**>(&pDownloader))) &&
                pDownloader) {
                CString path = pDownloader->GetListPath();
                if (pDownloader->HasList() && !path.IsEmpty()) {
                    // The posted command takes over the copied text; only when posting fails is it
                    // still owned here and freed.
                    char* copy = DupCommandText(path);
                    if (!pEngine->PostCommand(CmdSaveList, copy, 0, TRUE))
                        FreeCommandText(copy);
                }
                pDownloader->Release();
            }
            pEngine->Release();
        }
    }
    // The settings are saved even when the downloader could not be reached or has no list.
    SaveSettings();
}

void HangUp()
{
    IServiceRegistry* pRegistry = nullptr;
    if (!GetServiceRegistry(&pRegistry))
        return;
    if (IDialUpEngine* pDialer = LookUpService<IDialUpEngine>(pRegistry, SID_DialUpEngine, IID_IDialUpEngine)) {
        // The call waits for the hang-up, so a close of the main window requested by the same
        // flags comes after it.
        pDialer->HangUp(TRUE);
        pDialer->Release();
    }
}

}  // namespace

CAutoTurnOffDlg::CAutoTurnOffDlg(DWORD dwFlags)
    : CTimedPromptDlg(IDD_AUTO_TURN_OFF, nullptr, nullptr), m_dwFlags(dwFlags)
{
}

// Names follow the order of the table, not of the bits: flags 3, hang up and exit, give the loaded
// text, then the exit name, a comma and the hang-up name, closed by a full stop.
CString CAutoTurnOffDlg::FormatText(DWORD dwFlags)
{
    CString text;
    text.LoadString(IDS_TURNOFF_TEXT);
    bool first = true;
    for (const FlagName& f : kFlagNames) {
        if (!(dwFlags & f.flag))
            continue;
        CString name;
        name.LoadString(f.nameId);
        name.MakeLower();
        if (!first)
            text += ", ";
        text += name;
        first = false;
    }
    text += ".";
    return text;
}

BOOL CAutoTurnOffDlg::OnInitDialog()
{
    BOOL result = CTimedPromptDlg::OnInitDialog();
    ::SendDlgItemMessageA(m_hWnd, IDC_TURNOFF_ICON, STM_SETICON,
                          reinterpret_cast<WPARAM>(::LoadIconA(nullptr, IDI_EXCLAMATION)), 0);
    SetDlgItemText(IDC_TURNOFF_TEXT, FormatText(m_dwFlags));
    return result;
}

void CAutoTurnOffDlg::OnOK()
{
    // The countdown is stopped before the action, which may wait for a while, so that it cannot
    // run out in the meantime.
    StopCountdown();
    EndDialog(IDOK);
    RunTurnOff(m_dwFlags);
}

void CAutoTurnOffDlg::RunTurnOff(DWORD dwFlags)
{
    // One session action wins, in the order of the tests: flags 12, shut down and log off, only
    // shut down. Hang-up and exit flags are ignored on this path.
    if (dwFlags & (TurnOffShutDown | TurnOffRestart | TurnOffLogOff)) {
        SaveListAndSettings();
        if (dwFlags & TurnOffShutDown)
            ShutDownComputer();
        else if (dwFlags & TurnOffRestart)
            RestartComputer();
        else
            LogOffUser();
        return;
    }
    if (dwFlags & TurnOffHangUp)
        HangUp();
    if (dwFlags & TurnOffExit) {
        // The close is posted rather than sent, so the dialog's handler can return before the main
        // window starts to close.
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->PostMessage(WM_CLOSE);
    }
}
