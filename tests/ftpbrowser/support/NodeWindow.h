// A message-only window that receives the item model's new nodes (MsgNewFolderNode, MsgNewFileNode) on the
// test thread, as the browser window does, and owns the reference each message carries.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ftpbrowser/IBrowserNode.h"
#include "support/WaitUntil.h"

class CNodeWindow
{
public:
    struct CFolderEntry
    {
        IBrowserFolder* pNode;
        HTREEITEM hParentItem;
    };

    CNodeWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TwTestNodeWindow";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                 nullptr);
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~CNodeWindow()
    {
        // Nodes still on their way are taken and released with the others.
        Pump(0);
        ReleaseAll();
        DestroyWindow(m_hWnd);
    }
    CNodeWindow(const CNodeWindow&) = delete;
    CNodeWindow& operator=(const CNodeWindow&) = delete;

    HWND GetHwnd() const { return m_hWnd; }

    // Serves the window's messages for the given time.
    void Pump(DWORD ms)
    {
        DWORD start = GetTickCount();
        do
        {
            MSG msg;
            while (PeekMessageA(&msg, m_hWnd, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (GetTickCount() - start >= ms)
                break;
            Sleep(5);
        } while (true);
    }
    // Serves the messages queued for the window by now. Folders post their nodes before their state
    // changes, so once a folder is seen listed this delivers every node it has posted.
    void Drain() { Pump(0); }
    // Serves messages until the condition holds; false on time-out.
    bool PumpUntil(const std::function<bool()>& condition, DWORD ms)
    {
        DWORD start = GetTickCount();
        for (;;)
        {
            Pump(0);
            if (condition())
                return true;
            if (GetTickCount() - start >= ms)
                return false;
            Sleep(5);
        }
    }

    void ReleaseAll()
    {
        for (auto& f : m_folders)
            f.pNode->Release();
        for (auto* p : m_files)
            p->Release();
        m_folders.clear();
        m_files.clear();
    }

    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> v;
        for (auto& f : m_folders)
            v.push_back((const char*)f.pNode->GetName());
        return v;
    }
    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> v;
        for (auto* p : m_files)
            v.push_back((const char*)p->GetName());
        return v;
    }

    std::vector<CFolderEntry> m_folders;
    std::vector<IBrowserFile*> m_files;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = (CNodeWindow*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
        if (self != nullptr && msg == MsgNewFolderNode)
        {
            self->m_folders.push_back({(IBrowserFolder*)wParam, (HTREEITEM)lParam});
            return 0;
        }
        if (self != nullptr && msg == MsgNewFileNode)
        {
            self->m_files.push_back((IBrowserFile*)wParam);
            return 0;
        }
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }

    HWND m_hWnd;
};

inline bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

inline bool ReadWholeFile(const std::string& path, std::string* bytes)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bytes->clear();
    char buffer[65536];
    DWORD n = 0;
    while (ReadFile(h, buffer, sizeof(buffer), &n, nullptr) && n > 0)
        bytes->append(buffer, n);
    CloseHandle(h);
    return true;
}

inline bool PathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool IsFolder(const std::string& path)
{
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

inline std::string EnvOr(const char* name, const char* fallback)
{
    const char* v = getenv(name);
    return v != nullptr ? v : fallback;
}

