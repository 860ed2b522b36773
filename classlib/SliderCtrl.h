// CSliderCtrl: a trackbar control. User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "classlib/Wnd.h"

// Each method becomes one or two trackbar messages, so range and position live in the control and
// nothing is cached here.
class CSliderCtrl : public CWnd
{
public:
    // The minimum is set with redraw off, leaving a requested repaint to the second message, when
    // both ends are in place.
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE)
    {
        SendMessage(TBM_SETRANGEMIN, FALSE, nMin);
        SendMessage(TBM_SETRANGEMAX, bRedraw, nMax);
    }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    void SetPos(int nPos) { SendMessage(TBM_SETPOS, TRUE, nPos); }
    void SetTicFreq(int nFreq) { SendMessage(TBM_SETTICFREQ, nFreq); }
    void SetPageSize(int nSize) { SendMessage(TBM_SETPAGESIZE, 0, nSize); }
};
