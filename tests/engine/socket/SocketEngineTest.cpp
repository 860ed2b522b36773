/*
 * Runs real loopback connections through the socket engine and checks what a recording client gets
 * from them, then tests host lookup and the event proxy by themselves. One environment starts the
 * engine and its owner before the first test and stops them after the last. Events arise on the
 * socket engine's thread, and a CSocketEventProxy passes them to the owner's thread, where the
 * client records them. DrainOwner brings both threads up to date, so that counts are final and
 * objects can be released. Teardown keeps to one order: detach, drain, then release.
 */
#include <gtest/gtest.h>

#include "SocketTestSupport.h"

#include "core/Engine.h"
#include "engine/HostLookup.h"
#include "engine/SocketEventProxy.h"
#include "engine/TransferConnectionSettings.h"

namespace
{

// GoogleTest takes ownership of the registered object and calls SetUp and TearDown once for the
// whole run, so all the tests share one engine and one owner.
class SocketEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { CSocketEngineEnvironment::Start(); }
    void TearDown() override { CSocketEngineEnvironment::Stop(); }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new SocketEnvironment);

// Does nothing on purpose: DrainOwner needs only the wait for its turn in the owner's queue.
void Nothing(void*)
{
}

// A command no engine handles: waiting for it lets an engine's thread go once round its loop.
const int kNoCommand = 0x7FFF;

// Every notification the socket engine has posted so far has been dispatched once this returns: the socket
// engine's thread finishes the service it is in and takes a command, then the owner's thread takes its
// queue in order.
void DrainOwner()
{
    // The socket engine must come first. Drained the other way round, the owner could be finished
    // while the engine's current service was still posting to it.
    dynamic_cast<CEngine*>(CSocketEngineEnvironment::Engine())->PostCommand(kNoCommand, nullptr, 0, TRUE);
    CSocketEngineEnvironment::Owner()->RunOnThread(Nothing, nullptr);
}

// A connection of the tests: a socket whose events reach a recording client through a proxy.
struct CTestConnection
{
    CRecordingClient* client = new CRecordingClient;
    CSocketEventProxy* proxy = nullptr;
    IEngineSocket* socket = nullptr;

    CTestConnection()
    {
        // The reference taken here keeps the proxy alive until the destructor gives it back,
        // whatever the socket does with its own.
        proxy = new CSocketEventProxy(client, CSocketEngineEnvironment::Owner());
        proxy->AddRef();
    }
    bool Connect(const sockaddr_in& address, BOOL limited = FALSE)
    {
        if (!CSocketEngineEnvironment::Engine()->CreateConnected(proxy, address, &socket, limited))
            return false;
        // The socket pointer is already stored at this point, so a socket that is invalid or
        // cannot register is still released by the destructor.
        return socket->IsValid() && socket->RegisterEvent();
    }
    // The proxy is detached first so that nothing new is posted, then the socket is let go. What
    // is already queued is drained while proxy and client still exist; releasing them earlier
    // could leave a queued event with a dead target.
    ~CTestConnection()
    {
        proxy->Detach();
        // Null when CreateConnected failed or Connect was never called.
        if (socket)
        {
            socket->Detach();
            socket->Release();
        }
        DrainOwner();
        proxy->Release();
        client->Release();
    }
    std::string Body()
    {
        // The owner's thread may be appending to m_received, so it is read under the client's
        // lock. Callers must not hold that lock already.
        std::lock_guard<std::mutex> lock(client->m_lock);
        // The blank line ends the HTTP header, and its four characters are skipped. Until it has
        // arrived the body counts as empty.
        size_t at = client->m_received.find("\r\n\r\n");
        return at == std::string::npos ? std::string() : client->m_received.substr(at + 4);
    }
};

std::string HttpGet(const char* path)
{
    // HTTP/1.0 without keep-alive: the server closes after the reply, and that close is what
    // WaitForEnd waits for.
    return std::string("GET ") + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
}

// The start value is fixed, so every run gets the same bytes. They come from bits 16 to 23 because
// the low bits of such a generator repeat after short cycles.
std::string RandomBytes(size_t n)
{
    std::string s(n, '\0');
    unsigned v = 12345;
    for (size_t i = 0; i < n; i++)
    {
        v = v * 1103515245 + 12345;
        s[i] = (char)(v >> 16);
    }
    return s;
}

