// Engine timers: ticks on the engine thread, a tick queued before a kill, no timer after quit.
#include <gtest/gtest.h>

#include "TestEngine.h"

TEST(EngineTimers, TicksOnTheEngineThreadNoFasterThanTheInterval)
{
    int before = CountProcessThreads();
    CTestEngine* p = CTestEngine::Create();
    std::vector<DWORD> ticks;
    CEngineTimer* pTimer = nullptr;
    std::atomic<bool> wrongRecord{ false };
    p->m_onStart = [&](CTestEngine* self) { pTimer = self->MakeTimer(300); };
    std::atomic<int> count{ 0 };
    p->m_onTimer = [&](CTestEngine*, CEngineTimer* t) {
        if (t != pTimer)
            wrongRecord = true;
        ticks.push_back(::GetTickCount());
        ++count;
    };
    std::vector<DWORD> seen;
    p->m_onCommand = [&](CTestEngine*, int nType, void*, DWORD) {
        if (nType == 300)
            seen = ticks;   // copied on the engine thread, where the ticks are written
    };
    DWORD dwStart = ::GetTickCount();
    p->Start();
    EXPECT_TRUE(WaitUntil([&] { return count.load() >= 3; }));
    p->PostCommand(300, nullptr, 0, TRUE);
    p->Stop();
    p->Release();
    EXPECT_FALSE(wrongRecord.load());
    ASSERT_GE(seen.size(), 3u);
    EXPECT_GE(seen[0] - dwStart, 290u) << "the first tick comes after one interval";
    // Ticks that a busy engine thread takes up late may run back to back, but N ticks never come
    // before N intervals have passed.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i] - dwStart, 290u * (i + 1)) << "tick " << i;
    EXPECT_TRUE(WaitForThreadCount(before)) << "the timer thread ends with the engine";
}

TEST(EngineTimers, TickQueuedBeforeTheKillIsStillDelivered)
{
    CTestEngine* p = CTestEngine::Create();
    CEngineTimer* pTimer = nullptr;
    std::atomic<int> ticks{ 0 };
    std::atomic<bool> badRecord{ false }, queuedBehind{ false };
    p->m_onCommand = [&](CTestEngine* self, int nType, void*, DWORD) {
        if (nType == 310)
            pTimer = self->MakeTimer(1);
        else if (nType == 311)
        {
            // The engine stays here until a tick has been queued behind this command; the kill comes
            // behind it.
            queuedBehind = WaitUntil([&] { return self->m_nTicksQueued.load() > ticks.load(); });
            self->Kill(pTimer);
        }
    };
    p->m_onTimer = [&](CTestEngine*, CEngineTimer* t) {
        if (t != pTimer || t->m_dwInterval != 1 || t->m_pOwner != p)
            badRecord = true;
        ++ticks;
    };
    p->Start();
    p->PostCommand(199, nullptr, 0, TRUE);
    int threadsBefore = CountProcessThreads();
    p->PostCommand(310, nullptr, 0, TRUE);
    p->PostCommand(311, nullptr, 0, FALSE);
    // 312 returns after 311, so the kill has been queued; 313, posted after that, returns once the kill
    // and the ticks queued before it have been handled.
    p->PostCommand(312, nullptr, 0, TRUE);
    p->PostCommand(313, nullptr, 0, TRUE);
    int afterKill = ticks.load();
    EXPECT_TRUE(queuedBehind.load());
    EXPECT_GE(afterKill, 1) << "ticks queued while the engine was busy are delivered";
    EXPECT_FALSE(badRecord.load());
    // Once the timer's thread has ended no tick can come any more.
    EXPECT_TRUE(WaitForThreadCount(threadsBefore)) << "the timer thread ends with the kill";
    p->PostCommand(314, nullptr, 0, TRUE);
    EXPECT_EQ(ticks.load(), afterKill) << "no tick after the kill";
    p->Stop();
    p->Release();
}

TEST(EngineTimers, NoTimerStartsAfterTheQuit)
{
    int before = CountProcessThreads();
    std::atomic<bool> destroyed{ false };
    CTestEngine* p = CTestEngine::Create();
    p->m_pDestroyed = &destroyed;
    p->m_onStop = [&](CTestEngine* self) { self->MakeTimer(1); };
    p->Start();
    p->PostCommand(320, nullptr, 0, TRUE);
    p->AddRef();
    p->Stop();
    ASSERT_EQ(::WaitForSingleObject(p->m_hThread, kTestWaitMs), (DWORD)WAIT_OBJECT_0);
    EXPECT_TRUE(WaitForThreadCount(before)) << "a timer thread was started after the quit";
    EXPECT_EQ(p->Count("tick"), 0);
    // Once the loop has ended no timer can be made at all.
    EXPECT_EQ(p->MakeTimer(10), nullptr);
    p->Release();
    p->Release();
    EXPECT_TRUE(destroyed.load());
}

TEST(EngineTimers, KillingAnUnknownOrStoppedTimerDoesNothing)
{
    CTestEngine* p = CTestEngine::Create();
    CEngineTimer* pTimer = nullptr;
    p->m_onStart = [&](CTestEngine* self) { pTimer = self->MakeTimer(50); };
    p->m_onCommand = [&](CTestEngine* self, int nType, void*, DWORD) {
        if (nType == 330)
        {
            self->Kill(pTimer);
            self->Kill(pTimer);
            self->Kill(nullptr);
        }
    };
    p->Start();
    EXPECT_TRUE(p->WaitFor("tick"));
    p->PostCommand(330, nullptr, 0, TRUE);
    p->PostCommand(331, nullptr, 0, TRUE);
    EXPECT_GE(p->Count("tick"), 1);
    p->Stop();
    p->Release();
}
