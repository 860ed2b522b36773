/*
 * Lets a running program be deleted after it ends, by handing the work to a batch file run by
 * cmd.exe. StartSelfDeletingBatch picks the batch's path, has MakeSelfDeletingBatch compose the
 * text, writes it and starts it without waiting. The caller should then end soon, since the batch
 * gives up after a limited number of tries.
 */
#include "setup/SelfDeletingBatch.h"

#include <windows.h>

#include <vector>

const char kSelfDeletingBatchName[] = "DeleteTW.bat";

CString MakeSelfDeletingBatch(const char* pszProgramPath, const char* pszFolder, const char* pszBatchPath)
{
    CString text;
    // The doubled percent signs come out of Format as %tries%. A ping of two echoes to the local
    // machine takes about a second and serves as the delay; with 60 attempts there are at most 59
    // such waits.
    text.Format("@echo off\r\n"
                "set tries=0\r\n"
                ":Repeat\r\n"
                "del \"%s\"\r\n"
                "if not exist \"%s\" goto Removed\r\n"
                "set /a tries=tries+1\r\n"
                "if %%tries%% geq %d goto Removed\r\n"
                "ping -n 2 127.0.0.1 > nul\r\n"
                "goto Repeat\r\n"
                ":Removed\r\n",
                pszProgramPath, pszProgramPath, kBatchDeleteAttempts);
    // Without /s, rmdir removes an empty folder only.
    if (pszFolder && *pszFolder)
        text.AppendFormat("rmdir \"%s\"\r\n", pszFolder);
    text.AppendFormat("del \"%s\"\r\n", pszBatchPath);
    return text;
}

bool StartSelfDeletingBatch(const char* pszProgramPath, const char* pszFolder)
{
    char temp[MAX_PATH] = "";
    DWORD n = ::GetTempPathA(sizeof temp, temp);
    CString batch = (n > 0 && n < sizeof temp) ? CString(temp) + kSelfDeletingBatchName : CString(kSelfDeletingBatchName);
    CString folder = pszFolder ? pszFolder : "";
    // "C:\App\" becomes "C:\App", while a drive root such as "C:\" has length 3 and keeps its
    // backslash.
    while (folder.GetLength() > 3 && folder[folder.GetLength() - 1] == '\\')
        folder = folder.Left(folder.GetLength() - 1);
    CString text = MakeSelfDeletingBatch(pszProgramPath, folder, batch);
    HANDLE h = ::CreateFileA(batch, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    bool ok = ::WriteFile(h, static_cast<const char*>(text), text.GetLength(), &put, nullptr) &&
              put == static_cast<DWORD>(text.GetLength());
    ok = ::CloseHandle(h) && ok;
    if (!ok)
        return false;
    CString line;
    // cmd /c strips the outer pair of quotes, and the inner pair keeps a path with blanks
    // together.
    line.Format("cmd.exe /c \"\"%s\"\"", static_cast<const char*>(batch));
    std::vector<char> buf(line.GetLength() + 1);
    memcpy(buf.data(), static_cast<const char*>(line), buf.size());
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION pi = {};
    // Started suspended so that the thread priority is lowered before the batch runs. The root as
    // current directory matters: a process working in the installation folder would keep rmdir
    // from removing it.
    if (!::CreateProcessA(nullptr, buf.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | IDLE_PRIORITY_CLASS, nullptr,
                          "\\", &si, &pi))
        return false;
    ::SetThreadPriority(pi.hThread, THREAD_PRIORITY_IDLE);
    ::CloseHandle(pi.hProcess);
    ::ResumeThread(pi.hThread);
    ::CloseHandle(pi.hThread);
    return true;
}