// Binding to port 0 lets the system choose a port. The socket is closed without ever listening, so
// a connection to that port finds nobody.
int FreePort()
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = LoopbackAddress(0);
    bind(s, (sockaddr*)&a, sizeof(a));
    int length = sizeof(a);
    getsockname(s, (sockaddr*)&a, &length);
    closesocket(s);
    return ntohs(a.sin_port);
}

} // namespace

TEST(SocketEngine, FetchesAFileWithEveryEventOnTheOwnersThread)
{
    const char* root = getenv("TW_HTTP_ROOT_WIN");
    ASSERT_TRUE(root);
    std::string data = RandomBytes(1536 * 1024 + 77);
    CreateDirectoryA((std::string(root) + "\\files").c_str(), nullptr);
    WriteFileBytes(std::string(root) + "\\files\\sock.bin", data);
    // Compared as a difference, so sockets that were open before do not matter.
    int before = GetOpenSocketCount();
    {
        // The inner block ends the connection before the open sockets are counted again.
        CTestConnection c;
        c.client->m_request = HttpGet("/files/sock.bin");
        ASSERT_TRUE(c.Connect(LoopbackAddress(EnvPort("TW_HTTP_PORT"))));
        EXPECT_EQ(before + 1, GetOpenSocketCount());
        ASSERT_TRUE(c.client->WaitForEnd(30000));
        // The end may be seen while events are still queued; after the drain a second connect or
        // close would show in the counts.
        DrainOwner();
        EXPECT_EQ(1, c.client->m_connects);
        EXPECT_EQ(1, c.client->m_closes);
        EXPECT_GE(c.client->m_writables, 1);
        EXPECT_FALSE(c.client->m_wrongThread);
        std::string body = c.Body();
        // The size is checked first and the start of the reply printed, so an HTTP error page can
        // be recognised in the failure message.
        ASSERT_EQ(data.size(), body.size()) << c.client->m_received.substr(0, 300);
        EXPECT_TRUE(body == data);
    }
    EXPECT_EQ(before, GetOpenSocketCount());
}

TEST(SocketEngine, ResetIsReportedAsAnErrorBeforeTheCloseAndACleanCloseIsNot)
{
    struct Case
    {
        // The first path makes the server reset the connection after 100000 of the 200000 bytes;
        // the second lets it finish and close.
        const char* path;
        bool reset;
    } cases[] = {
        {"/data/200000?reset=100000", true},
        {"/data/200000", false},
    };
    for (const Case& test : cases)
    {
        CTestConnection c;
        c.client->m_request = HttpGet(test.path);
        ASSERT_TRUE(c.Connect(LoopbackAddress(EnvPort("TW_FAULT_PORT"))));
        ASSERT_TRUE(c.client->WaitForEnd(30000)) << test.path;
        // What came before the reset is delivered all the same.
        EXPECT_EQ(test.reset ? 100000u : 200000u, c.Body().size()) << test.path;
        // Taken only after the last call of Body(), which locks the same mutex. It is declared
        // after c, so it is released before c's destructor drains the owner, whose thread may need
        // it.
        std::lock_guard<std::mutex> lock(c.client->m_lock);
        EXPECT_EQ(1, c.client->m_closes) << test.path;
        int closeErrors = 0;
        // Only SocketErrorClosed is counted, so another code in the list does not affect the
        // result.
        for (int code : c.client->m_errorCodes)
            closeErrors += code == SocketErrorClosed;
        EXPECT_EQ(test.reset ? 1 : 0, closeErrors) << test.path;
    }
}

TEST(SocketEngine, ConnectToAClosedPortReportsFailure)
{
    CTestConnection c;
    // Connect succeeds although nobody listens: the attempt runs on by itself, and its failure
    // arrives later as an event.
    ASSERT_TRUE(c.Connect(LoopbackAddress(FreePort())));
    ASSERT_TRUE(c.client->WaitForEnd(20000));
    DrainOwner();
    EXPECT_EQ(1, c.client->m_connectFailures);
    EXPECT_EQ(0, c.client->m_connects);
}

