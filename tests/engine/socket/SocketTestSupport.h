// Support for the socket engine tests: the real socket engine registered in the process's service registry,
// an owner engine of the tests' own that receives the socket events through a proxy (command 7), and a
// client that records what it is told on the owner's thread.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "engine/ISocketEngine.h"
#include "support/EngineTestSupport.h"

// An engine that does nothing of its own: it only dispatches socket notifications.
class CSocketTestOwner : public CEngine
{
    DECLARE_DYNCREATE(CSocketTestOwner)

public:
    // Runs fn on the owner's thread and waits for it.
    void RunOnThread(void (*fn)(void*), void* arg);

protected:
    void OnCommand(int type, void* object, DWORD param) override;
};

// Starts the socket engine (and an owner engine) once per test program.
class CSocketEngineEnvironment
{
public:
    static void Start();
    static void Stop();
    static ISocketEngine* Engine();        // no reference added
    static CSocketTestOwner* Owner();      // no reference added
    static DWORD OwnerThreadId();
};

// A socket client that records every event; runs on the owner's thread.
class CRecordingClient final : public ISocketEvents
{
public:
    CRecordingClient();

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket* socket, BOOL ok) override;
    BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket* socket, const char* data, int length) override;
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket* socket, int code) override;

    // Waits until the close (or a failed connect) was seen, at most timeoutMs.
    bool WaitForEnd(DWORD timeoutMs);

    std::string m_request;                 // sent at the first OnWritable
    bool m_acceptOnAccept = false;         // call Accept when a peer connects
    int m_sleepPerBlockMs = 0;             // a slow owner

    std::mutex m_lock;
    std::string m_received;
    std::vector<int> m_blockSizes;
    std::vector<int> m_pendingSeen;        // the socket's pending count at each data block
    int m_connects = 0, m_connectFailures = 0, m_accepts = 0, m_closes = 0, m_writables = 0, m_errors = 0;
    std::vector<int> m_errorCodes;
    bool m_wrongThread = false;
    bool m_sent = false;
    bool m_acceptOk = false;

private:
    void Check();
    std::atomic<long> m_refs{1};
    HANDLE m_hEnd;
};

sockaddr_in LoopbackAddress(int port);
int EnvPort(const char* name);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& data);
