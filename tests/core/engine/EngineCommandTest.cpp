// Commands, the poster-waits flag, wait handles and the end of an engine's life.
#include <gtest/gtest.h>

#include <thread>

#include "TestEngine.h"
#include "classlib/Object.h"

namespace {

// Ends the engine even when a failed ASSERT leaves the test early. A test that releases the engine
// itself must set p to null first.
struct EngineHolder
{
    CTestEngine* p;
    EngineHolder() : p(CTestEngine::Create()) {}
    ~EngineHolder()
    {
        if (p != nullptr)
        {
            // Stop comes before Release because the release may free the object.
            p->Stop();
            p->Release();
        }
    }
};

// A manual-reset event stays signalled until ResetEvent, so a handle hook has to reset it or the
// next pass would serve it again.
HANDLE NewEvent(BOOL bManual = TRUE) { return ::CreateEventA(nullptr, bManual, FALSE, nullptr); }

// An engine pass serves the queued commands first, then the signalled handles: once the second of two
// waited posts has returned, a whole pass that began after this call has been served.
void WaitForWholePass(CTestEngine* p)
{
    p->PostCommand(198, nullptr, 0, TRUE);
    // The first post may be taken by a pass already under way, and its return says nothing about
    // that pass's handles. The second is served in a later pass, after those handles have had
    // their turn.
    p->PostCommand(198, nullptr, 0, TRUE);
}

// A counted payload, as the engines' commands carry them (a download, a lookup's sink).
class CCountedPayload
{
public:
    // The counting is atomic because the poster and the engine thread change it at the same time.
    void AddRef() { ++m_nRefs; }
    // Reaching zero frees nothing: the payload sits on a test's stack and exists to be counted.
    void Release() { --m_nRefs; }
    long Count() const { return m_nRefs.load(); }

private:
    // Starts at 1 for the test's own reference, so a final count of 1 means that every posted
    // reference was given back.
    std::atomic<long> m_nRefs{ 1 };
};

}  // namespace

TEST(EngineCreation, MadeByNameSuspendedUntilStarted)
{
    const CRuntimeClass* pClass = CRuntimeClass::FromName("CEngine");
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)));
    CObject* pObject = CRuntimeClass::CreateObject("CTestEngine");
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CEngine)));
    // Made by class name and given no thread start, this object is deleted directly instead of
    // being released.
    delete pObject;

    EngineHolder e;
    ASSERT_NE(e.p, nullptr);
    // Its thread is still suspended (once), so it has run nothing.
    EXPECT_EQ(::SuspendThread(e.p->m_hThread), 1u);
    ::ResumeThread(e.p->m_hThread);
    EXPECT_EQ(e.p->Count("start"), 0) << "an engine runs nothing before Start";
    EXPECT_TRUE(e.p->Start());
    // FALSE reports that there was nothing to resume. The engine keeps running from the first
    // call.
    EXPECT_FALSE(e.p->Start()) << "a second Start resumes nothing";
    EXPECT_TRUE(e.p->WaitFor("start"));
}

TEST(EngineCreation, QueryInterfaceAnswersItsFaces)
{
    EngineHolder e;
    IEngine* pFace = e.p->GetEngineFace();
    EXPECT_EQ(pFace->QueryInterface(IID_IEngine, nullptr), E_INVALIDARG);
    // A value other than null, so that the check below proves the failed query cleared the
    // pointer.
    void* pv = reinterpret_cast<void*>(1);
    EXPECT_EQ(pFace->QueryInterface(IID_IServiceProvider, &pv), E_NOINTERFACE);
    EXPECT_EQ(pv, nullptr);
    IUnknown* pUnk = nullptr;
    ASSERT_EQ(pFace->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pUnk)), S_OK);
    // The successful query added a reference to the holder's one. Release returns what remains: 2
    // - 1 = 1.
    EXPECT_EQ(pUnk->Release(), 1u);
}