TEST(SocketEngine, SocketThatFailedIsNotKeptAndNotCountedOnceReleased)
{
    int before = GetOpenSocketCount();
    CRecordingClient* client = new CRecordingClient;
    // A listening socket without a place for its port cannot be made.
    IEngineSocket* socket = nullptr;
    // The call returns true and hands out an object even though the socket could not be made. The
    // caller has to ask IsValid and still owes a Release.
    ASSERT_TRUE(CSocketEngineEnvironment::Engine()->CreateListening(client, nullptr, &socket));
    ASSERT_TRUE(socket);
    EXPECT_FALSE(socket->IsValid());
    EXPECT_EQ(before + 1, GetOpenSocketCount());
    IEngineSocket* kept = nullptr;
    // GetAt hands out a reference with each socket, given back in the loop; it returns false past
    // the last one.
    for (int i = 0; CSocketEngineEnvironment::Engine()->GetAt(i, &kept); i++)
    {
        EXPECT_NE(socket, kept);
        kept->Release();
    }
    socket->Release();
    EXPECT_EQ(before, GetOpenSocketCount());
    client->Release();
}

TEST(SocketEngine, ListeningSocketBecomesTheDataSocketOfItsPeer)
{
    CRecordingClient* client = new CRecordingClient;
    client->m_acceptOnAccept = true;
    CSocketEventProxy* proxy = new CSocketEventProxy(client, CSocketEngineEnvironment::Owner());
    proxy->AddRef();
    // 0 lets the system pick the port, which CreateListening writes back here.
    WORD port = 0;
    IEngineSocket* socket = nullptr;
    ASSERT_TRUE(CSocketEngineEnvironment::Engine()->CreateListening(proxy, &port, &socket));
    ASSERT_TRUE(socket->IsValid());
    ASSERT_NE(0, port);
    ASSERT_TRUE(socket->RegisterEvent());

    // The leading colons are needed because the local variable named socket hides the Winsock
    // function.
    SOCKET peer = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = LoopbackAddress(port);
    // This connect can succeed while the peer is only waiting in the listen queue, so it does not
    // prove that the client has accepted. Hence the wait below.
    ASSERT_EQ(0, connect(peer, (sockaddr*)&address, sizeof(address)));
    // The data comes after the socket has taken the peer.
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard<std::mutex> lock(client->m_lock);
        return client->m_accepts > 0;
    }, 10000));
    send(peer, "hello", 5, 0);
    // Ends the sending side in order, so the client gets the five bytes first and then the close.
    shutdown(peer, SD_SEND);
    EXPECT_TRUE(client->WaitForEnd(10000));
    closesocket(peer);
    DrainOwner();
    EXPECT_EQ(1, client->m_accepts);
    EXPECT_TRUE(client->m_acceptOk);
    EXPECT_EQ("hello", client->m_received);
    EXPECT_EQ(1, client->m_closes);
    // The same object that listened has carried the data, so it must still be valid after the peer
    // has gone.
    EXPECT_TRUE(socket->IsValid());
    // The address is written with commas, as FTP's PORT command wants it.
    EXPECT_STREQ("127,0,0,1", socket->GetLocalAddressText());

    proxy->Detach();
    socket->Detach();
    socket->Release();
    DrainOwner();
    proxy->Release();
    client->Release();
}

TEST(SocketEngine, SlowOwnerHoldsReadsBackAndLosesNothing)
{
    const size_t size = 3000000;
    CTestConnection c;
    // Each block costs the owner 15 ms, so the engine can read faster than its notifications are
    // taken.
    c.client->m_sleepPerBlockMs = 15;
    c.client->m_request = HttpGet("/data/3000000");
    ASSERT_TRUE(c.Connect(LoopbackAddress(EnvPort("TW_FAULT_PORT"))));
    ASSERT_TRUE(c.client->WaitForEnd(60000));
    DrainOwner();
    std::string body = c.Body();
    ASSERT_EQ(size, body.size());
    EXPECT_TRUE(body == FaultPatternBytes(0, size));
    // The highest number of notifications seen in flight at once. With 9 in flight one more
    // service may run and bring them to 11; the bound leaves one to spare.
    int most = 0;
    for (int n : c.client->m_pendingSeen)
        most = std::max(most, n);
    // Serving stops above 9 records in flight; one service adds at most a data and a writable record.
    EXPECT_LE(most, 12);
}

