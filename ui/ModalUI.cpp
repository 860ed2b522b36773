/*
 * Keeps the modal count and the prompt window in two process-wide variables; each BeginModalUI
 * needs its EndModalUI, or the count never gets back to 0 and held prompts are not woken.
 */
#include "ui/ModalUI.h"

namespace {
volatile LONG g_nModalUI = 0;
HWND volatile g_hPromptWnd = nullptr;
}  // namespace

void BeginModalUI() { ::InterlockedIncrement(&g_nModalUI); }

void EndModalUI()
{
    if (::InterlockedDecrement(&g_nModalUI) != 0)
        return;
    // Read once, so the test and the post use the same handle even if another thread changes it.
    HWND hWnd = g_hPromptWnd;
    if (hWnd)
        ::PostMessageA(hWnd, MsgShowNextPrompt, 0, 0);
}

// Exchanging 0 for 0 changes nothing: it is an atomic read.
BOOL IsModalUIOpen() { return ::InterlockedCompareExchange(&g_nModalUI, 0, 0) != 0; }

void SetPromptWindow(HWND hWnd) { g_hPromptWnd = hWnd; }
HWND GetPromptWindow() { return g_hPromptWnd; }
