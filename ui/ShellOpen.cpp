#include "ui/ShellOpen.h"

#include <shellapi.h>

#include <atomic>

namespace {
std::atomic<PFN_SHELLOPEN> g_handler{nullptr};
}

PFN_SHELLOPEN SetShellOpenHandler(PFN_SHELLOPEN pfn) { return g_handler.exchange(pfn); }

void ShellOpen(HWND hOwner, const char* pszTarget)
{
    if (PFN_SHELLOPEN pfn = g_handler.load()) {
        pfn(hOwner, pszTarget);
        return;
    }
    ::ShellExecuteA(hOwner, "open", pszTarget, nullptr, nullptr, SW_SHOWNORMAL);
}
