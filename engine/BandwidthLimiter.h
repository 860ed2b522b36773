// CBandwidthLimiter: the socket engine's limit on what limited sockets read. The transfer quota of the current
// traffic mode (bytes per second) is earned as credit for the time that really passes, to the millisecond,
// with no fraction of a byte dropped; every read the socket engine charges is paid from it. So the long-run
// rate is the quota whatever the engine's tick does.
//   - A read may take a fifth of the quota (one 200 ms window) shared by the open sockets, and no more than the
//     credit. Without credit the answer is "none" and the socket waits for the engine's next tick.
//   - Reads that were not held back (a first read, what a connection read before it turned limited) may
//     overdraw the credit; the debt is paid back before anything more is granted, up to five seconds of quota
//     (well inside a transfer time-out, so that a debt never idles a connection into it).
//   - Unused credit is kept up to one window, so the reads never run more than 200 ms of quota ahead of the
//     line. While a socket waits for the tick, up to two windows: the tick comes 200 to 300 ms apart, and what
//     was earned while waiting for it is owed, not a burst.
//   - After more than a window without any request for an allowance (nothing limited was reading), or more
//     than two while a socket waited, unused credit is dropped: a transfer that starts or resumes is given the
//     credit of one service (10 ms), not a head start of the pause.
// Socket engine thread only. The clock and the quota are passed in so that the rules can be tested alone.
#pragma once

#include "classlib/Types.h"

class CBandwidthLimiter
{
public:
    enum { WindowMs = 200 };
    static constexpr int None = -1;   // an allowance of "none"

    CBandwidthLimiter();

    // Bytes one limited socket may read now, or None: earns the credit of the time since the last request,
    // then the smaller of quota / 5 / sockets (at least 1) and the whole bytes of credit.
    int GetAllowance(DWORD now, DWORD quota, int openSockets);
    // Pays for a read of n bytes, whichever socket made it, under the current quota.
    void Count(DWORD n, DWORD quota);

private:
    void KeepToQuota(DWORD quota);

    LONGLONG m_llCredit;   // in thousandths of a byte: quota (bytes/s) x milliseconds, minus 1000 per byte read
    DWORD m_dwLast;        // tick of the last request for an allowance
    bool m_bStarted;       // m_dwLast is set
    bool m_bWaiting;       // the last request was refused: a socket waits for the tick
};