TEST(EngineCommands, WaitingPostReturnsAfterTheHookAndSeesTheFlag)
{
    EngineHolder e;
    std::atomic<int> ran{ 0 };
    e.p->m_onCommand = [&](CTestEngine* p, int nType, void*, DWORD) {
        if (nType == 101)
        {
            ::Sleep(200);
            // Set after the sleep, so a post that returned too early would still read 0.
            ran = 1;
        }
    };
    e.p->Start();
    EXPECT_TRUE(e.p->PostCommand(101, nullptr, 0, TRUE));
    EXPECT_EQ(ran.load(), 1) << "a waiting post returns only after the command ran";
    EXPECT_TRUE(e.p->PostCommand(102, nullptr, 0, FALSE));
    // This waiting post also makes the log complete: 102 was queued ahead of it and has run by the
    // time it returns.
    EXPECT_TRUE(e.p->PostCommand(103, nullptr, 0, TRUE));
    std::vector<std::string> log = e.p->Log();
    // Entry 0 is "start", so the three commands stand at 1 to 3. The size is asserted before they
    // are indexed.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[1], "cmd 101 waits");
    EXPECT_EQ(log[2], "cmd 102 nowait");
    EXPECT_EQ(log[3], "cmd 103 waits");
    EXPECT_FALSE(e.p->m_bSawOtherThread.load()) << "hooks run on the engine thread only";
}

TEST(EngineCommands, PostsFromManyThreadsKeepTheirOrder)
{
    EngineHolder e;
    const int kThreads = 4, kEach = 500;
    // Holds the last number seen from each poster. The hook writes it on the engine thread, and
    // the test reads it after a waiting post.
    std::vector<int> last(kThreads, -1);
    std::atomic<bool> outOfOrder{ false };
    e.p->m_onCommand = [&](CTestEngine*, int nType, void* pObject, DWORD dwParam) {
        if (nType != 150)
            return;
        // The object pointer carries the poster's index as a plain number and is not dereferenced.
        int t = (int)(INT_PTR)pObject;
        // Each poster's numbers must arrive without a gap: after 41 only 42 is right. The order
        // between different posters is left open.
        if ((int)dwParam != last[t] + 1)
            outOfOrder = true;
        last[t] = (int)dwParam;
    };
    e.p->Start();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Every fiftieth post waits, ten of the 500 per thread, so waiting and plain posts are
            // mixed in one queue.
            for (int i = 0; i < kEach; ++i)
                e.p->PostCommand(150, (void*)(INT_PTR)t, (DWORD)i, (i % 50) == 0);
        });
    for (std::thread& th : threads)
        th.join();
    // Queued behind everything the joined threads posted, so its return means that last is final.
    e.p->PostCommand(151, nullptr, 0, TRUE);
    EXPECT_FALSE(outOfOrder.load());
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(last[t], kEach - 1);
}

TEST(EngineCommands, WaitingPostFromTheEngineThreadRunsAtOnce)
{
    EngineHolder e;
    e.p->m_onCommand = [&](CTestEngine* p, int nType, void*, DWORD) {
        if (nType == 120)
        {
            // Queued in the usual way, this post would wait for the very thread that is making it.
            // It runs nested inside 120, so 121 is logged before "after 121".
            p->PostCommand(121, nullptr, 0, TRUE);
            p->Note("after 121");
        }
    };
    e.p->Start();
    ASSERT_TRUE(e.p->PostCommand(120, nullptr, 0, TRUE));
    std::vector<std::string> log = e.p->Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1], "cmd 120 waits");
    EXPECT_EQ(log[2], "cmd 121 waits");
    EXPECT_EQ(log[3], "after 121");
}

TEST(EngineHandles, SameHandleTwiceKeepsTheFirstCookie)
{
    EngineHolder e;
    HANDLE h = NewEvent();
    e.p->m_onHandle = [&](CTestEngine*, DWORD) { ::ResetEvent(h); };
    e.p->Start();
    EXPECT_TRUE(e.p->AddHandle(h, 7));
    // Adding a known handle succeeds but changes nothing: neither a second entry nor cookie 8
    // appears.
    EXPECT_TRUE(e.p->AddHandle(h, 8));
    e.p->RemoveHandle(NewEvent(), TRUE);   // absent: nothing
    e.p->PostCommand(199, nullptr, 0, TRUE);
    // One place belongs to the engine's own wake-up handle, the other to h.
    EXPECT_EQ(e.p->GetWaitHandleCount(), 2);
    ::SetEvent(h);
    EXPECT_TRUE(e.p->WaitFor("handle 7"));
    e.p->RemoveHandle(h, TRUE);
    EXPECT_EQ(e.p->GetWaitHandleCount(), 1);
    ::SetEvent(h);
    // The event is set again, so a removed handle that was still being watched would be served
    // during this pass.
    WaitForWholePass(e.p);
    EXPECT_EQ(e.p->Count("handle 7"), 1);
    EXPECT_EQ(e.p->Count("handle 8"), 0);
    ::CloseHandle(h);
}

