/*
 * Registers or unregisters COM code in two ways: RunSelfWithSwitch starts a program with a switch
 * and waits, while RegisterDll calls a library's own export inside this process.
 */
#include "setup/Registration.h"

#include <windows.h>

#include <vector>

#include "classlib/String.h"
#include "core/FileUtils.h"

bool RunSelfWithSwitch(const char* pszProgramPath, bool bRegister)
{
    CString line;
    line.Format("\"%s\" /%s", pszProgramPath, bRegister ? "RegServer" : "UnregServer");
    // CreateProcessA takes the command line as a writable pointer, so it gets a copy; the extra
    // byte carries the terminating null.
    std::vector<char> buf(line.GetLength() + 1);
    memcpy(buf.data(), static_cast<const char*>(line), buf.size());
    CString folder = GetPathFolder(pszProgramPath);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    if (!::CreateProcessA(pszProgramPath, buf.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.IsEmpty() ? nullptr : static_cast<const char*>(folder), &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    ::CloseHandle(pi.hProcess);
    // Tells only that the program was started and has ended; its exit code is not looked at.
    return true;
}

bool RegisterDll(const char* pszLibraryPath, bool bRegister)
{
    // With the full path given, this flag makes the search for the library's dependencies begin in
    // the library's own folder, not in that of the set-up program.
    HMODULE hLib = ::LoadLibraryExA(pszLibraryPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!hLib)
        return false;
    typedef HRESULT(STDAPICALLTYPE * PFN_REGISTER)();
    PFN_REGISTER pfn = reinterpret_cast<PFN_REGISTER>(reinterpret_cast<void*>(
        ::GetProcAddress(hLib, bRegister ? "DllRegisterServer" : "DllUnregisterServer")));
    bool ok = pfn && SUCCEEDED(pfn());
    ::FreeLibrary(hLib);
    return ok;
}
