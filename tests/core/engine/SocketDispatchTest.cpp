// Command 7: a socket notification reaches its client's operation on the owner engine's thread.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "core/Guid.h"
#include "core/SocketEventSink.h"

namespace {

// A socket client with an optional transfer-connection face, counting its references.
class CFakeClient : public ISocketEvents
{
public:
    // A client made with false answers E_NOINTERFACE for the transfer connection, so the
    // dispatcher must manage without that face.
    explicit CFakeClient(bool bTransfer) : m_bTransfer(bTransfer) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_INVALIDARG;
        *ppv = nullptr;
        // IUnknown and ISocketEvents give the same pointer, and both cost one count through the
        // AddRef below.
        if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_ISocketEvents))
            *ppv = static_cast<ISocketEvents*>(this);
        else if (m_bTransfer && IsSameGuid(riid, IID_ITransferConnection))
        {
            *ppv = static_cast<ISocketEvents*>(this);
            // Counts successful requests for this face. Release does not lower it, so it tells how
            // often the face was handed out, not how many are still held.
            ++m_nTransferRefs;
        }
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)++m_nRefs; }
    // Does not delete at zero, because the tests keep the client on the stack. They compare the
    // count itself instead.
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)--m_nRefs; }

    BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket* s, BOOL ok) override { return Record("connect", s, ok); }
    BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket* s) override { return Record("accept", s, 0); }
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* s) override { return Record("close", s, 0); }
    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* s) override { return Record("writable", s, 0); }
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket* s, const char* p, int n) override
    {
        // The string is built from pointer and length because Make stores the bytes without a
        // terminating zero. For "abc" the entry becomes "data abc 3".
        return Record("data " + std::string(p, n), s, n);
    }
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket* s, int code) override { return Record("error", s, code); }

    // Runs on the engine thread and takes no lock. A test must therefore first post a command with
    // bWait TRUE and let it return before it reads these vectors.
    BOOL Record(const std::string& what, IEngineSocket* s, int value)
    {
        m_calls.push_back(what + " " + std::to_string(value));
        m_sockets.push_back(s);
        // Keeps the count as it stood inside the call, which shows the references the dispatcher
        // held at that moment. Afterwards they are gone again.
        m_refsDuringCall.push_back(m_nRefs.load());
        return TRUE;
    }

    bool m_bTransfer;
    // Starts at 1 for the test that made the client, so a final value of 1 means every other
    // reference was released.
    std::atomic<int> m_nRefs{ 1 };
    int m_nTransferRefs = 0;
    std::vector<std::string> m_calls;
    std::vector<IEngineSocket*> m_sockets;
    std::vector<int> m_refsDuringCall;
};

// Shared by the tests in this file, so a test that checks it sets it to 0 before its first post.
std::atomic<int> g_recordsDeleted{ 0 };

class CCountedNotification : public CSocketNotification
{
public:
    using CSocketNotification::CSocketNotification;
    // Runs also when the record is deleted through a CSocketNotification pointer, since the base
    // destructor is virtual.
    ~CCountedNotification() override { ++g_recordsDeleted; }
};

// The address of a static int serves as a stable, non-null socket pointer. It may be compared and
// passed on, but nothing may be called through it.
IEngineSocket* FakeSocket() { static int s_dummy; return reinterpret_cast<IEngineSocket*>(&s_dummy); }

// Builds a record on the heap. The tests post it and do not delete it; the handling of the command
// has to do that, which g_recordsDeleted checks.
CSocketNotification* Make(int nType, ISocketEvents* pClient, IEngineSocket* pSocket, DWORD dwValue = 0,
                          const char* pszData = nullptr)
{
    CSocketNotification* p = new CCountedNotification(nType, pClient, pSocket);
    p->m_dwValue = dwValue;
    if (pszData != nullptr)
    {
        // The length leaves out the terminating zero, and no zero is copied: "abc" gives 3 bytes.
        p->m_nLength = (int)strlen(pszData);
        p->m_pData = new char[p->m_nLength];
        memcpy(p->m_pData, pszData, p->m_nLength);
    }
    return p;
}

}  // namespace

