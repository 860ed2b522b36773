// Helpers for the browser extension's tests: the module loaded into this process (the test executable is
// named like the browser), its class object, and the "Integration" settings it reads, under the program's
// settings key of this test's own Wine prefix.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <shlwapi.h>

#include <string>

namespace tw_test {

const char kProgramKey[] = "Software\\Orvane\\Tarnwick";
const char kIntegrationKey[] = "Software\\Orvane\\Tarnwick\\Integration";
const char kDefaultExtList[] =
    "EXE ZIP ARJ RAR LZH Z GZ GZIP TAR BIN MP3 WAV VQF WMA AIFF OGG AVI MPG MPEG QT PLJ ASF MOV WMV R0* R1* A0* "
    "A1* TIF TIFF PDF DOC";

// Runs a command line and waits up to timeoutMs for it: its exit code, -2 when it cannot start, 99 when it
// had to be ended.
inline int RunAndWait(std::string line, DWORD timeoutMs)
{
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -2;
    DWORD rc = 99;
    if (::WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(pi.hProcess, &rc);
    else
        ::TerminateProcess(pi.hProcess, 99);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return static_cast<int>(rc);
}

inline std::string PandrelPath()
{
    std::string p = std::string("Z:") + TW_PANDREL_DLL;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

// The program's settings key removed with everything below it.
inline void DeleteProgramKey() { ::SHDeleteKeyA(HKEY_CURRENT_USER, kProgramKey); }

// The three integration values, written as the program writes them.
inline void WriteIntegration(DWORD bIEIntercept, const std::string& extList, DWORD bMonitorClipboard = 1)
{
    HKEY h = nullptr;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, kIntegrationKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    ::RegSetValueExA(h, "bIEIntercept", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bIEIntercept), 4);
    ::RegSetValueExA(h, "bMonitorClipboard", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bMonitorClipboard), 4);
    ::RegSetValueExA(h, "csExtList", 0, REG_SZ, reinterpret_cast<const BYTE*>(extList.c_str()),
                     static_cast<DWORD>(extList.size() + 1));
    ::RegCloseKey(h);
}

inline DWORD ReadIntegrationDWord(const char* name, DWORD missing = 0xFFFFFFFF)
{
    DWORD v = missing, size = 4, type = 0;
    HKEY h = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kIntegrationKey, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return missing;
    if (::RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS)
        v = missing;
    ::RegCloseKey(h);
    return v;
}

inline std::string ReadIntegrationList()
{
    char buf[4096] = "";
    DWORD size = sizeof buf - 1, type = 0;
    HKEY h = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, kIntegrationKey, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<missing>";
    LONG rc = ::RegQueryValueExA(h, "csExtList", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    ::RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::string(buf) : "<missing>";
}

typedef HRESULT(STDAPICALLTYPE* PFN_DllGetClassObject)(REFCLSID, REFIID, void**);
typedef HRESULT(STDAPICALLTYPE* PFN_DllCanUnloadNow)();

// The module loaded once for the whole test run.
struct PandrelModule
{
    HMODULE hModule = nullptr;
    PFN_DllGetClassObject pfnGetClassObject = nullptr;
    PFN_DllCanUnloadNow pfnCanUnloadNow = nullptr;

    bool Load()
    {
        if (hModule)
            return true;
        hModule = ::LoadLibraryA(PandrelPath().c_str());
        if (!hModule)
            return false;
        pfnGetClassObject = reinterpret_cast<PFN_DllGetClassObject>(::GetProcAddress(hModule, "DllGetClassObject"));
        pfnCanUnloadNow = reinterpret_cast<PFN_DllCanUnloadNow>(::GetProcAddress(hModule, "DllCanUnloadNow"));
        return pfnGetClassObject && pfnCanUnloadNow;
    }
};

inline PandrelModule& Pandrel()
{
    static PandrelModule module;
    return module;
}

}  // namespace tw_test
