#include "core/SystemUtils.h"

#include <atomic>
#include <cstring>

#include "core/FileUtils.h"

namespace {

BOOL RealExitWindows(UINT uFlags, DWORD dwReason)
{
    return ::ExitWindowsEx(uFlags, dwReason);
}

std::atomic<PFN_EXITWINDOWS> g_pfnExitWindows{ &RealExitWindows };

void EnableShutdownPrivilege()
{
    HANDLE hToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken))
        return;
    TOKEN_PRIVILEGES tp;
    std::memset(&tp, 0, sizeof(tp));
    if (::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid))
    {
        tp.PrivilegeCount = 1;
        tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        ::AdjustTokenPrivileges(hToken, FALSE, &tp, 0, nullptr, nullptr);
    }
    ::CloseHandle(hToken);
}

}  // namespace

BOOL IsWindowsNT5OrLater()
{
    OSVERSIONINFOEXA vix;
    std::memset(&vix, 0, sizeof(vix));
    vix.dwOSVersionInfoSize = sizeof(vix);
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&vix)))
    {
        OSVERSIONINFOA vi;
        std::memset(&vi, 0, sizeof(vi));
        vi.dwOSVersionInfoSize = sizeof(vi);
        if (!::GetVersionExA(&vi))
            return FALSE;
        return vi.dwPlatformId == VER_PLATFORM_WIN32_NT && vi.dwMajorVersion > 4;
    }
    return vix.dwPlatformId == VER_PLATFORM_WIN32_NT && vix.dwMajorVersion > 4;
}

PFN_EXITWINDOWS SetExitWindowsHandler(PFN_EXITWINDOWS pfn)
{
    PFN_EXITWINDOWS pOld = g_pfnExitWindows.exchange(pfn != nullptr ? pfn : &RealExitWindows);
    return pOld == &RealExitWindows ? nullptr : pOld;
}

bool ExitWindowsForced(BOOL bPowerOff)
{
    UINT uFlags = EWX_FORCE;
    if (IsWindowsNT5OrLater())
    {
        EnableShutdownPrivilege();
        uFlags |= bPowerOff ? EWX_POWEROFF : EWX_REBOOT;
    }
    else
    {
        uFlags |= bPowerOff ? EWX_SHUTDOWN : EWX_REBOOT;
    }
    return g_pfnExitWindows.load()(uFlags, 0) != FALSE;
}

bool ShutDownComputer() { return ExitWindowsForced(TRUE); }
bool RestartComputer() { return ExitWindowsForced(FALSE); }
bool LogOffUser() { return g_pfnExitWindows.load()(EWX_LOGOFF, 0) != FALSE; }

bool CopyTextToClipboard(const char* pszText)
{
    if (pszText == nullptr)
        return false;
    if (!::OpenClipboard(nullptr))
        return false;
    bool bOk = false;
    ::EmptyClipboard();
    size_t n = std::strlen(pszText) + 1;
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, n);
    if (hMem != nullptr)
    {
        void* p = ::GlobalLock(hMem);
        if (p != nullptr)
        {
            std::memcpy(p, pszText, n);
            ::GlobalUnlock(hMem);
            bOk = ::SetClipboardData(CF_TEXT, hMem) != nullptr;
        }
        if (!bOk)
            ::GlobalFree(hMem);   // the clipboard owns the memory only once SetClipboardData succeeded
    }
    ::CloseClipboard();
    return bOk;
}

bool IsKeyPressed(int nVirtKey)
{
    if ((nVirtKey == VK_LBUTTON || nVirtKey == VK_RBUTTON) && ::GetSystemMetrics(SM_SWAPBUTTON))
        nVirtKey = nVirtKey == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    return (::GetAsyncKeyState(nVirtKey) & 0x8000) != 0;
}

CString LoadTextResource(UINT nId)
{
    char name[16];
    wsprintfA(name, "#%u", nId);
    HMODULE hModule = ::GetModuleHandleA(nullptr);
    HRSRC hRes = ::FindResourceA(hModule, name, "TEXT");
    if (hRes == nullptr)
        return CString();
    HGLOBAL hData = ::LoadResource(hModule, hRes);
    DWORD dwSize = ::SizeofResource(hModule, hRes);
    const char* p = hData != nullptr ? static_cast<const char*>(::LockResource(hData)) : nullptr;
    if (p == nullptr)
        return CString();
    return CString(p, (int)dwSize);
}

bool ShowHelpTopic(const char* pszTopic, HWND hOwner)
{
    if (pszTopic == nullptr)
        return false;
    typedef HWND(WINAPI * PFN_HTMLHELP)(HWND, LPCSTR, UINT, DWORD_PTR);
    static PFN_HTMLHELP s_pfn = nullptr;
    if (s_pfn == nullptr)
    {
        HMODULE h = ::LoadLibraryA("hhctrl.ocx");
        if (h != nullptr)
            s_pfn = reinterpret_cast<PFN_HTMLHELP>(reinterpret_cast<void*>(::GetProcAddress(h, "HtmlHelpA")));
    }
    if (s_pfn == nullptr)
        return false;
    CString path = GetProgramFolder() + pszTopic;
    const UINT HH_DISPLAY_TOPIC_CMD = 0;
    return s_pfn(hOwner != nullptr ? hOwner : ::GetActiveWindow(), path, HH_DISPLAY_TOPIC_CMD, 0) != nullptr;
}
