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

void CreateInstanceMutex()
{
    if (g_hInstanceMutex)
        return;
    g_hInstanceMutex = ::CreateMutexA(nullptr, TRUE, kInstanceMutexName);
}

BOOL CloseInstanceMutex()
{
    if (!g_hInstanceMutex)
        return FALSE;
    ::CloseHandle(g_hInstanceMutex);
    g_hInstanceMutex = nullptr;
    return TRUE;
}
