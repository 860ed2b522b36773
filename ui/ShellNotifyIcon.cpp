/*
 * Passes each notification-area request to the installed handler, or to the shell while none is
 * set.
 */
#include "ui/ShellNotifyIcon.h"

#include <atomic>

namespace {
std::atomic<PFN_SHELLNOTIFYICON> g_handler{nullptr};
}

PFN_SHELLNOTIFYICON SetShellNotifyIconHandler(PFN_SHELLNOTIFYICON pfn) { return g_handler.exchange(pfn); }

BOOL ShellNotifyIcon(DWORD dwMessage, NOTIFYICONDATAA* pData)
{
    // Loaded once, so a concurrent swap cannot null the pointer between test and call.
    if (PFN_SHELLNOTIFYICON pfn = g_handler.load())
        return pfn(dwMessage, pData);
    return ::Shell_NotifyIconA(dwMessage, pData);
}
