// CBandwidthLimiter: the socket engine's limit on what limited sockets read, in 200 ms windows. Each window
// grants a fifth of the current traffic mode's transfer quota (bytes per second), shared by every open socket.
// Socket engine thread only. The clock and the quota are passed in so that the rules can be tested alone.
#pragma once

#include "classlib/Types.h"

class CBandwidthLimiter
{
public:
    enum { WindowMs = 200 };
    static constexpr int None = -1;   // an allowance of "none"

    CBandwidthLimiter();

    // Starts a new window when WindowMs or more have passed since the window start.
    void Roll(DWORD now);
    // Bytes one socket may read now (None when the window is used up): the smaller of quota / 5 / sockets
    // and what is left of the window.
    int GetAllowance(DWORD now, LONG quota, int openSockets);
    // Counts a read of n bytes, then rolls.
    void Count(DWORD n, DWORD now);
    bool IsExhausted() const { return m_bExhausted != 0; }

private:
    DWORD m_dwWindowStart;
    DWORD m_dwCounted;
    BYTE m_bExhausted;
};