TEST(EngineHandles, EverySignalledHandleIsServedInOnePass)
{
    EngineHolder e;
    HANDLE a = NewEvent(), b = NewEvent();
    e.p->m_onHandle = [&](CTestEngine* p, DWORD dwCookie) {
        if (dwCookie == 1)
        {
            ::ResetEvent(a);
            // A post wakes the next pass; b must be served before it, in this pass.
            p->PostCommand(130, nullptr, 0, FALSE);
        }
        else
        {
            ::ResetEvent(b);
        }
    };
    // Both events are set inside a command, before that pass turns to its handles, so it finds the
    // two signalled together.
    e.p->m_onCommand = [&](CTestEngine*, int nType, void*, DWORD) {
        if (nType == 131)
        {
            ::SetEvent(a);
            ::SetEvent(b);
        }
    };
    e.p->Start();
    e.p->AddHandle(a, 1);
    e.p->AddHandle(b, 2);
    e.p->PostCommand(131, nullptr, 0, TRUE);
    ASSERT_TRUE(e.p->WaitFor("cmd 130 nowait"));
    std::vector<std::string> log = e.p->Log();
    // Looks at the last three entries, which leaves out "start" and "cmd 131 waits".
    std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{ "handle 1", "handle 2", "cmd 130 nowait" }));
    ::CloseHandle(a);
    ::CloseHandle(b);
}

TEST(EngineHandles, CommandsComeBeforeSignalledHandles)
{
    EngineHolder e;
    HANDLE a = NewEvent(), gate = NewEvent();
    e.p->m_onHandle = [&](CTestEngine*, DWORD) { ::ResetEvent(a); };
    e.p->m_onCommand = [&](CTestEngine*, int nType, void*, DWORD) {
        // The limit on the wait keeps the engine from hanging should the test leave before it
        // opens the gate.
        if (nType == 140)
            ::WaitForSingleObject(gate, kTestWaitMs);
    };
    e.p->Start();
    e.p->AddHandle(a, 1);
    // Must not wait: the poster itself has to open the gate that this command stands at.
    e.p->PostCommand(140, nullptr, 0, FALSE);
    ASSERT_TRUE(e.p->WaitFor("cmd 140 nowait"));   // the engine is held inside the command
    ::SetEvent(a);
    // When the gate opens, both the event and 141 are ready, and 141 has to come first although
    // the event was signalled earlier.
    e.p->PostCommand(141, nullptr, 0, FALSE);
    ::SetEvent(gate);
    ASSERT_TRUE(e.p->WaitFor("handle 1"));
    std::vector<std::string> log = e.p->Log();
    std::vector<std::string> tail(log.end() - 3, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{ "cmd 140 nowait", "cmd 141 nowait", "handle 1" }));
    ::CloseHandle(a);
    ::CloseHandle(gate);
}

TEST(EngineHandles, HandleRemovedInAHookIsNotServedLaterInThePass)
{
    EngineHolder e;
    HANDLE a = NewEvent(), b = NewEvent(), c = NewEvent();
    // The hook for the first handle removes the second while it is signalled and its turn is still
    // to come.
    e.p->m_onHandle = [&](CTestEngine* p, DWORD dwCookie) {
        if (dwCookie == 1)
        {
            ::ResetEvent(a);
            p->RemoveHandle(b, TRUE);   // at once, on the engine's own thread; b stays signalled
        }
        else if (dwCookie == 3)
        {
            ::ResetEvent(c);
        }
    };
    e.p->m_onCommand = [&](CTestEngine*, int nType, void*, DWORD) {
        if (nType == 160)
        {
            ::SetEvent(a);
            ::SetEvent(b);
            ::SetEvent(c);
        }
    };
    e.p->Start();
    e.p->AddHandle(a, 1);
    e.p->AddHandle(b, 2);
    e.p->AddHandle(c, 3);
    e.p->PostCommand(160, nullptr, 0, TRUE);
    // The third handle comes after the second in the pass, so once it is logged the second has
    // been passed over.
    ASSERT_TRUE(e.p->WaitFor("handle 3"));
    EXPECT_EQ(e.p->Count("handle 1"), 1);
    EXPECT_EQ(e.p->Count("handle 2"), 0);
    // The engine's own handle, a and c.
    EXPECT_EQ(e.p->GetWaitHandleCount(), 3);
    ::CloseHandle(a);
    ::CloseHandle(b);
    ::CloseHandle(c);
}

