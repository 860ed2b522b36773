/*
 * Drives a prompt queue from a real hidden window and gives each test its own downloader. A
 * request travels as the WPARAM of a posted MsgShowNextPrompt, and the window procedure hands it
 * to the queue's Step on the thread that pumps messages. The fixture holds one reference for each
 * download it added and drops them before it stops the downloader and resets the settings.
 */
#include "PromptTestSupport.h"

#include "core/Settings.h"
#include "core/SiteLogin.h"
#include "ui/ModalUI.h"
#include "ui/ProgramProcess.h"

namespace prompt_test {

CPromptWindow::CPromptWindow(CPromptQueue* queue) : m_pQueue(queue)
{
    // When the class is already registered, a second RegisterClassA fails without harm: the window
    // is created by class name.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CPromptWindow::Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "TwPromptTestWindow";
    ::RegisterClassA(&wc);
    m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                               nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetPromptWindow(m_hWnd);
}

CPromptWindow::~CPromptWindow()
{
    SetPromptWindow(nullptr);
    ::DestroyWindow(m_hWnd);
    // Requests posted but never handled are the poster's loss: drop them here.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, MsgShowNextPrompt, MsgShowNextPrompt, PM_REMOVE))
        delete reinterpret_cast<CPromptRequest*>(msg.wParam);
}

LRESULT CALLBACK CPromptWindow::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgShowNextPrompt) {
        // Null for a message that comes before the constructor has stored the pointer; the request
        // then has no queue to go to and is deleted here.
        auto* self = reinterpret_cast<CPromptWindow*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (self)
            self->m_pQueue->Step(reinterpret_cast<CPromptRequest*>(wParam));
        else
            delete reinterpret_cast<CPromptRequest*>(wParam);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

CPromptFixture::CPromptFixture(const char* name)
    : m_folder(ScratchFolder(name)), m_downloader(m_folder + "list.twl")
{
}

CPromptFixture::~CPromptFixture()
{
    for (IDownloadItem* item : m_items)
        item->Release();
    m_downloader.Stop();
    ResetPromptSettings();
}

IDownloadItem* CPromptFixture::Add(const std::string& url, int startMode)
{
    IDownloadItem* item = AddTestDownload(m_downloader.Get(), url, m_folder, startMode);
    if (item)
        m_items.push_back(item);
    return item;
}

bool CPromptFixture::WaitSuperStatus(IDownloadItem* item, DWORD code, DWORD timeoutMs)
{
    return PumpUntil([&] { return item->GetSuperStatus() == code; }, timeoutMs);
}

void ResetPromptSettings()
{
    SetOverwriteAlways(FALSE);
    SetShowAuthorization(TRUE);
    RemoveAllSites();
}

}  // namespace prompt_test
