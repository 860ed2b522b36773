// CTrafficHistory: the bytes per second received over the last fifty minutes, newest first, and the
// bytes of the running second. The engine side adds bytes from its own thread; the user-interface thread
// closes a sample every second. Platform-free apart from the interlocked counter.
#pragma once

#include <atomic>
#include <vector>

#include "classlib/Types.h"

class CTrafficHistory
{
public:
    enum : DWORD { AutomaticScale = 0xFFFFFFFF };
    enum { MaxSamples = 2999 };

    CTrafficHistory();

    // Any thread: bytes received in the running second.
    void AddBytes(DWORD nBytes) { m_current.fetch_add(nBytes); }
    DWORD GetCurrent() const { return m_current.load(); }

    // Closes the running second as the newest sample; nTickCount (milliseconds) gives the grid's phase.
    void Tick(DWORD nTickCount);
    // Back to the single sample 0.
    void Clear();

    DWORD GetLatestSample() const { return m_samples.empty() ? 0 : m_samples.front(); }
    int GetCount() const { return static_cast<int>(m_samples.size()); }
    DWORD GetSample(int i) const { return m_samples[static_cast<size_t>(i)]; }
    DWORD GetSecond() const { return m_nSecond; }

    DWORD GetScale() const { return m_nScale; }
    void SetScale(DWORD nScale) { m_nScale = nScale; }

    // Samples that fit across a graph nWidth pixels wide.
    static int SamplesAcross(int nWidth) { return nWidth > 20 ? (nWidth - 20) / 2 : 0; }
    // The value at the top of a graph nWidth wide: the scale, or with automatic scaling the largest sample
    // shown plus 1. It is kept as the effective maximum.
    DWORD ComputeMaximum(int nWidth);
    DWORD GetEffectiveMaximum() const { return m_nMaximum; }
    // Pixel height of the value in a graph nHeight high with maximum nMax: at least 1 for a value above 0,
    // nHeight + 1 for a value above the maximum.
    static int HeightOf(DWORD nValue, int nHeight, DWORD nMax);

private:
    std::atomic<DWORD> m_current;
    DWORD m_nScale;
    DWORD m_nMaximum;
    std::vector<DWORD> m_samples;
    DWORD m_nSecond;
};