TEST(EngineHandles, MoreThanTheWaitLimitIsRefused)
{
    EngineHolder e;
    e.p->Start();
    std::vector<HANDLE> handles;
    int accepted = 0;
    // Tries five more than the limit. With one place taken by the engine itself, the last six are
    // refused.
    for (int i = 0; i < MaxEngineWaitHandles + 5; ++i)
    {
        HANDLE h = NewEvent();
        handles.push_back(h);
        if (e.p->AddHandle(h, (DWORD)i + 1))
            ++accepted;
    }
    e.p->PostCommand(170, nullptr, 0, TRUE);
    EXPECT_EQ(accepted, MaxEngineWaitHandles - 1);
    EXPECT_EQ(e.p->GetWaitHandleCount(), MaxEngineWaitHandles);
    // The engine still serves the last accepted handle and its commands.
    ::SetEvent(handles[MaxEngineWaitHandles - 2]);
    // Cookies are the index plus one, so the last accepted handle, at index limit - 2, reports
    // limit - 1.
    EXPECT_TRUE(e.p->WaitFor("handle " + std::to_string(MaxEngineWaitHandles - 1)));
    ::ResetEvent(handles[MaxEngineWaitHandles - 2]);
    EXPECT_TRUE(e.p->PostCommand(171, nullptr, 0, TRUE));
    // The engine waits on these handles, so it is ended before they are closed. Clearing p then
    // keeps the holder from releasing it twice.
    e.p->Stop();
    e.p->Release();
    e.p = nullptr;
    for (HANDLE h : handles)
        ::CloseHandle(h);
}

TEST(EngineStop, QuitRunsOnStopOnceAndCommandsBehindItInTheSameDrain)
{
    std::atomic<bool> destroyed{ false };
    CTestEngine* p = CTestEngine::Create();
    p->m_pDestroyed = &destroyed;
    HANDLE gate = NewEvent();
    p->m_onCommand = [&](CTestEngine*, int nType, void*, DWORD) {
        if (nType == 180)
            ::WaitForSingleObject(gate, kTestWaitMs);
    };
    p->Start();
    // The second reference keeps the object readable after its thread has ended, and lets the test
    // tell the first release from the last.
    p->AddRef();
    p->PostCommand(180, nullptr, 0, FALSE);
    ASSERT_TRUE(p->WaitFor("cmd 180 nowait"));   // the engine is held inside the command
    p->Stop();
    // Posted behind the quit but before the loop has ended, so it is accepted and still runs,
    // after "stop".
    p->PostCommand(181, nullptr, 0, FALSE);
    ::SetEvent(gate);
    ASSERT_EQ(::WaitForSingleObject(p->m_hThread, kTestWaitMs), (DWORD)WAIT_OBJECT_0) << "the thread ends after quit";
    std::vector<std::string> log = p->Log();
    EXPECT_EQ(log, (std::vector<std::string>{ "start", "cmd 180 nowait", "stop", "cmd 181 nowait" }));

    // Once the loop has ended a post is refused and a waiting poster is not held.
    EXPECT_FALSE(p->PostCommand(182, nullptr, 0, TRUE));
    EXPECT_FALSE(p->PostCommand(183, nullptr, 0, FALSE));
    // Stopping an engine that has already ended is allowed and does not run the stop hook again.
    p->Stop();
    EXPECT_EQ(p->Count("stop"), 1);
    p->Release();
    EXPECT_FALSE(destroyed.load());
    p->Release();
    EXPECT_TRUE(destroyed.load());
    ::CloseHandle(gate);
}

