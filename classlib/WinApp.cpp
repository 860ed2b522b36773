/*
 * Starts a window program, runs its message loop and keeps its settings in the registry.
 * WinMainEntry fixes the instance, command line and names, then calls InitInstance and goes on to
 * Run or straight to ExitInstance. Run alternates between idle work and messages, passing a
 * message to PreTranslateMessage before dispatch and to IsIdleMessage after it. The constructor
 * publishes the object in g_pApp, from which the free AfxGet functions answer. The profile
 * functions open their key through GetSectionKey, so a registry key must be set first; without
 * one, reads give the default and writes return FALSE.
 */
#include <windows.h>

#include "classlib/DocTemplate.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

namespace {
CWinApp* g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->GetMainWnd() : nullptr; }

const char* AfxGetAppName() { return g_pApp && g_pApp->m_pszAppName ? g_pApp->m_pszAppName : ""; }

HINSTANCE AfxGetInstanceHandle()
{
    if (g_pApp && g_pApp->m_hInstance)
        return g_pApp->m_hInstance;
    // Without an application object (a DLL, a test) the resources are those of the module this layer is
    // linked into.
    HMODULE hModule = nullptr;
    // The address of this very function selects the module. The reference count is left alone, so
    // no FreeLibrary is owed for the handle.
    if (::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             reinterpret_cast<const char*>(&AfxGetInstanceHandle), &hModule))
        return hModule;
    return ::GetModuleHandleA(nullptr);
}

CWinApp::CWinApp(const char* lpszAppName)
    : m_hInstance(nullptr), m_lpCmdLine(""), m_nCmdShow(SW_SHOWNORMAL), m_pszAppName(lpszAppName),
      m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_pMainWnd(nullptr), m_nExitCode(0),
      m_ptLastMouse{-1, -1}
{
    // The object constructed last wins; the destructor clears the pointer only while it still
    // refers to the object being destroyed.
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // The templates go while g_pApp still points here, so AfxGetApp still answers in their
    // destructors, although the derived part of the application is already destroyed.
    for (CDocTemplate* p : m_templates)
        delete p;
    m_templates.clear();
    if (g_pApp == this)
        g_pApp = nullptr;
}

int CWinApp::WinMainEntry(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow)
{
    m_hInstance = hInstance;
    m_lpCmdLine = lpCmdLine ? lpCmdLine : "";
    m_nCmdShow = nCmdShow;
    if (!m_pszAppName) {
        if (!m_strAppName.LoadString(AFX_IDS_APP_TITLE)) {
            // Without a title string the name comes from the program file: for C:\Apps\Demo.exe
            // the last backslash is at 7, Mid(8) gives Demo.exe, the dot is at 4 and Left(4)
            // leaves Demo. A dot at position 0 is not cut, as that would leave no name.
            char path[MAX_PATH] = "";
            ::GetModuleFileNameA(nullptr, path, MAX_PATH);
            m_strAppName = path;
            m_strAppName = m_strAppName.Mid(m_strAppName.ReverseFind('\\') + 1);
            int dot = m_strAppName.ReverseFind('.');
            if (dot > 0)
                m_strAppName = m_strAppName.Left(dot);
        }
        // The pointer refers to the text held by m_strAppName, so that string must not change
        // while the name is in use.
        m_pszAppName = m_strAppName;
    }
    if (!m_pszProfileName)
        m_pszProfileName = m_pszAppName;
    int result;
    // An exception from InitInstance, Run or ExitInstance ends here as exit code -1; ExitInstance
    // is not called after it.
    try {
        if (!InitInstance())
            result = ExitInstance();
        else
            result = Run();
    } catch (...) {
        result = -1;
    }
    return result;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return m_nExitCode; }

CWnd* CWinApp::GetMainWnd() { return m_pMainWnd; }

