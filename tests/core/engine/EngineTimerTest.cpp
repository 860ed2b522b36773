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
    while (count.load() < 3 && ::GetTickCount() - dwStart < 10000)
        ::Sleep(20);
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
    std::atomic<bool> badRecord{ false };
    p->m_onCommand = [&](CTestEngine* self, int nType, void*, DWORD) {
        if (nType == 310)
            pTimer = self->MakeTimer(1);
        else if (nType == 311)
        {
            // Ticks pile up in the queue while the engine is busy here; the kill comes behind them.
            ::Sleep(450);
            self->Kill(pTimer);
        }
    };
    p->m_onTimer = [&](CTestEngine*, CEngineTimer* t) {
        if (t != pTimer || t->m_dwInterval != 1 || t->m_pOwner != p)
            badRecord = true;
        ++ticks;
    };
    p->Start();
    p->PostCommand(310, nullptr, 0, TRUE);
    ::Sleep(50);
    p->PostCommand(311, nullptr, 0, FALSE);
    // The next waiting post returns after the drain that ran 311 and the ticks queued before the kill.
    p->PostCommand(312, nullptr, 0, TRUE);
    ::Sleep(150);
    p->PostCommand(313, nullptr, 0, TRUE);
    int afterKill = ticks.load();
    EXPECT_GE(afterKill, 1) << "ticks queued while the engine was busy are delivered";
    EXPECT_FALSE(badRecord.load());
    ::Sleep(400);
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
    ASSERT_EQ(::WaitForSingleObject(p->m_hThread, 5000), (DWORD)WAIT_OBJECT_0);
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
    DWORD dwStart = ::GetTickCount();
    while (p->Count("tick") < 1 && ::GetTickCount() - dwStart < 10000)
        ::Sleep(20);
    p->PostCommand(330, nullptr, 0, TRUE);
    p->PostCommand(331, nullptr, 0, TRUE);
    EXPECT_GE(p->Count("tick"), 1);
    p->Stop();
    p->Release();
}