TEST(EngineStop, WaitingPostersRacingWithTheQuitAreAllReleased)
{
    // The outcome depends on thread timing, so the race is run several times.
    for (int round = 0; round < 5; ++round)
    {
        CTestEngine* p = CTestEngine::Create();
        p->Start();
        std::atomic<int> returned{ 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&] {
                // The result of each post is ignored, since those after the quit may be refused.
                // What counts is that each call returns.
                for (int i = 0; i < 200; ++i)
                    p->PostCommand(190, nullptr, 0, TRUE);
                ++returned;
            });
        // The quit comes while the posters are at work.
        EXPECT_TRUE(p->WaitFor("cmd 190 waits"));
        p->Stop();
        // The posters still use p, so they are joined before the release. A poster left waiting
        // would block here.
        for (std::thread& th : threads)
            th.join();
        EXPECT_EQ(returned.load(), 6);
        p->Release();
    }
}

TEST(EngineStop, PayloadsOfCommandsThatNeverRunGoToTheEngineToBeFreed)
{
    // An engine that never started: its queued commands are handed over on release, the waiting
    // poster's and the framework's own excepted.
    CCountedPayload payload;
    std::vector<int> discarded;
    CTestEngine* p = CTestEngine::Create();
    // Gets each command that will not run and must drop the reference the command carried, which
    // makes it the counterpart of the command hook.
    p->m_onDiscard = [&](CTestEngine*, int nType, void* pObject, DWORD) {
        discarded.push_back(nType);
        if (nType == 240)
            static_cast<CCountedPayload*>(pObject)->Release();
    };
    for (int i = 0; i < 3; ++i)
    {
        payload.AddRef();
        ASSERT_TRUE(p->PostCommand(240, &payload, 0, FALSE));
    }
    // A command without an object is handed over as well, so the hook has to look at the type
    // before it uses the pointer.
    ASSERT_TRUE(p->PostCommand(241, nullptr, 7, FALSE));
    p->Stop();
    // Three queued references and the test's own one: Stop alone gives nothing back, the release
    // does.
    EXPECT_EQ(payload.Count(), 4);
    p->Release();
    EXPECT_EQ(payload.Count(), 1) << "every queued reference was released";
    // The commands are handed over in the order they were posted.
    EXPECT_EQ(discarded, (std::vector<int>{ 240, 240, 240, 241 }));
}

TEST(EngineStop, PayloadsPostedWhileTheEngineStopsAreNeverLost)
{
    // A poster keeps posting counted payloads while the engine stops: each one is run, handed back for
    // freeing, or refused (and released by the poster), whatever the order of the threads.
    for (int round = 0; round < 5; ++round)
    {
        CCountedPayload payload;
        // Each payload ends in exactly one of the first three counters, while posted counts the
        // accepted ones.
        std::atomic<int> ran{ 0 }, freed{ 0 }, refused{ 0 }, posted{ 0 };
        CTestEngine* p = CTestEngine::Create();
        p->m_onCommand = [&](CTestEngine*, int nType, void* pObject, DWORD) {
            if (nType != 250)
                return;
            ++ran;
            static_cast<CCountedPayload*>(pObject)->Release();
        };
        p->m_onDiscard = [&](CTestEngine*, int nType, void* pObject, DWORD) {
            if (nType != 250)
                return;
            ++freed;
            static_cast<CCountedPayload*>(pObject)->Release();
        };
        p->Start();
        std::thread poster([&] {
            // The bound only makes the loop finite. Normally the first refusal ends it.
            for (int i = 0; i < 200000; ++i)
            {
                // Taken before the post, because the engine may run the command and release the
                // payload before PostCommand returns.
                payload.AddRef();
                if (!p->PostCommand(250, &payload, 0, FALSE))
                {
                    // After a refusal the reference still belongs to the poster, and neither hook
                    // will see it.
                    payload.Release();
                    ++refused;
                    return;
                }
                // Counted after the post has returned, so ran can be ahead of it for a moment. The
                // two are compared once both threads are done.
                ++posted;
            }
        });
        // The quit comes while the poster is at work.
        EXPECT_TRUE(WaitUntil([&] { return posted.load() >= 1000; }, kTestWaitMs, 1));
        p->Stop();
        poster.join();
        ASSERT_EQ(::WaitForSingleObject(p->m_hThread, kTestWaitMs), (DWORD)WAIT_OBJECT_0);
        // The poster returns at its first refusal, so there can be one at most.
        EXPECT_LE(refused.load(), 1);
        // Checked before the release, so what was still queued at the stop must have been handed
        // back by the time the thread ended.
        EXPECT_EQ(ran.load() + freed.load(), posted.load());
        EXPECT_EQ(payload.Count(), 1);
        p->Release();
    }
}

