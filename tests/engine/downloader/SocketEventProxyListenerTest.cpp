// The socket event proxy reports traffic to the downloader's listeners without holding its own lock: a
// listener may call back into the proxy, here from another thread that it waits for.
#include <gtest/gtest.h>

#include <atomic>

#include "DownloaderTestSupport.h"
#include "core/Guid.h"
#include "core/IEngine.h"
#include "engine/ISocketEngine.h"
#include "engine/SocketEventProxy.h"

namespace {

// A socket client that only counts what reaches it.
class CCountingClient final : public ISocketEvents
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        *ppv = nullptr;
        if (!IsSameGuid(riid, IID_IUnknown) && !IsSameGuid(riid, IID_ISocketEvents))
            return E_NOINTERFACE;
        *ppv = static_cast<ISocketEvents*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket*, BOOL) override { return TRUE; }
    BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket*) override { return TRUE; }
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket*) override { return TRUE; }
    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket*) override { return TRUE; }
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket*, const char*, int) override
    {
        ++m_blocks;
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket*, int) override { return TRUE; }

    std::atomic<int> m_blocks{0};
};

// A listener that, on the first traffic report, has another thread detach the proxy and waits for it.
class CDetachingListener : public IDownloadEvents
{
public:
    explicit CDetachingListener(ISocketEventProxy* proxy) : m_pProxy(proxy) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        *ppv = nullptr;
        if (!IsSameGuid(riid, IID_IUnknown) && !IsSameGuid(riid, IID_IDownloadEvents))
            return E_NOINTERFACE;
        *ppv = static_cast<IDownloadEvents*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR) override
    {
        if (event != EventTraffic || m_reports++ > 0)
            return;
        m_traffic = (int)arg1;
        m_hThread = ::CreateThread(nullptr, 0, DetachThread, m_pProxy, 0, nullptr);
        if (m_hThread)
            m_detachedInTime = ::WaitForSingleObject(m_hThread, 20000) == WAIT_OBJECT_0;
    }
    // After the report has returned: the detaching thread has ended (it could not while the proxy kept its
    // lock during the report).
    bool WaitForDetach()
    {
        if (!m_hThread)
            return false;
        bool ended = ::WaitForSingleObject(m_hThread, 20000) == WAIT_OBJECT_0;
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
        return ended;
    }

    std::atomic<int> m_reports{0};
    int m_traffic = 0;
    bool m_detachedInTime = false;
    HANDLE m_hThread = nullptr;

private:
    static DWORD WINAPI DetachThread(void* proxy)
    {
        static_cast<ISocketEventProxy*>(proxy)->Detach();
        return 0;
    }
    ISocketEventProxy* m_pProxy;
};

} // namespace

TEST(SocketEventProxy, TrafficListenerMayDetachTheProxyFromAnotherThread)
{
    std::string folder = ScratchFolder("proxy-listener");
    CTestDownloader downloader(folder + "list.twl");
    ASSERT_TRUE(downloader.IsStarted());
    IEngine* owner = nullptr;
    ASSERT_TRUE(SUCCEEDED(downloader->QueryInterface(IID_IEngine, (void**)&owner)) && owner);

    CCountingClient client;
    CSocketEventProxy* proxy = new CSocketEventProxy(&client, owner);
    proxy->AddRef();
    ISocketEventProxy* control = nullptr;
    ASSERT_TRUE(SUCCEEDED(proxy->QueryInterface(IID_ISocketEventProxy, (void**)&control)));
    ISocketEngine* engine = nullptr;
    ASSERT_TRUE(QuerySocketEngine(&engine));
    WORD port = 0;
    IEngineSocket* socket = nullptr;
    ASSERT_TRUE(engine->CreateListening(proxy->GetEventsFace(), &port, &socket));

    CDetachingListener listener(control);
    ASSERT_TRUE(downloader->Advise(&listener));
    proxy->OnData(socket, "block", 5);
    downloader->Unadvise(&listener);

    ASSERT_TRUE(listener.WaitForDetach());
    EXPECT_EQ(1, listener.m_reports.load());
    EXPECT_EQ(5, listener.m_traffic);
    EXPECT_TRUE(listener.m_detachedInTime);
    // Detached before the block was posted: nothing reaches the client, and later events are dropped too.
    proxy->OnData(socket, "more", 4);
    EXPECT_EQ(0, socket->GetPendingNotificationCount());
    EXPECT_EQ(1, listener.m_reports.load());
    EXPECT_EQ(0, client.m_blocks.load());

    socket->Detach();
    socket->Release();
    engine->Release();
    control->Release();
    proxy->Release();
    owner->Release();
}
