/*
 * Sets up the state shared during a copy; the pause event starts signalled, so a new worker runs
 * at once.
 */
#include "setup/CopyContext.h"

#include "core/FileUtils.h"

CCopyContext::CCopyContext(HWND hWndIn, const char* pszTarget)
    : bAbort(0), bProgressPending(0), hRunning(::CreateEventA(nullptr, TRUE, TRUE, nullptr)), hWnd(hWndIn),
      csSource(GetProgramFolder()), csTarget(pszTarget), nTotal(0), nShift(0)
{
}

CCopyContext::~CCopyContext()
{
    if (hRunning)
        ::CloseHandle(hRunning);
}

int SizeShiftFor(ULONGLONG nBytes)
{
    int shift = 0;
    // For example, 3,000,000,000 gives shift 1, since half of it fits.
    while ((nBytes >> shift) > 0x7FFFFFFFull)
        ++shift;
    return shift;
}
