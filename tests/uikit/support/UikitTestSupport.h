// Helpers of the toolkit tests: a bounded message pump that translates as the program's loop does, a
// 32-bit memory canvas whose pixels are read back exactly, a host window that records what its children
// post to it, and screenshots of a window's part of the display.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classlib/Wnd.h"
#include "ui/ProgramProcess.h"

namespace uikit_test {

// Offers the message to the bound windows from its window up the parent chain, then dispatches it.
inline void DispatchLikeTheProgram(MSG& msg)
{
    for (HWND h = msg.hwnd; h; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandle(h);
        if (pWnd && pWnd->PreTranslateMessage(&msg))
            return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
}

// Handles this thread's messages until the condition holds; false when it still does not after timeoutMs.
inline bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 10000)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchLikeTheProgram(msg);
        if (condition())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return condition();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Handles every message queued now (posted layouts, deferred set-ups).
inline void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchLikeTheProgram(msg);
}

// A top-down 32-bit DIB section selected into a memory DC: what is drawn into it is read back exactly.
class CPixelCanvas
{
public:
    CPixelCanvas(int w, int h, COLORREF fill) : m_w(w), m_h(h)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_pBits = static_cast<DWORD*>(bits);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        Fill(fill);
    }
    ~CPixelCanvas()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    HDC dc() const { return m_hDC; }
    void Fill(COLORREF color)
    {
        ::GdiFlush();
        for (int i = 0; i < m_w * m_h; ++i)
            m_pBits[i] = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        DWORD p = m_pBits[y * m_w + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int m_w, m_h;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    DWORD* m_pBits;
};

inline std::string ColorText(COLORREF c)
{
    char buf[32];
    wsprintfA(buf, "(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

// A plain top-level window of ours that records the private messages (0x8000 and above) and the commands
// sent or posted to it.
class CHostWnd : public CWnd
{
public:
    std::vector<std::pair<UINT, WPARAM>> m_received;
    std::vector<WPARAM> m_commands;

    BOOL Create(const char* title, int cx, int cy, int x = 40, int y = 40)
    {
        RECT rc = {x, y, x + cx, y + cy};
        HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
        return CreateEx(0, RegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW), face), title,
                        WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rc, static_cast<CWnd*>(nullptr), 0);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (auto& m : m_received)
            n += m.first == message;
        return n;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 0x8000 && message < 0xC000)
            m_received.emplace_back(message, wParam);
        if (message == WM_COMMAND)
            m_commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

namespace detail {

struct WindowSearch
{
    const std::function<bool(HWND)>* isTarget;
    HWND found;
};

inline BOOL CALLBACK FindWindowProc(HWND h, LPARAM p)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(p);
    if (::IsWindowVisible(h) && (*search->isTarget)(h)) {
        search->found = h;
        return FALSE;
    }
    return TRUE;
}

struct PendingAnswer
{
    std::function<bool(HWND)> isTarget;
    std::function<void(HWND)> action;
    DWORD start;
    bool ran;
};

inline PendingAnswer*& CurrentAnswer()
{
    static PendingAnswer* current = nullptr;
    return current;
}

}  // namespace detail

// A visible window of this thread that passes the test; null when there is none.
inline HWND FindThreadWindow(const std::function<bool(HWND)>& isTarget)
{
    detail::WindowSearch search = {&isTarget, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &detail::FindWindowProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

namespace detail {

inline void CALLBACK AnswerTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    PendingAnswer* pending = CurrentAnswer();
    if (!pending)
        return;
    HWND target = FindThreadWindow(pending->isTarget);
    if (!target)
        return;
    if (!pending->ran) {
        pending->ran = true;
        pending->action(target);
    } else if (::GetTickCount() - pending->start > 15000) {
        ::PostMessageA(target, WM_COMMAND, IDCANCEL, 0);
    }
}

}  // namespace detail

// Answers a modal window as a user would: open() shows it and returns once it is closed; meanwhile a timer
// inside its modal loop waits for a window passing isTarget and runs action on it once. A target window still
// open 15 s later is cancelled, so no test hangs. True when the action ran (the window was shown).
inline bool AnswerModal(std::function<bool(HWND)> isTarget, std::function<void(HWND)> action,
                        const std::function<void()>& open)
{
    detail::PendingAnswer pending = {std::move(isTarget), std::move(action), ::GetTickCount(), false};
    detail::PendingAnswer* outer = detail::CurrentAnswer();
    detail::CurrentAnswer() = &pending;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &detail::AnswerTimerProc);
    open();
    ::KillTimer(nullptr, timer);
    detail::CurrentAnswer() = outer;
    return pending.ran;
}

// Saves the window's part of the display as <TW_UIKIT_SHOT_DIR>/<name>.png, after painting it. A failed
// capture is reported (by the shared helper), never failed.
inline void SaveWindowShot(HWND hWnd, const std::string& name)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    ::GdiFlush();
    RECT rc = tw_test::ShotRect(hWnd);
    tw_test::SaveScreenshot(TW_UIKIT_SHOT_DIR, name, hWnd, &rc);
}

}  // namespace uikit_test
