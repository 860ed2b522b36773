/*
 * Sends each folder request to the installed handler, or to the shell while none is set.
 */
#include "ui/ShellExplore.h"

#include <shellapi.h>

#include <atomic>

namespace {
std::atomic<PFN_SHELLEXPLORE> g_handler{nullptr};
}

PFN_SHELLEXPLORE SetShellExploreHandler(PFN_SHELLEXPLORE pfn) { return g_handler.exchange(pfn); }

BOOL ShellExploreFolder(HWND hOwner, const char* lpszFolder)
{
    if (PFN_SHELLEXPLORE pfn = g_handler.load())
        return pfn(hOwner, lpszFolder);
    // ShellExecuteA returns a value above 32 on success; 2 (file not found) gives FALSE.
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(hOwner, "explore", lpszFolder, nullptr, nullptr,
                                                     SW_SHOWNORMAL)) > 32;
}
