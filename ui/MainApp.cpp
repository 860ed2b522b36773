/*
 * Brings the program up and takes it down again in matching steps. InitInstance passes the set-up,
 * COM and single-instance checks before it touches settings or sockets, and OnFileNew comes last
 * because creating the frame starts the engines. Two flags record how far start-up got, and
 * ExitInstance undoes only what they report.
 */
#include <winsock2.h>
#include <windows.h>

#include "classlib/DocTemplate.h"
#include "classlib/MessageBox.h"
#include "core/RegistryRoot.h"
#include "core/SettingsStore.h"
#include "engine/ListLoadProgress.h"
#include "resources/resource.h"
#include "search/SearchEngineInfo.h"
#include "setup/SetupEntry.h"
#include "ui/AboutDlg.h"
#include "ui/InstanceMutex.h"
#include "ui/MainApp.h"
#include "ui/MainDoc.h"
#include "ui/MainFrame.h"
#include "ui/MainView.h"
#include "ui/OptionsDlg.h"
#include "ui/ProgressDlg.h"
#include "ui/SystemInfoDlg.h"

CMainApp::CMainApp() : m_bSocketsStarted(false), m_bComServer(false) {}

BOOL CMainApp::InitInstance()
{
    if (RunSetupFromCommandLine())
        return TRUE;
    if (!InitComServer())
        return FALSE;
    // A second instance leaves before it registers its class object, so it never takes a URL it would drop.
    // Creating the mutex is the test: of two starts close together only one can create it.
    if (!CreateInstanceMutex()) {
        AfxMessageBox(IDS_ALREADY_RUNNING, MB_OK);
        return TRUE;
    }
    if (!RegisterComClassObjects())
        return FALSE;

    SetRegistryKey("Orvane");
    SetRegistryRoot(kDefaultRegistryRoot);
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, TwNew<CDocument, CMainDoc>, TwNew<CFrameWnd, CMainFrame>,
                                          TwNew<CView, CMainView>));
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(2, 0), &wsa) != 0)
        return FALSE;
    // Registered ahead of LoadSettings, so the search engines' section is known by the time
    // loading begins.
    RegisterSettingsSection(SerializeSearchEngines);
    LoadSettings();
    // Set only after both the sockets and the settings are ready. A run that ends earlier
    // therefore does not save settings it never loaded.
    m_bSocketsStarted = true;
    // Static because its address is handed over and must stay valid after this function returns.
    // The hooks are set before OnFileNew, during which the download list is loaded.
    static const SListLoadProgressHooks progress = {OpenProgressWindow, SetProgressWindowPos, CloseProgressWindow};
    SetListLoadProgressHooks(&progress);

    OnFileNew();
    if (CWnd* pMain = CWinApp::GetMainWnd()) {
        pMain->ShowWindow(SW_SHOWNORMAL);
        pMain->UpdateWindow();
    }
    return TRUE;
}

int CMainApp::ExitInstance()
{
    if (m_bSocketsStarted) {
        SaveSettingsAtExit();
        ::WSACleanup();
        m_bSocketsStarted = false;
    }
    // Released after the settings are saved, so a program started meanwhile still counts as a
    // second instance and cannot read them half written.
    CloseInstanceMutex();
    if (m_bComServer)
        TermComServer();
    return CWinApp::ExitInstance();
}

CWnd* CMainApp::GetMainWnd() { return CWinApp::GetMainWnd(); }

BOOL CMainApp::OnCommandId(UINT nID)
{
    if (nID == ID_APP_EXIT_CMD) {
        // Posting WM_CLOSE sends the exit through the frame's OnClose, which stops the services in
        // order before the window goes.
        if (CWnd* pMain = GetMainWnd())
            pMain->PostMessage(WM_CLOSE);
        return TRUE;
    }
    if (nID == ID_APP_ABOUT_CMD) {
        ShowAboutBox();
        return TRUE;
    }
    if (nID == ID_SYSTEM_INFO) {
        ShowSystemInfo();
        return TRUE;
    }
    if (nID == ID_BASKET_OPTIONS) {
        ShowOptionsDialog(OptionsPageBasket);
        return TRUE;
    }
    return CWinApp::OnCommandId(nID);
}
