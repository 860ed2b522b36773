/*
 * Gives the socket tests one process-wide environment and a client object that logs socket events.
 * Start brings up Winsock, registers the engine as a service, then starts the owner thread and has
 * it note its own id; Stop takes this down with the owner first and Winsock last. The client's
 * callbacks compare the running thread with that id, so Start must have returned before a client
 * is used. Results are gathered under the client's mutex, while an event tells a waiting test that
 * the connection has ended. Small helpers supply addresses, ports and raw file contents.
 */
#include "SocketTestSupport.h"

#include <cstdio>
#include <cstdlib>

#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/SocketEngine.h"

// Supplies the runtime class from which AfxBeginThread creates the owner in Start.
IMPLEMENT_DYNCREATE(CSocketTestOwner, CEngine)

namespace
{
const int CmdRunFunction = 900;

struct CRunRequest
{
    void (*fn)(void*);
    void* arg;
};

ISocketEngine* g_engine = nullptr;
IEngine* g_engineFace = nullptr;
CSocketTestOwner* g_owner = nullptr;
std::atomic<DWORD> g_ownerThread{0};

void NoteThread(void*)
{
    g_ownerThread = GetCurrentThreadId();
}
} // namespace

void CSocketTestOwner::RunOnThread(void (*fn)(void*), void* arg)
{
    // The request lives in this stack frame and only its address is posted, so the call must not
    // return before fn has run.
    CRunRequest request = {fn, arg};
    PostCommand(CmdRunFunction, &request, 0, TRUE);
}

void CSocketTestOwner::OnCommand(int type, void* object, DWORD param)
{
    if (type == CmdRunFunction && object)
    {
        CRunRequest* request = (CRunRequest*)object;
        request->fn(request->arg);
    }
}

void CSocketEngineEnvironment::Start()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    g_engineFace = StartSocketEngine();
    registry->RegisterService(SID_SocketEngine, g_engineFace);
    g_engineFace->QueryInterface(IID_ISocketEngine, (void**)&g_engine);
    g_engine->Release();   // the registry and the creation reference keep it

    // Created suspended, so the thread runs nothing before Start is called on the owner below.
    g_owner = (CSocketTestOwner*)AfxBeginThread(RUNTIME_CLASS(CSocketTestOwner), THREAD_PRIORITY_NORMAL, 0,
                                                CREATE_SUSPENDED);
    g_owner->Start();
    // Run on the owner itself, because only there does GetCurrentThreadId give the id that Check
    // compares against.
    g_owner->RunOnThread(NoteThread, nullptr);
}

void CSocketEngineEnvironment::Stop()
{
    // The owner goes first, while the engine is still running and registered.
    g_owner->Stop();
    g_owner->Release();
    g_owner = nullptr;
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    g_engineFace->Stop();
    registry->UnregisterService(SID_SocketEngine);
    g_engineFace->Release();
    g_engineFace = nullptr;
    g_engine = nullptr;
    WSACleanup();
}

ISocketEngine* CSocketEngineEnvironment::Engine()
{
    return g_engine;
}

CSocketTestOwner* CSocketEngineEnvironment::Owner()
{
    return g_owner;
}

DWORD CSocketEngineEnvironment::OwnerThreadId()
{
    return g_ownerThread;
}

CRecordingClient::CRecordingClient()
{
    // Manual-reset and initially unset: once an end was seen the event stays signalled, so every
    // later WaitForEnd succeeds at once.
    m_hEnd = CreateEvent(nullptr, TRUE, FALSE, nullptr);
}

STDMETHODIMP CRecordingClient::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_ISocketEvents))
    {
        *ppv = static_cast<ISocketEvents*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CRecordingClient::AddRef()
{
    return (ULONG)++m_refs;
}

STDMETHODIMP_(ULONG) CRecordingClient::Release()
{
    // The count is kept in a local because the members are gone after delete this.
    long n = --m_refs;
    if (n == 0)
    {
        CloseHandle(m_hEnd);
        delete this;
    }
    return (ULONG)n;
}

void CRecordingClient::Check()
{
    if (GetCurrentThreadId() != CSocketEngineEnvironment::OwnerThreadId())
        m_wrongThread = true;
}

BOOL STDMETHODCALLTYPE CRecordingClient::OnConnect(IEngineSocket* socket, BOOL ok)
{
    Check();
    std::lock_guard<std::mutex> lock(m_lock);
    if (ok)
        m_connects++;
    else
    {
        m_connectFailures++;
        SetEvent(m_hEnd);
    }
    return TRUE;
}

BOOL STDMETHODCALLTYPE CRecordingClient::OnAccept(IEngineSocket* socket)
{
    Check();
    // Accept is called before the lock is taken. m_acceptOk also becomes false when the test did
    // not ask for accepting.
    bool ok = m_acceptOnAccept ? socket->Accept() != FALSE : false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_accepts++;
    m_acceptOk = ok;
    return TRUE;
}

BOOL STDMETHODCALLTYPE CRecordingClient::OnClose(IEngineSocket* socket)
{
    Check();
    std::lock_guard<std::mutex> lock(m_lock);
    m_closes++;
    SetEvent(m_hEnd);
    return TRUE;
}

BOOL STDMETHODCALLTYPE CRecordingClient::OnWritable(IEngineSocket* socket)
{
    Check();
    // The choice is made under the lock and the sending done outside it: std::mutex is not
    // recursive, so a callback arriving from within Send would deadlock. m_sent makes later calls
    // send nothing.
    bool send = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_writables++;
        if (!m_sent && !m_request.empty())
            send = m_sent = true;
    }
    if (send)
        socket->Send(m_request.data(), (int)m_request.size());
    return TRUE;
}

BOOL STDMETHODCALLTYPE CRecordingClient::OnData(IEngineSocket* socket, const char* data, int length)
{
    Check();
    // Sleeps before locking, so a test thread can still read the results while the owner is slow.
    if (m_sleepPerBlockMs)
        Sleep(m_sleepPerBlockMs);
    std::lock_guard<std::mutex> lock(m_lock);
    // The explicit length keeps zero bytes in the data. One entry goes into each vector per block,
    // so equal indexes describe the same block.
    m_received.append(data, length);
    m_blockSizes.push_back(length);
    m_pendingSeen.push_back(socket->GetPendingNotificationCount());
    return TRUE;
}

BOOL STDMETHODCALLTYPE CRecordingClient::OnError(IEngineSocket* socket, int code)
{
    Check();
    std::lock_guard<std::mutex> lock(m_lock);
    m_errors++;
    m_errorCodes.push_back(code);
    return TRUE;
}

bool CRecordingClient::WaitForEnd(DWORD timeoutMs)
{
    return WaitForSingleObject(m_hEnd, timeoutMs) == WAIT_OBJECT_0;
}

sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in a;
    ZeroMemory(&a, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_port = htons((u_short)port);
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    return a;
}

int EnvPort(const char* name)
{
    const char* value = getenv(name);
    // An unset variable gives 0, and so does text that does not start with a number.
    return value ? atoi(value) : 0;
}

std::string ReadFileBytes(const std::string& path)
{
    std::string out;
    // Binary mode keeps line ends and every other byte as stored. A file that can't be opened
    // gives an empty string, just as an empty file does.
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
        out.append(buffer, n);
    fclose(f);
    return out;
}

void WriteFileBytes(const std::string& path, const std::string& data)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

