// The limiter's arithmetic on a clock of its own: no sockets, no timing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/BandwidthLimiter.h"

namespace
{

const DWORD kStart = 0xFFFFE000u;   // the tick count wraps 8 s into the runs

// A socket that always has data: at each service it reads whatever it is allowed until it is refused.
ULONGLONG ReadAllAllowed(CBandwidthLimiter& limiter, DWORD now, DWORD quota, int sockets)
{
    ULONGLONG read = 0;
    for (;;)
    {
        int allowance = limiter.GetAllowance(now, quota, sockets);
        if (allowance == CBandwidthLimiter::None)
            return read;
        EXPECT_GT(allowance, 0);
        limiter.Count((DWORD)allowance, quota);
        read += (ULONGLONG)allowance;
    }
}

// Services at the given gaps (repeated) for a run of at least runMs, from the reader's start: what a greedy
// reader got, and how long the run really was.
ULONGLONG GreedyRun(DWORD quota, int sockets, const std::vector<DWORD>& gaps, DWORD runMs, DWORD& elapsed)
{
    CBandwidthLimiter limiter;
    DWORD now = kStart;
    ULONGLONG read = ReadAllAllowed(limiter, now, quota, sockets);
    for (size_t i = 0; (DWORD)(now - kStart) < runMs; i++)
    {
        now += gaps[i % gaps.size()];
        read += ReadAllAllowed(limiter, now, quota, sockets);
    }
    elapsed = now - kStart;
    return read;
}

} // namespace

TEST(BandwidthLimiter, DeliversTheQuotaWhateverTheTickDoes)
{
    struct Case
    {
        DWORD quota;
        int sockets;
        std::vector<DWORD> gaps;   // ms between services
    };
    const Case cases[] = {
        {102400, 1, {200}},
        {102400, 5, {201, 300}},          // the engine timer ticks after 200 or 300 ms
        {1048576, 1, {300}},
        {1048576, 5, {210, 199, 300, 1}},
        {10485760, 1, {250}},
        {10485760, 5, {201, 300, 300, 201}},
        {1023, 3, {201, 300}},            // a quota that no window or millisecond divides
        {3, 10, {300}},                   // less than a byte per socket and window still moves
    };
    for (const Case& c : cases)
    {
        DWORD elapsed = 0;
        ULONGLONG read = GreedyRun(c.quota, c.sockets, c.gaps, 60000, elapsed);
        ULONGLONG due = (ULONGLONG)c.quota * elapsed / 1000;
        // A reader that starts gets the credit of one service (10 ms) at once, no more.
        EXPECT_GE(read + 1, due) << c.quota << " B/s, " << c.sockets << " sockets";
        EXPECT_LE(read, due + (ULONGLONG)c.quota * 10 / 1000 + 1) << c.quota << " B/s, " << c.sockets << " sockets";
    }
}

TEST(BandwidthLimiter, OneReadTakesAtMostTheSocketsShareOfAWindow)
{
    // 10240 bytes per second, two open sockets: 2048 per window, 1024 per read.
    CBandwidthLimiter limiter;
    EXPECT_EQ(102, limiter.GetAllowance(kStart, 10240, 2));   // 10 ms of credit to start with
    limiter.Count(102, 10240);
    EXPECT_EQ(1024, limiter.GetAllowance(kStart + 200, 10240, 2));
    limiter.Count(1024, 10240);
    EXPECT_EQ(1024, limiter.GetAllowance(kStart + 200, 10240, 2));
    limiter.Count(1000, 10240);
    EXPECT_EQ(24, limiter.GetAllowance(kStart + 200, 10240, 2));
    limiter.Count(24, 10240);
    EXPECT_EQ(CBandwidthLimiter::None, limiter.GetAllowance(kStart + 200, 10240, 2));
    // Credit comes back with the time that passes, not in whole windows.
    EXPECT_EQ(512, limiter.GetAllowance(kStart + 250, 10240, 2));
}

