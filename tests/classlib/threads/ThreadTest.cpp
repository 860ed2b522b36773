// Thread objects, runtime classes and the locks.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <stdexcept>

#include "classlib/Object.h"
#include "classlib/Sync.h"
#include "classlib/Thread.h"
#include "support/WaitUntil.h"

namespace {
std::atomic<int> g_initCalls{ 0 }, g_runCalls{ 0 }, g_exitCalls{ 0 }, g_destroyed{ 0 };
std::atomic<bool> g_initResult{ true }, g_throwInRun{ false };
}

class CCountingThread : public CWinThread
{
    DECLARE_DYNCREATE(CCountingThread)

public:
    ~CCountingThread() override { ++g_destroyed; }
    BOOL InitInstance() override { ++g_initCalls; return g_initResult.load(); }
    int Run() override
    {
        ++g_runCalls;
        if (g_throwInRun)
            throw std::runtime_error("escapes the thread body");
        return 42;
    }
    int ExitInstance() override { ++g_exitCalls; return 7; }
};

IMPLEMENT_DYNCREATE(CCountingThread, CWinThread)

namespace {

void ResetCounts(bool bInit, bool bThrow)
{
    g_initCalls = g_runCalls = g_exitCalls = g_destroyed = 0;
    g_initResult = bInit;
    g_throwInRun = bThrow;
}

// Starts a suspended thread object, keeps a handle of its own, resumes it and waits for its end.
DWORD RunToEnd(CWinThread* p)
{
    HANDLE h = nullptr;
    EXPECT_TRUE(::DuplicateHandle(::GetCurrentProcess(), p->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE,
                                  DUPLICATE_SAME_ACCESS));
    p->ResumeThread();
    EXPECT_EQ(::WaitForSingleObject(h, kTestWaitMs), (DWORD)WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeThread(h, &code);
    ::CloseHandle(h);
    return code;
}

}  // namespace

TEST(RuntimeClass, LookupByNameAndDerivation)
{
    const CRuntimeClass* p = CRuntimeClass::FromName("CCountingThread");
    ASSERT_EQ(p, RUNTIME_CLASS(CCountingThread));
    EXPECT_TRUE(p->IsDerivedFrom(RUNTIME_CLASS(CWinThread)));
    EXPECT_TRUE(p->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(RUNTIME_CLASS(CWinThread)->IsDerivedFrom(p));
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CWinThread)->CreateObject(), nullptr) << "not creatable by name";
}

