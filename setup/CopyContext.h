// What the copy page and its worker share. The page makes it, the worker reads and fills it, the page
// deletes it once the worker has reported MsgSetupWorkDone (or has ended).
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/String.h"

struct CCopyContext
{
    // hWnd receives the progress messages (null: none are sent); csTarget is the installation folder.
    CCopyContext(HWND hWnd, const char* pszTarget);
    ~CCopyContext();

    // Makes the worker stop at its next block. The flag stays set.
    void Abort() { ::InterlockedExchange(&bAbort, 1); ::SetEvent(hRunning); }
    bool IsAborted() const { return bAbort != 0; }
    // The worker waits before its next block while paused.
    void Pause() { ::ResetEvent(hRunning); }
    void Resume() { ::SetEvent(hRunning); }

    // The page has not yet taken the last progress message: the worker posts the next one only when a file
    // is complete, so a fast copy cannot flood the page's queue (and push out the message that ends it).
    void ProgressTaken() { ::InterlockedExchange(&bProgressPending, 0); }

    volatile LONG bAbort;
    volatile LONG bProgressPending;
    HANDLE hRunning;              // manual-reset event, set while the worker may go on
    HWND hWnd;
    CString csSource;             // the folder copied: the running program's folder
    CString csTarget;             // on entry the installation folder; on exit the folder of the last attempt
    ULONGLONG nTotal;             // bytes copied in the current attempt
    int nShift;                   // the sizes in the messages are shifted right by this, to fit 31 bits
    std::vector<CString> files;   // files copied by the current attempt, relative to its target
};

// The shift that brings nBytes below 2^31 (progress bars take signed 32-bit ranges).
int SizeShiftFor(ULONGLONG nBytes);
