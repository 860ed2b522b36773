/*
 * Drives the options dialog on the test's own thread: helpers send or post the messages that user
 * input would cause, pump the queue until a condition holds, and read back what the windows show.
 * PumpUntil is the base of the waits, such as those in PumpPending, Shot and the fixture's Open. A
 * message box runs its own loop inside the action under test, so a timer callback answers it and
 * reaches the current run through g_pAnswering. The fixture resets the settings at both ends;
 * planted registry values take effect only if Load follows them.
 */
#include "OptionsTestSupport.h"

#include <commctrl.h>
#include <ole2.h>

#include "classlib/Wnd.h"
#include "core/RegistryKey.h"
#include "core/Settings.h"
#include "ui/OptionsPage.h"
#include "ui/ProgramProcess.h"

namespace options_test {

namespace {

// What the program's message loop does first: the message's window and its parents may take it.
bool PreTranslate(MSG* pMsg)
{
    // Innermost window first, so a control or page can take a key before the dialog around it. A
    // thread message has a null hwnd, skips the loop and is dispatched as usual.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandle(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return true;
    }
    return false;
}

void PumpOnce()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (PreTranslate(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

struct BoxAnswering
{
    std::vector<Box> boxes;
    int button = IDOK;
};
// A timer callback gets no user data, so it finds the current run here. It points at a local of
// RunAnsweringBoxes and is null outside a run.
BoxAnswering* g_pAnswering = nullptr;

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam)
{
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    // A message box is a dialog with its text in the static control 0xFFFF.
    if (std::string(cls) == "#32770" && ::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, 0xFFFF)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_pAnswering)
        return;
    HWND hBox = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&hBox));
    // The answer is posted, so the box may still be up at the next tick; the property keeps it
    // from being noted and answered twice.
    if (!hBox || ::GetPropA(hBox, "TwAnswered"))
        return;
    ::SetPropA(hBox, "TwAnswered", reinterpret_cast<HANDLE>(1));
    g_pAnswering->boxes.push_back({ItemText(hBox, 0xFFFF), Text(hBox)});
    ::PostMessageA(hBox, WM_COMMAND, g_pAnswering->button, 0);
}

}  // namespace

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        PumpOnce();
        if (condition())
            return true;
        // Unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32
        // ms. The condition is tested before the time, so one met late still counts. The wait
        // below ends after 20 ms even without input, so conditions that no message signals are
        // polled too.
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void PumpPending()
{
    DWORD start = ::GetTickCount();
    // The condition itself is the elapsed time, so this normally ends after about 100 ms; the 1000
    // ms bound is only a backstop.
    PumpUntil([&] { return ::GetTickCount() - start > 100; }, 1000);
}

std::vector<Box> RunAnsweringBoxes(const std::function<void()>& action, int button)
{
    BoxAnswering answering;
    answering.button = button;
    // Kept so that a run nested inside another's action collects its own boxes and then hands
    // answering back.
    BoxAnswering* outer = g_pAnswering;
    g_pAnswering = &answering;
    // With no window, the system picks the timer id, and KillTimer needs that returned value. Any
    // loop on this thread that dispatches messages fires the callback, a message box's included.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &AnswerTimer);
    action();
    ::KillTimer(nullptr, timer);
    g_pAnswering = outer;
    return answering.boxes;
}

HWND OptionsWindow()
{
    COptionsDlg* pDlg = COptionsDlg::GetInstance();
    return pDlg ? pDlg->m_hWnd : nullptr;
}

HWND ShownPage()
{
    HWND hDlg = OptionsWindow();
    if (!hDlg)
        return nullptr;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[32] = {};
        ::GetClassNameA(h, cls, sizeof cls);
        if (std::string(cls) == "#32770" && ::IsWindowVisible(h))
            return h;
    }
    return nullptr;
}

