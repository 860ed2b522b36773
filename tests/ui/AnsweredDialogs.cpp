#include "ui/AnsweredDialogs.h"

#include <memory>

#include "classlib/Wnd.h"
#include "ui/ProgramProcess.h"

namespace tw_test {

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // As the program's loop does: the bound windows from the message's one up the parent chain may
            // take it first (key handling of dialogs and controls of our own).
            bool taken = false;
            for (HWND h = msg.hwnd; h && !taken; h = ::GetParent(h)) {
                CWnd* pWnd = CWnd::FromHandle(h);
                taken = pWnd && pWnd->PreTranslateMessage(&msg);
            }
            if (!taken) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        if (condition())
            return true;
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

namespace {

struct Answering
{
    std::vector<UserStep> steps;
    size_t next = 0;
    DWORD start = 0;
    DWORD timeoutMs = 0;
    bool busy = false;
};
Answering* g_pAnswering = nullptr;

BOOL CALLBACK FindTop(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd) && ::GetWindow(hWnd, GW_OWNER) != hWnd) {
        char cls[32] = {};
        ::GetClassNameA(hWnd, cls, sizeof cls);
        if (std::string(cls) == "#32770") {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
    }
    return TRUE;
}

HWND TopDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindTop, reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    Answering* a = g_pAnswering;
    if (!a || a->busy || a->next >= a->steps.size())
        return;
    if (::GetTickCount() - a->start > a->timeoutMs) {
        // Out of time: close whatever is open so the test goes on and reports the steps left.
        HWND top = TopDialog();
        if (top)
            ::PostMessageA(top, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    a->busy = true;
    if (a->steps[a->next](TopDialog()))
        ++a->next;
    a->busy = false;
}

}  // namespace

int RunAnswered(const std::function<void()>& open, std::vector<UserStep> steps, DWORD timeoutMs)
{
    Answering answering;
    answering.steps = std::move(steps);
    answering.start = ::GetTickCount();
    answering.timeoutMs = timeoutMs;
    Answering* outer = g_pAnswering;
    g_pAnswering = &answering;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerTimer);
    open();
    ::KillTimer(nullptr, timer);
    g_pAnswering = outer;
    return static_cast<int>(answering.steps.size() - answering.next);
}

HWND FindDialog(const char* captionStart)
{
    HWND top = TopDialog();
    if (top && Caption(top).rfind(captionStart, 0) == 0)
        return top;
    return nullptr;
}

std::string Caption(HWND hWnd)
{
    char text[512] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

std::string ItemText(HWND hDlg, int id)
{
    char text[1024] = {};
    ::GetDlgItemTextA(hDlg, id, text, sizeof text);
    return text;
}

void Click(HWND hDlg, int id) { ::PostMessageA(::GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

void SetItemText(HWND hDlg, int id, const char* text) { ::SetDlgItemTextA(hDlg, id, text); }

void SaveShot(HWND hWnd, const std::string& name)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // The display is brought up to date while the thread takes its messages.
    PumpUntil([] { return false; }, 700);
    RECT rc = tw_test::ShotRect(hWnd);
    // The dialog belongs to this thread: the capture cannot wait for it to paint, which the pump above did.
    tw_test::SaveScreenshot(TW_UI_SHOT_DIR, name, nullptr, &rc);
}

UserStep ShotStep(const char* captionStart, const std::string& name)
{
    auto seen = std::make_shared<DWORD>(0);
    std::string caption = captionStart;
    return [seen, caption, name](HWND) {
        HWND dlg = FindDialog(caption.c_str());
        if (!dlg)
            return false;
        if (!*seen)
            *seen = ::GetTickCount() | 1;
        if (::GetTickCount() - *seen < 500)
            return false;
        SaveShot(dlg, name);
        return true;
    };
}

}  // namespace tw_test
