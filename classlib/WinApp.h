// CWinApp: the one application object of a window program.
//
// The program defines exactly one global object of a class derived from CWinApp; its constructor makes it
// the process's application (AfxGetApp). The program entry (AppMain.cpp) then calls InitInstance; when that
// returns FALSE, ExitInstance follows at once; when it returns TRUE, Run runs the message loop until WM_QUIT
// and returns ExitInstance's result as the process exit code. InitInstance returning TRUE without a main
// window ends the run at once as well (nothing to show).
//
// The message loop offers every message to PreTranslateMessage first, which walks from the message's window
// up the parent chain (each bound CWnd's PreTranslateMessage: modeless dialogs take their keyboard messages
// there, frames their accelerators) and then to the main window. When the queue runs empty it calls OnIdle,
// which asks the main frame to bring its tool-bar buttons up to date (command-state update, CmdUI.h).
//
// The registry profile: SetRegistryKey(company) places GetProfile* / WriteProfile* under HKEY_CURRENT_USER
// "Software\<company>\<application name>". The application name is m_pszAppName, by default string 57344
// of the program's resources.
//
// Everything here runs on the user-interface thread.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/CmdTarget.h"
#include "classlib/String.h"

class CWnd;
class CDocTemplate;

// Standard resource and window ids of the class-library layer.
enum : UINT {
    AFX_IDS_APP_TITLE = 57344,       // the application's name
    AFX_IDS_IDLEMESSAGE = 57345,     // status-bar text while no menu item is selected
    AFX_IDW_TOOLBAR = 0xE800,
    AFX_IDW_STATUS_BAR = 0xE801,
    AFX_IDW_PANE_FIRST = 0xE900,     // control id of a frame's view
    ID_SEPARATOR = 0,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_FILE_NEW = 57600,
    WM_IDLEUPDATECMDUI = 0x0363      // wParam TRUE: bring command states of bars up to date
};

class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // lCount counts the calls since the last non-idle message; return TRUE for more idle calls.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(const MSG* pMsg);
    // The main window (m_pMainWnd); overridable so that a program can hide it for a while.
    virtual CWnd* GetMainWnd();

    // Document templates (owned; deleted with the application).
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    // Creates a new document through the first template (which creates its frame and view).
    void OnFileNew();

    // Registry profile.
    void SetRegistryKey(const char* lpszRegistryKey);
    // The opened key "Software\<key>\<app>" (or its section subkey), created when missing; the caller closes
    // it. Null when no registry key is set or the key cannot be created.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(const char* lpszSection);
    UINT GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
    CString GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault = nullptr);
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);

    HINSTANCE m_hInstance;
    const char* m_lpCmdLine;      // the command line after the program name
    int m_nCmdShow;
    const char* m_pszAppName;
    const char* m_pszRegistryKey;
    const char* m_pszProfileName;
    CWnd* m_pMainWnd;

    // Entry from the program's WinMain.
    int WinMainEntry(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);

private:
    std::vector<CDocTemplate*> m_templates;
    CString m_strAppName, m_strRegistryKey;
    int m_nExitCode;
    POINT m_ptLastMouse;
};

CWinApp* AfxGetApp();
// The application's main window (GetMainWnd), or null.
CWnd* AfxGetMainWnd();
// The application's name, or "" before the application exists.
const char* AfxGetAppName();
// The module whose resources the window layer loads: the application's instance, else the module (program
// or DLL) this layer is linked into.
HINSTANCE AfxGetInstanceHandle();
