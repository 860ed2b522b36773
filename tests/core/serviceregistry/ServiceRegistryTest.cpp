// The service registry: lookups, registration and the ordered shutdown relay over real engine threads
// and page-like components that report from inside Stop.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Guid.h"
#include "core/ServiceIds.h"
#include "core/ServiceRegistry.h"
#include "support/WaitUntil.h"

namespace {

std::mutex g_mutex;
std::vector<std::string> g_log;

void Note(const std::string& s)
{
    std::lock_guard<std::mutex> g(g_mutex);
    g_log.push_back(s);
}

// Waits (bounded) for an entry to appear in the log (engine threads log on their own time).
bool WaitForNote(const std::string& s)
{
    return WaitUntil([&] {
        std::lock_guard<std::mutex> g(g_mutex);
        for (const std::string& e : g_log)
            if (e == s)
                return true;
        return false;
    });
}

std::vector<std::string> TakeLog()
{
    std::lock_guard<std::mutex> g(g_mutex);
    std::vector<std::string> v;
    v.swap(g_log);
    return v;
}

// Logs each report before the relay acts on it.
class CLoggingRegistry : public CServiceRegistry
{
public:
    void STDMETHODCALLTYPE OnServiceStopped(IEngine* pReporter) override
    {
        Note("report");
        CServiceRegistry::OnServiceStopped(pReporter);
    }
};

}  // namespace