BOOL CWinApp::IsIdleMessage(const MSG* pMsg)
{
    // Repeated mouse moves at one place, paints and the caret's system timer would keep the idle work going
    // for ever; any other message counts.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // The position is in screen coordinates. Of two moves in a row at (10, 20) the first
        // returns TRUE and stores the point, the second returns FALSE.
        if (m_ptLastMouse.x == pMsg->pt.x && m_ptLastMouse.y == pMsg->pt.y)
            return FALSE;
        m_ptLastMouse = pMsg->pt;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // The update is sent once per idle period, since Run restarts the count at 0 after a message
    // that counts. Returning FALSE ends the idle calls until then.
    if (lCount == 0) {
        CWnd* pMain = GetMainWnd();
        if (pMain && pMain->m_hWnd && ::IsWindowVisible(pMain->m_hWnd))
            pMain->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pMain = GetMainWnd();
    HWND hStop = pMain ? pMain->m_hWnd : nullptr;
    // GetParent gives the owner for an owned popup, so the walk also climbs from a dialog to the
    // window that owns it.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandle(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (h == hStop)
            return FALSE;   // the main window has had its turn
    }
    // A message of a window outside the main window's tree: the main window may still translate it.
    return pMain && pMain->m_hWnd && pMain->PreTranslateMessage(pMsg);
}

int CWinApp::Run()
{
    if (!GetMainWnd())
        ::PostQuitMessage(0);
    bool bIdle = true;
    LONG lIdleCount = 0;
    MSG msg;
    for (;;) {
        // OnIdle gets 0, 1, 2 and so on while the queue is empty and it returns TRUE. The peek
        // leaves the message in place for GetMessageA, which blocks once bIdle is false and
        // nothing is waiting.
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = false;
        }
        do {
            BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0 || got == -1) {
                // Stored before ExitInstance because the base version returns it:
                // PostQuitMessage(3) yields 3, a failing GetMessageA yields -1.
                m_nExitCode = got == 0 ? static_cast<int>(msg.wParam) : -1;
                return ExitInstance();
            }
            if (!PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (IsIdleMessage(&msg)) {
                bIdle = true;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The destructor deletes what is stored here, so a template must come from new and be added
    // only once.
    if (pTemplate)
        m_templates.push_back(pTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const
{
    return m_templates.empty() ? nullptr : m_templates.front();
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* pTemplate = GetFirstDocTemplate())
        pTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::SetRegistryKey(const char* lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey;
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (!m_pszRegistryKey || !*m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    CString path;
    path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY hKey = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                          nullptr, &hKey, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

HKEY CWinApp::GetSectionKey(const char* lpszSection)
{
    // RegCreateKeyExA opens or creates, so even reading a setting creates missing keys. The
    // section handle stays valid after the application key is closed.
    HKEY hApp = GetAppRegistryKey();
    if (!hApp)
        return nullptr;
    HKEY hKey = nullptr;
    LONG rc = ::RegCreateKeyExA(hApp, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                nullptr, &hKey, nullptr);
    ::RegCloseKey(hApp);
    return rc == ERROR_SUCCESS ? hKey : nullptr;
}

UINT CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault)
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return static_cast<UINT>(nDefault);
    DWORD value = 0, type = 0, size = sizeof value;
    LONG rc = ::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    ::RegCloseKey(hKey);
    // An entry of another type or size counts as missing. A stored -1 comes back as 4294967295,
    // which the caller casts to int to get -1 again.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(nDefault);
    return value;
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue)
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    LONG rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault)
{
    CString result(lpszDefault ? lpszDefault : "");
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return result;
    DWORD type = 0, size = 0;
    // The first query fetches only type and size, to size the buffer; an entry that is not REG_SZ
    // leaves the default in place.
    if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        CString value;
        char* buf = value.GetBuffer(static_cast<int>(size) + 1);
        DWORD got = size;
        if (::RegQueryValueExA(hKey, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buf), &got) ==
            ERROR_SUCCESS) {
            // Registry strings may lack their terminator, hence the extra byte. For abc stored
            // with one, size is 4 and buf[4] is set; stored without one, size is 3 and buf[3] is
            // set.
            buf[got < size + 1 ? got : size] = '\0';
            value.ReleaseBuffer();
            result = value;
        } else {
            value.ReleaseBuffer(0);
        }
    }
    ::RegCloseKey(hKey);
    return result;
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue)
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return FALSE;
    LONG rc;
    // The stored size includes the terminator, so abc takes 4 bytes. A null value deletes the
    // entry, and deleting one that does not exist returns FALSE.
    if (lpszValue)
        rc = ::RegSetValueExA(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                              static_cast<DWORD>(strlen(lpszValue) + 1));
    else
        rc = ::RegDeleteValueA(hKey, lpszEntry);
    ::RegCloseKey(hKey);
    return rc == ERROR_SUCCESS;
}