std::string Text(HWND hWnd)
{
    char text[1024] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

std::string ItemText(HWND hDlg, int id) { return Text(::GetDlgItem(hDlg, id)); }

void Type(HWND hDlg, int id, const char* text) { ::SetDlgItemTextA(hDlg, id, text); }

// The click is sent, so a box it opens blocks this call until answered; wrap such clicks in
// RunAnsweringBoxes.
void Click(HWND hDlg, int id) { ::SendMessageA(::GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

bool IsChecked(HWND hDlg, int id) { return ::IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

bool IsEnabled(HWND hDlg, int id) { return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE; }

// Also false when a parent is hidden, so a control on a page not shown counts as not shown.
bool IsShown(HWND hDlg, int id) { return ::IsWindowVisible(::GetDlgItem(hDlg, id)) != FALSE; }

std::string ComboText(HWND hDlg, int id)
{
    HWND hCombo = ::GetDlgItem(hDlg, id);
    int sel = static_cast<int>(::SendMessageA(hCombo, CB_GETCURSEL, 0, 0));
    if (sel < 0)
        return std::string();
    char text[512] = {};
    ::SendMessageA(hCombo, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text));
    return text;
}

std::vector<std::string> ComboItems(HWND hDlg, int id)
{
    HWND hCombo = ::GetDlgItem(hDlg, id);
    std::vector<std::string> items;
    int n = static_cast<int>(::SendMessageA(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[512] = {};
        ::SendMessageA(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

void ChooseComboItem(HWND hDlg, int id, int index)
{
    HWND hCombo = ::GetDlgItem(hDlg, id);
    ::SendMessageA(hCombo, CB_SETCURSEL, index, 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

void ClickTab(HWND hTab, int index)
{
    RECT rc = {};
    ::SendMessageA(hTab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rc));
    // Centre of the tab in the control's client coordinates: a tab from 0 to 80 across and 0 to 20
    // down is clicked at (40, 10).
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    ::SendMessageA(hTab, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(hTab, WM_LBUTTONUP, 0, at);
}

void ChoosePageListItem(int index)
{
    HWND hList = ::GetDlgItem(OptionsWindow(), 1015);
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hList, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
    PumpPending();
}

void Shot(HWND hWnd, const std::string& name)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    DWORD start = ::GetTickCount();
    PumpUntil([&] { return ::GetTickCount() - start > 500; }, 2000);
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::InflateRect(&rc, 2, 2);
    if (rc.left < 0)
        rc.left = 0;
    if (rc.top < 0)
        rc.top = 0;
    tw_test::SaveScreenshot(TW_UI_SHOT_DIR, name, nullptr, &rc);
}

COptionsFixture::COptionsFixture()
{
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 0), &wsa);
    ::OleInitialize(nullptr);
    ResetSettings();
}

COptionsFixture::~COptionsFixture()
{
    if (HWND hDlg = OptionsWindow())
        ::DestroyWindow(hDlg);
    // Messages left by the closing dialog are handled before the settings are reset and OLE and
    // sockets are shut down. m_root, a member, outlives this body.
    PumpPending();
    ResetSettings();
    ::OleUninitialize();
    ::WSACleanup();
}

void COptionsFixture::Load() { LoadSettings(); }

void COptionsFixture::PutDWord(const char* sub, const char* name, DWORD value)
{
    CRegistryKey key;
    // A failed ASSERT leaves only this function: the value is not written, and the test is marked
    // failed but runs on.
    ASSERT_TRUE(m_root.OpenKey(key, sub));
    key.WriteDWord(name, value);
}

void COptionsFixture::PutString(const char* sub, const char* name, const char* value)
{
    CRegistryKey key;
    ASSERT_TRUE(m_root.OpenKey(key, sub));
    key.WriteString(name, value);
}

bool COptionsFixture::GetDWord(const char* sub, const char* name, DWORD* value) const
{
    CRegistryKey key;
    if (!key.Open(HKEY_CURRENT_USER, sub ? m_root.Sub(sub) : m_root.Path()))
        return false;
    return key.ReadDWord(name, value) != FALSE;
}

bool COptionsFixture::GetString(const char* sub, const char* name, std::string* value) const
{
    CRegistryKey key;
    if (!key.Open(HKEY_CURRENT_USER, sub ? m_root.Sub(sub) : m_root.Path()))
        return false;
    CString text;
    if (!key.ReadString(name, &text))
        return false;
    *value = static_cast<const char*>(text);
    return true;
}

HWND COptionsFixture::Open(int index)
{
    ShowOptionsDialog(index);
    COptionsDlg* pDlg = COptionsDlg::GetInstance();
    if (!pDlg)
        return nullptr;
    // A page that does not exist ends the wait at once. The result is not checked, so the window
    // is returned even after a timeout.
    PumpUntil([&] {
        COptionsPage* pPage = pDlg->GetExistingPage(index);
        return !pPage || pPage->IsInitialised();
    });
    return pDlg->m_hWnd;
}

}  // namespace options_test