// An engine that logs when it is told to stop and when it starts; it looks a service up on its thread
// at once, as the real engines do while the user-interface thread is still registering.
class CRelayEngine : public CEngine
{
    DECLARE_DYNCREATE(CRelayEngine)

public:
    static CRelayEngine* Create(const std::string& name)
    {
        CRelayEngine* p = static_cast<CRelayEngine*>(
            AfxBeginThread(RUNTIME_CLASS(CRelayEngine), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
        p->m_name = name;
        ++s_created;
        return p;
    }
    ~CRelayEngine() override { ++s_destroyed; }

    void STDMETHODCALLTYPE Stop() override
    {
        Note("stop " + m_name);
        CEngine::Stop();
    }

    static std::atomic<int> s_created, s_destroyed;
    std::string m_name;

protected:
    void OnStart() override
    {
        Note("start " + m_name);
        IServiceRegistry* pRegistry = nullptr;
        GetServiceRegistry(&pRegistry);
        for (int i = 0; i < 50; ++i)
        {
            IEngine* pService = nullptr;
            if (pRegistry->GetService(SID_SocketEngine, &pService))
                pService->Release();
        }
    }
    void OnStop() override { ::Sleep(10); }
};

IMPLEMENT_DYNCREATE(CRelayEngine, CEngine)
std::atomic<int> CRelayEngine::s_created{ 0 };
std::atomic<int> CRelayEngine::s_destroyed{ 0 };

namespace {

// A page's component face: stops at once and reports from inside Stop, on the calling thread.
class CPageComponent : public IEngine
{
public:
    explicit CPageComponent(const std::string& name) : m_name(name) {}
    virtual ~CPageComponent() {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_INVALIDARG;
        *ppv = nullptr;
        if (!IsSameGuid(riid, IID_IUnknown) && !IsSameGuid(riid, IID_IEngine))
            return E_NOINTERFACE;
        *ppv = static_cast<IEngine*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return (ULONG)++m_nRefs; }
    STDMETHODIMP_(ULONG) Release() override { return (ULONG)--m_nRefs; }
    BOOL STDMETHODCALLTYPE Start() override { ++m_nStarts; return TRUE; }
    BOOL STDMETHODCALLTYPE PostCommand(int, void*, DWORD, BOOL) override { return TRUE; }
    void STDMETHODCALLTYPE Stop() override
    {
        Note("stop " + m_name);
        m_stopThread = ::GetCurrentThreadId();
        IServiceRegistry* pRegistry = nullptr;
        IServiceStopSink* pSink = nullptr;
        GetServiceRegistry(&pRegistry);
        if (SUCCEEDED(pRegistry->QueryInterface(IID_IServiceStopSink, reinterpret_cast<void**>(&pSink))))
            pSink->OnServiceStopped(this);
    }
    BOOL STDMETHODCALLTYPE AddHandle(HANDLE, DWORD) override { return TRUE; }
    void STDMETHODCALLTYPE RemoveHandle(HANDLE, BOOL) override {}

    std::string m_name;
    std::atomic<int> m_nRefs{ 1 };
    std::atomic<int> m_nStarts{ 0 };
    DWORD m_stopThread = 0;
};

class ServiceRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TakeLog();
        CRelayEngine::s_created = 0;
        CRelayEngine::s_destroyed = 0;
        m_pPrevious = CServiceRegistry::ReplaceInstance(&m_registry);
        m_hWnd = ::CreateWindowExA(0, "STATIC", "registry test", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                   nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override
    {
        // An engine is freed at its thread's end, which may come after the test: the next test counts
        // from nothing only once every engine of this one has gone.
        EXPECT_TRUE(WaitUntil([] { return CRelayEngine::s_destroyed.load() == CRelayEngine::s_created.load(); }))
            << CRelayEngine::s_destroyed.load() << " of " << CRelayEngine::s_created.load() << " engines freed";
        CServiceRegistry::ReplaceInstance(nullptr);
        ::DestroyWindow(m_hWnd);
    }

    // Pumps this thread's messages for up to dwTimeout ms (or until the end message when bUntilEnd);
    // returns the number of end messages seen.
    int Pump(DWORD dwTimeout, bool bUntilEnd)
    {
        int n = 0;
        DWORD dwStart = ::GetTickCount();
        while (::GetTickCount() - dwStart < dwTimeout)
        {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                if (msg.hwnd == m_hWnd && msg.message == MsgServicesStopped)
                {
                    ++n;
                    EXPECT_EQ(msg.wParam, 0u);
                    EXPECT_EQ(msg.lParam, 0);
                }
                else
                {
                    ::DispatchMessageA(&msg);
                }
            }
            if (bUntilEnd && n > 0)
                break;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return n;
    }

    CLoggingRegistry m_registry;
    CServiceRegistry* m_pPrevious = nullptr;
    HWND m_hWnd = nullptr;
};

const GUID* const kNine[] = { &SID_SocketEngine, &SID_FileRelocator, &SID_Downloader, &SID_DialUpEngine,
                              &SID_SchedulerEngine, &SID_FTPEngine, &SID_SearchEngine, &SID_DownloadsPage,
                              &SID_SchedulerPage };
const char* const kNames[] = { "socket", "relocator", "downloader", "dialup", "scheduler", "ftp", "search",
                               "downloads page", "scheduler page" };

}  // namespace

TEST_F(ServiceRegistryTest, FacesAndReferenceCounting)
{
    IServiceRegistry* pRegistry = nullptr;
    ASSERT_TRUE(GetServiceRegistry(&pRegistry));
    EXPECT_EQ(pRegistry, static_cast<IServiceRegistry*>(&m_registry));
    EXPECT_FALSE(GetServiceRegistry(nullptr));
    EXPECT_EQ(pRegistry->QueryInterface(IID_IServiceRegistry, nullptr), E_INVALIDARG);
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(pRegistry->QueryInterface(IID_IEngine, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    IServiceStopSink* pSink = nullptr;
    ASSERT_EQ(pRegistry->QueryInterface(IID_IServiceStopSink, reinterpret_cast<void**>(&pSink)), S_OK);
    EXPECT_EQ(pSink, static_cast<IServiceStopSink*>(&m_registry));
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(pSink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnk)), S_OK);
    EXPECT_EQ(pUnk, static_cast<IUnknown*>(static_cast<IServiceRegistry*>(&m_registry)));
    EXPECT_EQ(pRegistry->AddRef(), 1u);
    EXPECT_EQ(pRegistry->Release(), 1u);
    EXPECT_EQ(pSink->Release(), 1u);
    EXPECT_TRUE(pRegistry->IsRunning());
}

TEST_F(ServiceRegistryTest, LookupsAndRegistration)
{
    CPageComponent a("a"), b("b"), c("c");
    IEngine* pOut = reinterpret_cast<IEngine*>(0x1234);
    EXPECT_FALSE(m_registry.GetService(SID_Downloader, &pOut));
    EXPECT_EQ(pOut, reinterpret_cast<IEngine*>(0x1234)) << "left unchanged";
    EXPECT_FALSE(m_registry.GetService(SID_Downloader, nullptr));

    EXPECT_FALSE(m_registry.RegisterService(SID_Downloader, nullptr));
    ASSERT_TRUE(m_registry.RegisterService(SID_Downloader, &a));
    EXPECT_EQ(a.m_nStarts.load(), 1);
    EXPECT_EQ(a.m_nRefs.load(), 2) << "the table holds one reference";
    EXPECT_FALSE(m_registry.RegisterService(SID_Downloader, &b)) << "a GUID is registered once";
    EXPECT_EQ(b.m_nStarts.load(), 0);
    EXPECT_EQ(b.m_nRefs.load(), 1);
    ASSERT_TRUE(m_registry.RegisterService(SID_FTPEngine, &b));
    ASSERT_TRUE(m_registry.RegisterService(SID_SearchEngine, &c));

    ASSERT_TRUE(m_registry.GetService(SID_FTPEngine, &pOut));
    EXPECT_EQ(pOut, static_cast<IEngine*>(&b));
    EXPECT_EQ(b.m_nRefs.load(), 3);
    pOut->Release();

    EXPECT_TRUE(m_registry.UnregisterService(SID_Downloader));
    EXPECT_EQ(a.m_nRefs.load(), 1);
    EXPECT_FALSE(m_registry.UnregisterService(SID_Downloader));
    EXPECT_FALSE(m_registry.GetService(SID_Downloader, &pOut));
    // The later entries moved down and are still found; the relay stops them last first.
    m_registry.Shutdown(m_hWnd);
    EXPECT_EQ(Pump(kTestWaitMs, true), 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{ "stop c", "report", "stop b", "report" }));
    EXPECT_EQ(b.m_nRefs.load(), 1);
    EXPECT_EQ(c.m_nRefs.load(), 1);
}

TEST_F(ServiceRegistryTest, SecondRegistrationOfAnEngineNeverStartsIt)
{
    CRelayEngine* p1 = CRelayEngine::Create("first");
    CRelayEngine* p2 = CRelayEngine::Create("second");
    ASSERT_TRUE(m_registry.RegisterService(SID_SocketEngine, p1));
    p1->Release();
    EXPECT_FALSE(m_registry.RegisterService(SID_SocketEngine, p2));
    p2->Release();   // never started: released without running anything
    EXPECT_EQ(CRelayEngine::s_destroyed.load(), 1);
    ASSERT_TRUE(WaitForNote("start first"));
    m_registry.Shutdown(m_hWnd);
    EXPECT_EQ(Pump(kTestWaitMs, true), 1);
    std::vector<std::string> log = TakeLog();
    EXPECT_EQ(log, (std::vector<std::string>{ "start first", "stop first", "report" }));
}

TEST_F(ServiceRegistryTest, RelayOverNineServicesInReverseOrder)
{
    std::vector<CPageComponent*> pages;
    for (int i = 0; i < 9; ++i)
    {
        IEngine* pService;
        if (i < 7)
        {
            pService = CRelayEngine::Create(kNames[i]);
        }
        else
        {
            pages.push_back(new CPageComponent(kNames[i]));
            pService = pages.back();
        }
        ASSERT_TRUE(m_registry.RegisterService(*kNine[i], pService));
        pService->Release();   // the table keeps the only reference
    }
    // Every engine has started (and looked a service up) before the close request.
    ASSERT_TRUE(WaitUntil([] {
        int starts = 0;
        std::lock_guard<std::mutex> g(g_mutex);
        for (const std::string& e : g_log)
            starts += e.compare(0, 6, "start ") == 0;
        return starts == 7;
    }));
    TakeLog();

    // A report while nothing is stopping, and a null window, change nothing.
    IServiceStopSink* pSink = nullptr;
    m_registry.QueryInterface(IID_IServiceStopSink, reinterpret_cast<void**>(&pSink));
    pSink->OnServiceStopped(nullptr);
    m_registry.Shutdown(nullptr);
    EXPECT_TRUE(TakeLog() == std::vector<std::string>{ "report" });
    EXPECT_TRUE(m_registry.IsRunning());

    m_registry.Shutdown(m_hWnd);
    // Both pages reported from inside Stop on this thread; the search engine was told next.
    EXPECT_EQ(pages[0]->m_stopThread, ::GetCurrentThreadId());
    EXPECT_EQ(pages[1]->m_stopThread, ::GetCurrentThreadId());
    m_registry.Shutdown(m_hWnd);                         // a second close request
    EXPECT_FALSE(m_registry.UnregisterService(SID_Downloader)) << "the relay keeps its table";
    IEngine* pOut = nullptr;
    ASSERT_TRUE(m_registry.GetService(SID_SocketEngine, &pOut)) << "lookups still answer during the relay";
    pOut->Release();

    EXPECT_EQ(Pump(kTestWaitMs, true), 1);
    EXPECT_FALSE(m_registry.IsRunning());
    EXPECT_EQ(Pump(300, false), 0) << "the end message is posted once";

    std::vector<std::string> expected;
    for (int i = 8; i >= 0; --i)
    {
        expected.push_back(std::string("stop ") + kNames[i]);
        expected.push_back("report");
    }
    EXPECT_EQ(TakeLog(), expected);

    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(m_registry.GetService(*kNine[i], &pOut));
    CPageComponent late("late");
    EXPECT_FALSE(m_registry.RegisterService(SID_Downloader, &late));
    for (CPageComponent* p : pages)
    {
        EXPECT_EQ(p->m_nRefs.load(), 0) << "the table let go of " << p->m_name;
        delete p;
    }
    // Every engine is freed once its thread has ended (the last reporter's at its thread's end).
    WaitUntil([] { return CRelayEngine::s_destroyed.load() >= 7; });
    EXPECT_EQ(CRelayEngine::s_destroyed.load(), 7);
}

TEST_F(ServiceRegistryTest, ShutdownWithNothingRegisteredEndsAtOnce)
{
    m_registry.Shutdown(m_hWnd);
    EXPECT_EQ(Pump(kTestWaitMs, true), 1);
    EXPECT_FALSE(m_registry.IsRunning());
}