TEST(SocketEngine, LimitedReadsAfterTheFirstFollowTheAllowance)
{
    // 409600 bytes per second: 81920 per 200 ms window, shared by every open socket. The reply is larger than
    // the first read can take, however much of it has arrived by then; the server either keeps the
    // connection open or closes it, and what is still waiting at the close is held back like the rest.
    const int quota = 409600;
    SetNetSettingsForTest(quota, 0, 0);
    const size_t size = SocketReceiveBufferSize + 200000;
    const std::string data = "/data/" + std::to_string(size);
    struct Case
    {
        std::string request;
        bool closes;
    };
    // With the stall set at the full size the server sends everything and then keeps the
    // connection open; without it the server closes.
    const Case cases[] = {{data + "?stall=" + std::to_string(size), false}, {data, true}};
    for (const Case& test : cases)
    {
        const char* request = test.request.c_str();
        CTestConnection c;
        c.client->m_request = HttpGet(request);
        ASSERT_TRUE(c.Connect(LoopbackAddress(EnvPort("TW_FAULT_PORT")), TRUE));
        // Waits for the bytes rather than for the end, since the stalled connection gives no
        // close.
        EXPECT_TRUE(WaitUntil([&] { return c.Body().size() >= size; }, 60000)) << request << ": " << c.Body().size();
        if (test.closes)
            EXPECT_TRUE(c.client->WaitForEnd(30000)) << request;
        DrainOwner();
        std::string body = c.Body();
        ASSERT_EQ(size, body.size()) << request;
        EXPECT_TRUE(body == FaultPatternBytes(0, size)) << request;
        std::lock_guard<std::mutex> lock(c.client->m_lock);
        // With a single block the loop below would check nothing.
        ASSERT_GE(c.client->m_blockSizes.size(), 2u) << request;
        // Starts at 1 because the first read is not held back. Each later one may take at most a
        // window's share, 409600 / 5 = 81920 bytes.
        for (size_t i = 1; i < c.client->m_blockSizes.size(); i++)
            EXPECT_LE(c.client->m_blockSizes[i], quota / 5) << request << ", block " << i;
    }
    // The settings outlast the test, so they go back to zero for those that follow.
    SetNetSettingsForTest(0, 0, 0);
}

