#include "engine/BandwidthLimiter.h"

namespace
{
const DWORD kMaxQuota = 0x7FFFFFFF;
const LONGLONG kDebtSeconds = 5;
// What a transfer that starts or resumes after a pause gets at once: the credit of one engine service, so
// that it need not wait for the tick, rather than the credit of the pause.
const LONGLONG kRestartMs = 10;
}

CBandwidthLimiter::CBandwidthLimiter() : m_llCredit(0), m_dwLast(0), m_bStarted(false), m_bWaiting(false)
{
}

int CBandwidthLimiter::GetAllowance(DWORD now, DWORD quota, int openSockets)
{
    if (quota > kMaxQuota)
        quota = kMaxQuota;
    DWORD gap = m_bStarted ? (DWORD)(now - m_dwLast) : 0xFFFFFFFF;
    m_dwLast = now;
    m_bStarted = true;

    // One window of quota, in thousandths of a byte.
    const LONGLONG window = (LONGLONG)quota * WindowMs;
    // A socket waiting for the tick is served again within two windows; a longer gap means that it is gone
    // or the engine was held up, and the time is not made up at once.
    DWORD pause = m_bWaiting ? 2 * WindowMs : WindowMs;
    if (gap > pause)
    {
        // Nothing limited was reading: no head start from the idle time (a debt stays).
        if (m_llCredit > 0)
            m_llCredit = 0;
        m_llCredit += (LONGLONG)quota * kRestartMs;
    }
    else
    {
        // What is earned beyond the ceiling is dropped; credit already there is not cut (the rest of a grant
        // made while a socket waited is read in the same service). Plus the fraction of a byte that a refusal
        // may leave, which matters to tiny quotas.
        LONGLONG ceiling = (m_bWaiting ? 2 * window : window) + 999;
        if (ceiling < m_llCredit)
            ceiling = m_llCredit;
        m_llCredit += (LONGLONG)quota * gap;
        if (m_llCredit > ceiling)
            m_llCredit = ceiling;
    }
    KeepToQuota(quota);
    LONGLONG floor = -(LONGLONG)quota * 1000 * kDebtSeconds;
    if (m_llCredit < floor)
        m_llCredit = floor;

    LONGLONG credit = m_llCredit / 1000;
    if (credit <= 0)
    {
        m_bWaiting = true;
        return None;
    }
    m_bWaiting = false;
    DWORD sockets = openSockets > 0 ? (DWORD)openSockets : 1;
    LONGLONG share = (LONGLONG)(quota / 5) / sockets;
    if (share < 1)
        share = 1;
    LONGLONG allowance = share < credit ? share : credit;
    return allowance > kMaxQuota ? (int)kMaxQuota : (int)allowance;
}

void CBandwidthLimiter::Count(DWORD n, DWORD quota)
{
    KeepToQuota(quota);
    m_llCredit -= (LONGLONG)n * 1000;
}

void CBandwidthLimiter::KeepToQuota(DWORD quota)
{
    // Never more than two windows of the quota now: credit earned under a higher quota is not kept, and does
    // not swallow what is charged under the lower one.
    if (quota > kMaxQuota)
        quota = kMaxQuota;
    LONGLONG most = 2 * (LONGLONG)quota * WindowMs + 999;
    if (m_llCredit > most)
        m_llCredit = most;
}
