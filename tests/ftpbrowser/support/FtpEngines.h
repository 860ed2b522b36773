// The socket engine and the FTP browser engine on their real threads, registered in the process's service
// registry as the main frame registers them, plus recording log and list sinks.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/ISocketEngine.h"
#include "ftpbrowser/FTPCommand.h"
#include "ftpbrowser/FTPEngine.h"
#include "ftpbrowser/IFTPListSink.h"
#include "ftpbrowser/support/NodeWindow.h"

// Stops a registered engine and waits for its thread to end.
inline void StopRegisteredEngine(REFGUID sid, IEngine* engine)
{
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    HANDLE thread = nullptr;
    DuplicateHandle(GetCurrentProcess(), static_cast<CEngine*>(engine)->m_hThread, GetCurrentProcess(), &thread,
                    SYNCHRONIZE, FALSE, 0);
    registry->UnregisterService(sid);
    engine->Stop();
    if (thread != nullptr)
    {
        WaitForSingleObject(thread, 30000);
        CloseHandle(thread);
    }
    engine->Release();
}

// The socket engine, started once for the test program and stopped at its end.
class CSocketEngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 0), &data);
        IServiceRegistry* registry = nullptr;
        GetServiceRegistry(&registry);
        m_engine = StartSocketEngine();
        registry->RegisterService(SID_SocketEngine, m_engine);
    }
    void TearDown() override
    {
        if (m_engine != nullptr)
            StopRegisteredEngine(SID_SocketEngine, m_engine);
        m_engine = nullptr;
        WSACleanup();
    }

private:
    IEngine* m_engine = nullptr;
};

// One FTP engine, registered under SID_FTPEngine for its lifetime.
class CTestFTPEngine
{
public:
    CTestFTPEngine()
    {
        m_face = StartFTPEngine();
        IServiceRegistry* registry = nullptr;
        GetServiceRegistry(&registry);
        registry->RegisterService(SID_FTPEngine, m_face);
        m_face->QueryInterface(IID_IFTPEngine, (void**)&m_engine);
    }
    ~CTestFTPEngine() { Stop(); }
    CTestFTPEngine(const CTestFTPEngine&) = delete;
    CTestFTPEngine& operator=(const CTestFTPEngine&) = delete;

    void Stop()
    {
        if (m_face == nullptr)
            return;
        m_engine->Release();
        m_engine = nullptr;
        StopRegisteredEngine(SID_FTPEngine, m_face);
        m_face = nullptr;
    }
    IFTPEngine* operator->() const { return m_engine; }
    IFTPEngine* Get() const { return m_engine; }

    // Waits until the command is no longer waiting or running; its final status (1 on time-out).
    int Wait(int id, DWORD ms = 30000, CString* result = nullptr)
    {
        int status = 1;
        WaitUntil([&] { status = m_engine->GetCommandStatus(id, result, nullptr); return status != 1; }, ms);
        return status;
    }

private:
    IEngine* m_face = nullptr;
    IFTPEngine* m_engine = nullptr;
};

// Reference-counted recorders (the engine keeps finished commands, and their sinks, until it is destroyed).
template <class I>
class CCounted : public I
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_INVALIDARG;
        *ppv = static_cast<I*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG n = InterlockedDecrement(&m_refs);
        if (n == 0)
            delete this;
        return (ULONG)n;
    }

protected:
    virtual ~CCounted() {}
    volatile LONG m_refs = 1;
};

class CLogRecorder : public CCounted<IFTPLogSink>
{
public:
    struct Line
    {
        std::string text;
        int type;
    };
    void STDMETHODCALLTYPE WriteLog(const char* text, int type) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back({text, type});
    }
    std::vector<Line> Lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    // Lines of the type (-1 any) that begin with the prefix.
    int Count(const std::string& prefix, int type = -1)
    {
        int n = 0;
        for (const Line& l : Lines())
            if ((type < 0 || l.type == type) && l.text.compare(0, prefix.size(), prefix) == 0)
                ++n;
        return n;
    }
    // Index of the first sent line that begins with the prefix, -1 when none.
    int IndexOfSent(const std::string& prefix)
    {
        std::vector<Line> lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].type == 1 && lines[i].text.compare(0, prefix.size(), prefix) == 0)
                return (int)i;
        return -1;
    }
    std::string Dump()
    {
        std::string s;
        for (const Line& l : Lines())
            s += std::to_string(l.type) + ": " + l.text + (l.text.empty() || l.text.back() != '\n' ? "\n" : "");
        return s;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<Line> m_lines;
};

class CListRecorder : public CCounted<IFTPListSink>
{
public:
    struct File
    {
        std::string name;
        ULONGLONG size;
        time_t time;
    };
    void STDMETHODCALLTYPE AddFolder(const char* name) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_folders.push_back(name);
    }
    void STDMETHODCALLTYPE AddFile(const char* name, DWORD low, DWORD high, time_t t) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_files.push_back({name, ((ULONGLONG)high << 32) | low, t});
    }
    int STDMETHODCALLTYPE GetStatus(CString*, int*) override { return 0; }
    std::vector<std::string> Folders()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_folders;
    }
    std::vector<File> Files()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_files;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_folders;
    std::vector<File> m_files;
};

inline void SetPassiveMode(bool passive)
{
    CFTPProxyInfo info = GetFTP_ProxyInfo();
    info.m_bPasv = passive ? TRUE : FALSE;
    SetFTP_ProxyInfo(info);
}

inline void SetTimeouts(DWORD connect, DWORD transfer)
{
    CTimeoutParams t = GetTimeoutParams();
    t.dwConnect = connect;
    t.dwTransfer = transfer;
    SetTimeoutParams(t);
}

inline WORD FtpPort()
{
    return (WORD)atoi(EnvOr("TW_FTP_PORT", "21").c_str());
}

// The served folder as a Windows path, with the relative path appended ("/" turned into "\").
inline std::string ServerPath(const std::string& relative = "")
{
    std::string path = EnvOr("TW_FTP_ROOT_WIN", "C:\\ftp");
    for (char c : relative)
        path += c == '/' ? '\\' : c;
    return path;
}

// Fills the common fields of a command for the test server.
template <class T>
T* NewCommand(const char* user, const char* password, IFTPListSink* owner, IFTPLogSink* log,
              const char* site = "127.0.0.1", WORD port = 0)
{
    T* p = new T;
    p->m_csUser = user;
    p->m_csPassword = password;
    p->m_csSite = site;
    p->m_nPort = port != 0 ? port : FtpPort();
    p->SetOwner(owner);
    p->SetLogSink(log);
    return p;
}

// A test with the FTP engine running, fast time-outs, passive mode and fresh log and list recorders.
class CFtpEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTimeouts(20, 10);
        SetPassiveMode(true);
        m_log = new CLogRecorder;
        m_list = new CListRecorder;
        m_engine = new CTestFTPEngine;
    }
    void TearDown() override
    {
        delete m_engine;
        m_list->Release();
        m_log->Release();
    }

    CLogRecorder* m_log = nullptr;
    CListRecorder* m_list = nullptr;
    CTestFTPEngine* m_engine = nullptr;
};
