/*
 * Keeps one process-wide handle to a named mutex, whose existence tells a second start that the
 * program is already running.
 */
#include <windows.h>

#include "ui/InstanceMutex.h"

const char kInstanceMutexName[] = "Orvane Tarnwick instance control mutex0A261D79-9F39-4e1c-A555-E6B69E8AF777";

namespace {
HANDLE g_hInstanceMutex = nullptr;
}

BOOL IsInstanceRunning()
{
    HANDLE h = ::OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kInstanceMutexName);
    if (!h)
        return FALSE;
    ::CloseHandle(h);
    return TRUE;
}

BOOL CreateInstanceMutex()
{
    if (g_hInstanceMutex)
        return TRUE;
    HANDLE h = ::CreateMutexA(nullptr, TRUE, kInstanceMutexName);
    // Read at once, because a later system call such as CloseHandle may overwrite it.
    DWORD dwError = ::GetLastError();
    if (h && dwError == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(h);
        return FALSE;
    }
    // Access denied means the name exists but cannot be opened from here.
    if (!h)
        return dwError != ERROR_ACCESS_DENIED;
    g_hInstanceMutex = h;
    return TRUE;
}

BOOL CloseInstanceMutex()
{
    if (!g_hInstanceMutex)
        return FALSE;
    ::CloseHandle(g_hInstanceMutex);
    g_hInstanceMutex = nullptr;
    return TRUE;
}
