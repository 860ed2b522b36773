// The one way tests wait: ask for the condition every few milliseconds until it holds or the time is up
// (then it is asked once more). The bounds are generous, for a loaded machine: a test that passes returns
// as soon as its condition holds.
#pragma once

#include <windows.h>

const DWORD kTestWaitMs = 15000;

template <class F>
bool WaitUntil(F condition, DWORD timeoutMs = kTestWaitMs, DWORD stepMs = 20)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return condition();
        ::Sleep(stepMs);
    }
}