TEST(EngineLifetime, NeverStartedEngineIsReleasedWithoutRunningHooks)
{
    // Counted before the engine exists, so that its suspended thread would show as one too many.
    int before = CountProcessThreads();
    std::atomic<bool> destroyed{ false };
    CTestEngine* p = CTestEngine::Create();
    p->m_pDestroyed = &destroyed;
    // A waiting post would block the test here, as nobody serves the queue.
    p->PostCommand(200, nullptr, 0, FALSE);
    p->Release();
    EXPECT_TRUE(destroyed.load());
    EXPECT_TRUE(WaitForThreadCount(before)) << "no suspended thread is left behind";
}

TEST(EngineLifetime, WaitingPosterOfAnEngineThatNeverRunsIsReleased)
{
    CTestEngine* p = CTestEngine::Create();
    // Starts at -1, which is neither TRUE nor FALSE, so the test can see that the post has not
    // returned yet.
    std::atomic<int> result{ -1 };
    std::thread poster([&] { result = p->PostCommand(230, nullptr, 0, TRUE); });
    // The poster has come into the post. Should the release still come before the command is queued, the
    // post is refused: either way the command never runs and the poster is let go with FALSE.
    ASSERT_TRUE(WaitUntil([&] { return p->m_nWaitingPosts.load() == 1; }));
    EXPECT_EQ(result.load(), -1);
    p->Release();   // never started: the queue is closed and its waiting poster let go
    // Comes back only if the release has let the poster go.
    poster.join();
    EXPECT_EQ(result.load(), FALSE) << "the command never ran";
}

TEST(EngineLifetime, ReleasedFromAnotherThreadWhileItsThreadEnds)
{
    for (int round = 0; round < 10; ++round)
    {
        std::atomic<bool> destroyed{ false }, early{ false };
        CTestEngine* p = CTestEngine::Create();
        p->m_pDestroyed = &destroyed;
        p->m_pDestroyedWhileRunning = &early;
        // Keeps the engine thread busy after the quit, so that the release from the other thread
        // very likely meets it still running.
        p->m_onStop = [](CTestEngine*) { ::Sleep(20); };
        p->Start();
        p->PostCommand(210, nullptr, 0, TRUE);
        p->Stop();
        std::thread other([p] { p->Release(); });
        other.join();
        // The object is gone by the time Release has returned, so the release must have waited for
        // the engine thread to end.
        EXPECT_TRUE(destroyed.load());
        EXPECT_FALSE(early.load()) << "freed while its thread still ran";
    }
}

TEST(EngineLifetime, LastReleaseOfARunningEngineEndsIt)
{
    int before = CountProcessThreads();
    std::atomic<bool> destroyed{ false };
    CTestEngine* p = CTestEngine::Create();
    p->m_pDestroyed = &destroyed;
    p->Start();
    p->PostCommand(220, nullptr, 0, TRUE);
    // Stop was not called, so this release has to end the thread itself before it frees the
    // object.
    p->Release();
    EXPECT_TRUE(destroyed.load());
    EXPECT_TRUE(WaitForThreadCount(before));
}

TEST(EngineLifetime, LastReleaseOnItsOwnThreadIsDeferredToTheThreadsEnd)
{
    std::atomic<bool> destroyed{ false };
    CTestEngine* p = CTestEngine::Create();
    p->m_pDestroyed = &destroyed;
    // The engine's own handle cannot be read once the object is freed, so the test waits on a
    // duplicate.
    HANDLE hThread = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), p->m_hThread, ::GetCurrentProcess(), &hThread, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    p->m_onStop = [&](CTestEngine* self) {
        self->Release();   // the creator's reference, dropped on the engine thread
        // Uses the object after its last reference is gone, which works only because the
        // destruction is put off until the hook has returned.
        self->Note("after release");
    };
    p->Start();
    // The last use of p here: from now on the engine thread may free the object at any moment.
    p->Stop();
    ASSERT_EQ(::WaitForSingleObject(hThread, kTestWaitMs), (DWORD)WAIT_OBJECT_0);
    EXPECT_TRUE(destroyed.load());
    ::CloseHandle(hThread);
}