TEST(BandwidthLimiter, ReadsThatAreNotHeldBackArePaidBackFirst)
{
    const DWORD quota = 10000;
    // A first read of three seconds of quota, before any limited read asked.
    CBandwidthLimiter limiter;
    limiter.Count(30000, quota);
    DWORD now = kStart;
    for (; (DWORD)(now - kStart) <= 2900; now += 100)
        EXPECT_EQ(CBandwidthLimiter::None, limiter.GetAllowance(now, quota, 1)) << now - kStart;
    EXPECT_EQ(100, limiter.GetAllowance(kStart + 3000, quota, 1));

    // A debt is kept to five seconds of quota, so one huge unlimited read does not stall the limited ones.
    CBandwidthLimiter huge;
    huge.Count(100000000, quota);
    for (now = kStart; (DWORD)(now - kStart) <= 5000; now += 200)
        EXPECT_EQ(CBandwidthLimiter::None, huge.GetAllowance(now, quota, 1)) << now - kStart;
    EXPECT_EQ(2000, huge.GetAllowance(kStart + 5200, quota, 1));
}

TEST(BandwidthLimiter, UnusedCreditGivesNoBurst)
{
    const DWORD quota = 100000;   // 20000 per window
    // A reader that asked often but took little keeps at most one window of credit.
    CBandwidthLimiter slow;
    DWORD now = kStart;
    for (int i = 0; i < 40; i++, now += 50)
        slow.Count(slow.GetAllowance(now, quota, 1) > 0 ? 10 : 0, quota);
    EXPECT_LE(ReadAllAllowed(slow, now, quota, 1), 20000u);

    // A transfer that starts after a pause gets no head start from the pause.
    CBandwidthLimiter idle;
    EXPECT_EQ(1000u, ReadAllAllowed(idle, kStart + 200, quota, 1));
    EXPECT_EQ(20000u, ReadAllAllowed(idle, kStart + 400, quota, 1));
    EXPECT_EQ(1000u, ReadAllAllowed(idle, kStart + 10000, quota, 1));
    EXPECT_EQ(25000u, ReadAllAllowed(idle, kStart + 10250, quota, 1));

    // A socket held back past a late tick gets what was earned while it waited, up to two windows; a longer
    // gap is a pause.
    CBandwidthLimiter late;
    ReadAllAllowed(late, kStart, quota, 1);
    EXPECT_EQ(35000u, ReadAllAllowed(late, kStart + 350, quota, 1));
    EXPECT_EQ(40000u, ReadAllAllowed(late, kStart + 750, quota, 1));
    EXPECT_EQ(1000u, ReadAllAllowed(late, kStart + 1500, quota, 1));
}

TEST(BandwidthLimiter, ALowerQuotaTakesAtOnce)
{
    // Credit earned in an unlimited mode is not carried into a limited one.
    CBandwidthLimiter limiter;
    limiter.GetAllowance(kStart, 2147483647u, 1);
    limiter.GetAllowance(kStart + 200, 2147483647u, 1);
    EXPECT_LE(ReadAllAllowed(limiter, kStart + 200, 100000, 1), 40000u);
    EXPECT_EQ(20000u, ReadAllAllowed(limiter, kStart + 400, 100000, 1));

    // Nor does it swallow what is charged under the limited one before a limited read asks.
    CBandwidthLimiter charged;
    charged.GetAllowance(kStart, 2147483647u, 1);
    charged.GetAllowance(kStart + 200, 2147483647u, 1);
    charged.Count(300000, 100000);
    EXPECT_EQ(CBandwidthLimiter::None, charged.GetAllowance(kStart + 300, 100000, 1));
}

TEST(BandwidthLimiter, TheStoppedModeGrantsNothing)
{
    CBandwidthLimiter limiter;
    for (DWORD t = 0; t <= 1000; t += 100)
        EXPECT_EQ(CBandwidthLimiter::None, limiter.GetAllowance(kStart + t, 0, 1));
    // An unlimited mode grants a full read whatever the count of sockets.
    EXPECT_GT(limiter.GetAllowance(kStart + 1100, 2147483647u, 60), 409599);
}