TEST(SocketEngine, RegistrationPastTheWaitLimitIsRefused)
{
    CEngine* engine = dynamic_cast<CEngine*>(CSocketEngineEnvironment::Engine());
    ASSERT_TRUE(engine);
    // A thread can wait for at most MAXIMUM_WAIT_OBJECTS handles, which is 64. If the engine
    // already holds one, 63 sockets can register and the next is refused.
    int free = MAXIMUM_WAIT_OBJECTS - engine->GetWaitHandleCount();
    CRecordingClient* client = new CRecordingClient;
    std::vector<IEngineSocket*> sockets;
    int registered = 0;
    bool refused = false;
    // 70 tries are more than the limit, so a refusal has to come before they run out.
    for (int i = 0; i < 70 && !refused; i++)
    {
        WORD port = 0;
        IEngineSocket* socket = nullptr;
        ASSERT_TRUE(CSocketEngineEnvironment::Engine()->CreateListening(client, &port, &socket));
        // Stored before registering, so the refused socket is released with the others.
        sockets.push_back(socket);
        if (socket->RegisterEvent())
            registered++;
        else
            refused = true;
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(free, registered);
    for (IEngineSocket* socket : sockets)
    {
        socket->Detach();
        socket->Release();
    }
    client->Release();
    // Room again once the sockets are gone.
    EXPECT_TRUE(WaitUntil([&] { return engine->GetWaitHandleCount() == 1; }, 10000)) << engine->GetWaitHandleCount();
}

namespace
{
// Receives one lookup result and keeps it for the test. It lives on the test's stack, so Release
// only counts and never deletes.
class CResolveSink : public IHostResolveSink
{
public:
    // A manual-reset event stays signalled, so a result that comes before the wait is not missed.
    CResolveSink() { m_hDone = CreateEvent(nullptr, TRUE, FALSE, nullptr); }
    ~CResolveSink() { CloseHandle(m_hDone); }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override { return --m_refs; }
    void STDMETHODCALLTYPE OnHostResolved(CHostResolveRequest* request) override
    {
        m_thread = GetCurrentThreadId();
        m_result = request->m_iResult;
        m_address = request->m_address;
        m_host = (const char*)request->m_csHost;
        // Set last: once the test's wait returns, the fields above are complete and can be read
        // without a lock.
        SetEvent(m_hDone);
    }
    HANDLE m_hDone;
    // Starts at 1 for the test itself. It is atomic because references may be taken and given back
    // on different threads.
    std::atomic<long> m_refs{1};
    DWORD m_thread = 0;
    // -1 means no answer yet, which neither success (1) nor failure (0) can be mistaken for.
    int m_result = -1;
    sockaddr_in m_address{};
    std::string m_host;
};
} // namespace

TEST(HostLookup, ResultsArriveOnTheSocketEngineThread)
{
    CEngine* engine = dynamic_cast<CEngine*>(CSocketEngineEnvironment::Engine());
    CResolveSink good, bad;
    sockaddr_in tmpl = LoopbackAddress(8080);
    // A marker address: success has to replace it and keep the port, failure has to leave it as it
    // was.
    tmpl.sin_addr.s_addr = 0x01020304;
    ASSERT_TRUE(ResolveHostAsync(tmpl, "localhost", &good));
    // The .invalid domain is reserved and never resolves.
    ASSERT_TRUE(ResolveHostAsync(tmpl, "no-such-host.invalid", &bad));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(good.m_hDone, 20000));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(bad.m_hDone, 30000));
    EXPECT_EQ(1, good.m_result);
    EXPECT_EQ(inet_addr("127.0.0.1"), good.m_address.sin_addr.s_addr);
    EXPECT_EQ(htons(8080), good.m_address.sin_port);
    EXPECT_EQ(engine->GetEngineThreadId(), good.m_thread);
    EXPECT_EQ("localhost", good.m_host);
    EXPECT_EQ(0, bad.m_result);
    EXPECT_EQ(0x01020304u, bad.m_address.sin_addr.s_addr);
    // The requests give their references back.
    EXPECT_TRUE(WaitUntil([&] { return good.m_refs.load() == 1 && bad.m_refs.load() == 1; }, 10000));
    // Both sinks vanish with this stack frame, so no request may still hold one when the test
    // returns.
    EXPECT_EQ(1, good.m_refs.load());
    EXPECT_EQ(1, bad.m_refs.load());
}

TEST(SocketEventProxy, EmptyBlocksAndEventsAfterDetachPostNothing)
{
    CRecordingClient* client = new CRecordingClient;
    CSocketEventProxy* proxy = new CSocketEventProxy(client, CSocketEngineEnvironment::Owner());
    proxy->AddRef();
    WORD port = 0;
    IEngineSocket* socket = nullptr;
    // The socket is never registered, so the only events are those the test raises itself. It is
    // there to carry the count of pending notifications.
    ASSERT_TRUE(CSocketEngineEnvironment::Engine()->CreateListening(proxy, &port, &socket));

    // A length of 0 and a null pointer are both dropped; only the third call makes a block, hence
    // the single entry in m_blockSizes.
    proxy->OnData(socket, "abc", 0);
    proxy->OnData(socket, nullptr, 3);
    proxy->OnData(socket, "abc", 3);
    proxy->OnWritable(socket);
    DrainOwner();
    EXPECT_EQ("abc", client->m_received);
    EXPECT_EQ(1u, client->m_blockSizes.size());
    EXPECT_EQ(1, client->m_writables);
    // Dispatching gives each notification back, so the count returns to zero after the drain.
    EXPECT_EQ(0, socket->GetPendingNotificationCount());

    proxy->Detach();
    proxy->OnData(socket, "def", 3);
    proxy->OnClose(socket);
    proxy->OnConnect(socket, TRUE);
    // Asked before the drain on purpose: a record posted in spite of Detach would show here, while
    // afterwards it would have been counted down again.
    EXPECT_EQ(0, socket->GetPendingNotificationCount());
    DrainOwner();
    EXPECT_EQ("abc", client->m_received);
    EXPECT_EQ(0, client->m_closes);
    EXPECT_EQ(0, client->m_connects);

    socket->Detach();
    socket->Release();
    proxy->Release();
    client->Release();
}
