// CMainApp: the application object of the program. Its start-up decides, in a fixed order, whether this run
// is a set-up run, a COM registration run, a second instance or the program proper, then brings up the
// single-document machinery (which creates the main frame and with it every engine) once sockets and
// settings are ready. Its exit saves the settings and undoes what start-up did. The program is also the COM
// local server of URLReceiver; its class object is registered from start-up until exit.
// User-interface thread (the COM single-threaded apartment of the program).
#pragma once

#include "classlib/WinApp.h"

class CMainApp : public CWinApp
{
public:
    CMainApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Null while the main window is detached for a top-level modeless window.
    CWnd* GetMainWnd() override;

    // Initialises COM and handles the registration switches. FALSE: this run ends now (a registration run
    // is done, or COM failed to start).
    BOOL InitComServer();
    // Registers the class objects for local-server activation. FALSE when COM refused (the run ends).
    BOOL RegisterComClassObjects();

protected:
    BOOL OnCommandId(UINT nID) override;

private:
    void TermComServer();

    bool m_bSocketsStarted;   // sockets started and settings loaded: save and clean up at exit
    bool m_bComServer;        // COM module initialised: clean it up at exit
};
