// A screenshot of a window of this thread: it paints while the thread takes its messages, then Wine's X
// window of it is read. Decides nothing.
#pragma once

#include <windows.h>

#include <string>

#include "PromptTestSupport.h"
#include "ui/ProgramProcess.h"

inline void SaveWindowShot(HWND hWnd, const std::string& name)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    prompt_test::PumpUntil([] { return false; }, 700);
    tw_test::SaveScreenshot(TW_UI_SHOT_DIR, name, hWnd);
}
