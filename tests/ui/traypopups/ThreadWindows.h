// Windows of the test's own thread: finding one by its caption whether or not it is active (other
// programs on a shared display may hold the activation), and screenshots of one (it paints while the
// thread takes its messages, then Wine's X window of it is read; the picture decides nothing).
#pragma once

#include <windows.h>

#include <string>

#include "PromptTestSupport.h"
#include "ui/ProgramProcess.h"

namespace tray_test {

struct CaptionSearch
{
    std::string start;
    HWND found;
};

inline BOOL CALLBACK FindCaptionProc(HWND h, LPARAM lp)
{
    CaptionSearch* s = reinterpret_cast<CaptionSearch*>(lp);
    if (::IsWindowVisible(h) && tw_test::WindowText(h).compare(0, s->start.size(), s->start) == 0)
        s->found = h;
    return s->found == nullptr;
}

// A visible top-level window of this thread whose caption starts with the text, or null.
inline HWND FindThreadWindow(const std::string& captionStart)
{
    CaptionSearch search = {captionStart, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindCaptionProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline void SaveWindowShot(HWND hWnd, const std::string& name)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    tw_test::PumpUntil([] { return false; }, 700);
    tw_test::SaveScreenshot(TW_UI_SHOT_DIR, name, hWnd);
}

}  // namespace tray_test
