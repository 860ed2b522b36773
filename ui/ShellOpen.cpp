/*
 * Hands each open request to the installed handler, or to the shell while none is set.
 */
#include "ui/ShellOpen.h"

#include <shellapi.h>

#include <atomic>

namespace {
std::atomic<PFN_SHELLOPEN> g_handler{nullptr};
}

PFN_SHELLOPEN SetShellOpenHandler(PFN_SHELLOPEN pfn) { return g_handler.exchange(pfn); }

BOOL ShellOpenFile(HWND hOwner, const char* lpszFile, int nShowCmd)
{
    if (PFN_SHELLOPEN pfn = g_handler.load())
        return pfn(hOwner, lpszFile, nShowCmd);
    // Success is a value above 32; 31 (no associated program) gives FALSE.
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(hOwner, "open", lpszFile, nullptr, nullptr, nShowCmd)) > 32;
}