TEST(ThreadObject, RuntimeClassThreadRunsSuspendedUntilResumed)
{
    ResetCounts(true, false);
    CWinThread* p = AfxBeginThread(RUNTIME_CLASS(CCountingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->m_hThread, nullptr);
    EXPECT_NE(p->m_nThreadID, 0u);
    EXPECT_TRUE(p->m_bAutoDelete);
    // Still suspended (once), so it has run nothing.
    EXPECT_EQ(::SuspendThread(p->m_hThread), 1u);
    ::ResumeThread(p->m_hThread);
    EXPECT_EQ(g_initCalls.load(), 0);
    EXPECT_EQ(RunToEnd(p), 42u);
    EXPECT_EQ(g_runCalls.load(), 1);
    EXPECT_EQ(g_exitCalls.load(), 0) << "an overridden Run decides about ExitInstance itself";
    EXPECT_EQ(g_destroyed.load(), 1) << "auto-delete frees the object at the thread's end";
}

TEST(ThreadObject, FailedInitInstanceRunsExitInstanceOnly)
{
    ResetCounts(false, false);
    CWinThread* p = AfxBeginThread(RUNTIME_CLASS(CCountingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(RunToEnd(p), 7u);
    EXPECT_EQ(g_runCalls.load(), 0);
    EXPECT_EQ(g_exitCalls.load(), 1);
    EXPECT_EQ(g_destroyed.load(), 1);
}

TEST(ThreadObject, ExceptionDoesNotLeaveTheThreadEntry)
{
    ResetCounts(true, true);
    CWinThread* p = AfxBeginThread(RUNTIME_CLASS(CCountingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(RunToEnd(p), (DWORD)-1);
    EXPECT_EQ(g_destroyed.load(), 1);
}

TEST(ThreadObject, KeptObjectOutlivesItsThread)
{
    ResetCounts(true, false);
    CWinThread* p = AfxBeginThread(RUNTIME_CLASS(CCountingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(p, nullptr);
    p->m_bAutoDelete = FALSE;
    p->ResumeThread();
    EXPECT_EQ(::WaitForSingleObject(p->m_hThread, kTestWaitMs), (DWORD)WAIT_OBJECT_0) << "its handle stays valid";
    EXPECT_EQ(g_destroyed.load(), 0);
    delete p;
    EXPECT_EQ(g_destroyed.load(), 1);
}

TEST(ThreadObject, WorkerFunctionAndPriority)
{
    static std::atomic<int> s_value{ 0 };
    s_value = 0;
    CWinThread* p = AfxBeginThread([](LPVOID pv) -> UINT { s_value = (int)(INT_PTR)pv; return 5; },
                                   (LPVOID)(INT_PTR)99, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(RunToEnd(p), 5u);
    EXPECT_EQ(s_value.load(), 99);
    EXPECT_EQ(AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr), nullptr);
    EXPECT_EQ(AfxBeginThread(static_cast<const CRuntimeClass*>(nullptr)), nullptr);
    EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CObject)), nullptr) << "not a thread class";
}

TEST(Locks, CriticalSectionIsReentrantAndExcludesOthers)
{
    CCriticalSection cs;
    ASSERT_TRUE(cs.Lock());
    ASSERT_TRUE(cs.Lock());   // the same thread again
    std::atomic<bool> got{ false };
    CWinThread* p = AfxBeginThread([](LPVOID pv) -> UINT {
        auto* args = static_cast<std::pair<CCriticalSection*, std::atomic<bool>*>*>(pv);
        {
            CSingleLock lock(args->first, TRUE);
            *args->second = true;
        }
        delete args;
        return 0;
    }, new std::pair<CCriticalSection*, std::atomic<bool>*>(&cs, &got), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(p, nullptr);
    HANDLE h = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), p->m_hThread, ::GetCurrentProcess(), &h, 0, FALSE, DUPLICATE_SAME_ACCESS);
    p->ResumeThread();
    // The other thread has come to the lock and waits: the lock's count (one less than its entries and
    // waiters) holds it beside this thread's two entries.
    CRITICAL_SECTION* raw = cs;
    EXPECT_TRUE(WaitUntil([&] { return raw->LockCount >= 2; })) << raw->LockCount;
    EXPECT_FALSE(got.load());
    cs.Unlock();
    EXPECT_EQ(raw->RecursionCount, 1) << "still held once";
    EXPECT_EQ(reinterpret_cast<DWORD_PTR>(raw->OwningThread), (DWORD_PTR)::GetCurrentThreadId());
    EXPECT_FALSE(got.load()) << "still held once";
    cs.Unlock();
    EXPECT_EQ(::WaitForSingleObject(h, kTestWaitMs), (DWORD)WAIT_OBJECT_0);
    EXPECT_TRUE(got.load());
    ::CloseHandle(h);
}

TEST(Locks, SingleLockScopesAndEvents)
{
    CEvent manual(FALSE, TRUE);
    EXPECT_FALSE(manual.Lock(0));
    manual.SetEvent();
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0)) << "manual reset stays signalled";
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));

    CEvent automatic(TRUE);
    EXPECT_TRUE(automatic.Lock(0));
    EXPECT_FALSE(automatic.Lock(0)) << "auto reset is consumed by the wait";
    {
        CSingleLock lock(&automatic);
        EXPECT_FALSE(lock.IsLocked());
        automatic.SetEvent();
        EXPECT_TRUE(lock.Lock(0));
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
    }
    CCriticalSection cs;
    {
        CSingleLock lock(&cs, TRUE);
        EXPECT_TRUE(lock.IsLocked());
    }
    // Released by the scope: another thread gets it at once.
    std::atomic<bool> got{ false };
    CWinThread* p = AfxBeginThread([](LPVOID pv) -> UINT {
        auto* args = static_cast<std::pair<CCriticalSection*, std::atomic<bool>*>*>(pv);
        args->first->Lock();
        *args->second = true;
        args->first->Unlock();
        delete args;
        return 0;
    }, new std::pair<CCriticalSection*, std::atomic<bool>*>(&cs, &got));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return got.load(); }));
}
