#include <windows.h>
#include <shellapi.h>

#include "ui/ShellOpen.h"

namespace {
PFN_SHELLOPEN g_pfnShellOpen = nullptr;
}

PFN_SHELLOPEN SetShellOpenHandler(PFN_SHELLOPEN pfn)
{
    PFN_SHELLOPEN previous = g_pfnShellOpen;
    g_pfnShellOpen = pfn;
    return previous;
}

BOOL ShellOpenFile(HWND hOwner, const char* lpszFile, int nShowCmd)
{
    if (g_pfnShellOpen)
        return g_pfnShellOpen(hOwner, lpszFile, nShowCmd);
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(hOwner, "open", lpszFile, nullptr, nullptr, nShowCmd)) > 32;
}
