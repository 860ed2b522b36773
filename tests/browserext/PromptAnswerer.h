// Answers the extension's "Download With Tarnwick" prompt from a helper thread, the way a user would: it
// waits for the dialog of this process, notes what it shows, clicks the requested check boxes and then one
// button. With no button requested it expects no prompt: should one appear anyway it is noted and cancelled,
// so that the test goes on. Stop() (or the destructor) ends the thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace tw_test {

struct PromptAnswer
{
    bool neverThisType = false;   // box 204
    bool neverAny = false;        // box 203
    int button = 0;               // IDOK, IDCANCEL or 205; 0: no prompt is expected
    // Called on the answering thread with the open prompt, before any box or button is clicked.
    std::function<void(HWND)> onShown;
};

class PromptAnswerer
{
public:
    explicit PromptAnswerer(const PromptAnswer& answer) : m_answer(answer)
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~PromptAnswerer() { Stop(); }

    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    bool Seen() const { return m_seen; }
    std::string UrlText() const { return m_urlText; }
    std::string BoxTypeText() const { return m_boxTypeText; }
    std::string BoxAnyText() const { return m_boxAnyText; }
    std::string BrowserButtonText() const { return m_browserText; }
    bool UrlReadOnly() const { return m_urlReadOnly; }
    HWND Owner() const { return m_owner; }

private:
    static std::string Text(HWND h)
    {
        char buf[2048] = "";
        if (h)
            ::GetWindowTextA(h, buf, sizeof buf);
        return buf;
    }

    HWND FindPrompt() const
    {
        HWND h = nullptr;
        while ((h = ::FindWindowExA(nullptr, h, "#32770", "Download With Tarnwick")) != nullptr) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(h, &pid);
            if (pid == ::GetCurrentProcessId() && ::IsWindowVisible(h))
                return h;
        }
        return nullptr;
    }

    void Click(HWND hDlg, int id)
    {
        HWND hButton = ::GetDlgItem(hDlg, id);
        if (hButton)
            ::SendMessageA(hButton, BM_CLICK, 0, 0);
    }

    void Run()
    {
        DWORD start = ::GetTickCount();
        while (!m_stop && ::GetTickCount() - start < 30000) {
            HWND hDlg = FindPrompt();
            if (!hDlg) {
                ::Sleep(20);
                continue;
            }
            m_seen = true;
            HWND hUrl = ::GetDlgItem(hDlg, 201);
            m_urlText = Text(hUrl);
            m_urlReadOnly = hUrl && (::GetWindowLongA(hUrl, GWL_STYLE) & ES_READONLY);
            m_boxTypeText = Text(::GetDlgItem(hDlg, 204));
            m_boxAnyText = Text(::GetDlgItem(hDlg, 203));
            m_browserText = Text(::GetDlgItem(hDlg, 205));
            m_owner = ::GetWindow(hDlg, GW_OWNER);
            if (m_answer.onShown)
                m_answer.onShown(hDlg);
            if (m_answer.button == 0) {
                Click(hDlg, IDCANCEL);
                return;
            }
            if (m_answer.neverThisType)
                Click(hDlg, 204);
            if (m_answer.neverAny)
                Click(hDlg, 203);
            Click(hDlg, m_answer.button);
            return;
        }
    }

    PromptAnswer m_answer;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_seen{false};
    std::string m_urlText, m_boxTypeText, m_boxAnyText, m_browserText;
    bool m_urlReadOnly = false;
    HWND m_owner = nullptr;
};

}  // namespace tw_test
