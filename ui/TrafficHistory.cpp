#include "ui/TrafficHistory.h"

CTrafficHistory::CTrafficHistory() : m_current(0), m_nScale(AutomaticScale), m_nMaximum(1), m_samples(1, 0), m_nSecond(0)
{
}

void CTrafficHistory::Tick(DWORD nTickCount)
{
    // Taken and reset in one step: bytes added meanwhile belong to the next second.
    m_samples.insert(m_samples.begin(), m_current.exchange(0));
    m_nSecond = nTickCount / 1000;
    if (m_samples.size() > MaxSamples)
        m_samples.resize(MaxSamples);
}

void CTrafficHistory::Clear() { m_samples.assign(1, 0); }

DWORD CTrafficHistory::ComputeMaximum(int nWidth)
{
    if (m_nScale != AutomaticScale) {
        m_nMaximum = m_nScale;
        return m_nMaximum;
    }
    int n = SamplesAcross(nWidth);
    if (n > GetCount())
        n = GetCount();
    DWORD largest = 0;
    for (int i = 0; i < n; ++i)
        if (m_samples[static_cast<size_t>(i)] > largest)
            largest = m_samples[static_cast<size_t>(i)];
    m_nMaximum = largest + 1;   // 0xFFFFFFFF bytes in a second cannot be received
    return m_nMaximum;
}

int CTrafficHistory::HeightOf(DWORD nValue, int nHeight, DWORD nMax)
{
    if (nMax == 0 || nHeight <= 0)
        return nValue && nHeight > 0 ? 1 : 0;
    // 64-bit: height x value overflows 32 bits from about 4 MB/s on a 1000-pixel graph.
    unsigned long long h = static_cast<unsigned long long>(nHeight) * nValue / nMax;
    if (h == 0 && nValue != 0)
        h = 1;
    if (h > static_cast<unsigned long long>(nHeight))
        return nHeight + 1;
    return static_cast<int>(h);
}
