#include "engine/BandwidthLimiter.h"

CBandwidthLimiter::CBandwidthLimiter() : m_dwWindowStart(0), m_dwCounted(0), m_bExhausted(0)
{
}

void CBandwidthLimiter::Roll(DWORD now)
{
    if ((DWORD)(now - m_dwWindowStart) >= (DWORD)WindowMs)
    {
        m_dwWindowStart = now;
        m_dwCounted = 0;
        m_bExhausted = 0;
    }
}

int CBandwidthLimiter::GetAllowance(DWORD now, LONG quota, int openSockets)
{
    Roll(now);
    if (m_bExhausted)
        return None;
    LONG windowQuota = quota / 5;
    DWORD sockets = openSockets > 0 ? (DWORD)openSockets : 1;
    DWORD share = (DWORD)windowQuota / sockets;
    if (m_dwCounted >= (DWORD)windowQuota)
    {
        m_bExhausted = 1;
        return None;
    }
    DWORD remaining = (DWORD)windowQuota - m_dwCounted;
    DWORD allowance = share < remaining ? share : remaining;
    return allowance > 0x7FFFFFFF ? 0x7FFFFFFF : (int)allowance;
}

void CBandwidthLimiter::Count(DWORD n, DWORD now)
{
    m_dwCounted += n;
    Roll(now);
}