TEST(SocketDispatch, EachKindCallsItsOperationAndTheRecordIsFreed)
{
    CTestEngine* p = CTestEngine::Create();
    p->Start();
    CFakeClient client(false);
    g_recordsDeleted = 0;
    // The values 0x101 and 0x100 are both non-zero, yet the client must see 1 and 0. The higher
    // bits must not turn a failed connect into a successful one.
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyConnect, &client, FakeSocket(), 0x101), 0, FALSE);
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyConnect, &client, FakeSocket(), 0x100), 0, FALSE);
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyAccept, &client, FakeSocket()), 0, FALSE);
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyClose, &client, FakeSocket()), 0, FALSE);
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyWritable, &client, FakeSocket()), 0, FALSE);
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyData, &client, FakeSocket(), 0, "abc"), 0, FALSE);
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyError, &client, FakeSocket(), 1), 0, FALSE);
    // No operation belongs to kind 9, so no call is expected, but the record must still be freed.
    p->PostCommand(CmdSocketEvent, Make(9, &client, FakeSocket()), 0, FALSE);
    // A command without a record must pass quietly and leave both the calls and the deletion count
    // alone.
    p->PostCommand(CmdSocketEvent, nullptr, 0, FALSE);
    // Waits until the engine has handled this command. The earlier posts stand before it in the
    // queue, so their results can be read now.
    p->PostCommand(400, nullptr, 0, TRUE);

    EXPECT_EQ(client.m_calls, (std::vector<std::string>{ "connect 1", "connect 0", "accept 0", "close 0",
                                                          "writable 0", "data abc 3", "error 1" }));
    for (IEngineSocket* s : client.m_sockets)
        EXPECT_EQ(s, FakeSocket());
    // Seven records led to a call and the one of kind 9 did not, which makes 8. The null post
    // brought no record.
    EXPECT_EQ(g_recordsDeleted.load(), 8);
    EXPECT_EQ(client.m_nRefs.load(), 1) << "every record gave its client reference up";
    p->Stop();
    p->Release();
}

TEST(SocketDispatch, TransferConnectionIsHeldDuringTheCall)
{
    CTestEngine* p = CTestEngine::Create();
    p->Start();
    CFakeClient client(true);
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyClose, &client, FakeSocket()), 0, FALSE);
    p->PostCommand(401, nullptr, 0, TRUE);
    ASSERT_EQ(client.m_calls.size(), 1u);
    // The connection must be asked for exactly once per notification.
    EXPECT_EQ(client.m_nTransferRefs, 1);
    EXPECT_EQ(client.m_refsDuringCall[0], 3) << "creator, record and the held connection";
    EXPECT_EQ(client.m_nRefs.load(), 1);
    p->Stop();
    p->Release();
}

TEST(SocketDispatch, MissingClientOrSocketCallsNothing)
{
    CTestEngine* p = CTestEngine::Create();
    p->Start();
    CFakeClient client(true);
    g_recordsDeleted = 0;
    // The record has data but no client, so it must be freed without touching the client pointer.
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyData, nullptr, FakeSocket(), 0, "x"), 0, FALSE);
    // Here the client is present and only the socket is missing. The record still holds a client
    // reference, which has to be given up although no call is made.
    p->PostCommand(CmdSocketEvent, Make(SocketNotifyClose, &client, nullptr), 0, FALSE);
    p->PostCommand(402, nullptr, 0, TRUE);
    EXPECT_TRUE(client.m_calls.empty());
    EXPECT_EQ(g_recordsDeleted.load(), 2);
    EXPECT_EQ(client.m_nRefs.load(), 1);
    p->Stop();
    p->Release();
}
