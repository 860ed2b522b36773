// Support for the prompt tests: a real downloader with downloads from nginx and the fault server, a window
// that drives a prompt queue as the downloads page does, and a user answering modal windows step by step.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DownloaderTestSupport.h"
#include "ui/ModalUI.h"
#include "ui/PromptQueue.h"
#include "ui/AnsweredDialogs.h"

namespace prompt_test {

using namespace tw_test;

// A hidden window that hands every MsgShowNextPrompt to the queue's Step, as the downloads page does, and
// is the modal count's prompt window while it exists.
class CPromptWindow
{
public:
    explicit CPromptWindow(CPromptQueue* queue);
    ~CPromptWindow();
    HWND Get() const { return m_hWnd; }
    // Posts a request as the page's event sink does.
    void Post(CPromptRequest* request) { ::PostMessageA(m_hWnd, MsgShowNextPrompt, (WPARAM)request, 0); }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND m_hWnd = nullptr;
    CPromptQueue* m_pQueue;
};

// One test's downloader and scratch folder.
class CPromptFixture
{
public:
    explicit CPromptFixture(const char* name);
    ~CPromptFixture();
    IDownloader* Downloader() { return m_downloader.Get(); }
    const std::string& Folder() const { return m_folder; }
    // Adds a download; it is released with the fixture.
    IDownloadItem* Add(const std::string& url, int startMode = StartNormal);
    // Waits (pumping) until the download's super status is the code.
    bool WaitSuperStatus(IDownloadItem* item, DWORD code, DWORD timeoutMs = 20000);

private:
    std::string m_folder;
    CTestDownloader m_downloader;
    std::vector<IDownloadItem*> m_items;
};

// Resets the settings the prompts change.
void ResetPromptSettings();

}  // namespace prompt_test
