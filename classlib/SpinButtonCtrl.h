// CSpinButtonCtrl: an up-down control with 32-bit range and position. The range bounds only what the
// arrows reach, not what is typed into the buddy field. User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "classlib/Wnd.h"

class CSpinButtonCtrl : public CWnd
{
public:
    void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, nLower, nUpper); }
    void GetRange32(int& nLower, int& nUpper) const
    {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
    }
    int SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
    // The position; *pError (when given) is TRUE when the buddy's text is not a position in the range.
    int GetPos32(BOOL* pError = nullptr) const
    {
        return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(pError)));
    }
    HWND SetBuddy(HWND hBuddy) { return reinterpret_cast<HWND>(SendMessage(UDM_SETBUDDY, (WPARAM)hBuddy)); }
    HWND GetBuddy() const { return reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)); }
};

// Sets the 32-bit range of the up-down control nID of a dialog; nothing when there is no such control.
inline void SetSpinRange32(HWND hDlg, int nID, int nLower, int nUpper)
{
    if (HWND hSpin = ::GetDlgItem(hDlg, nID))
        ::SendMessageA(hSpin, UDM_SETRANGE32, nLower, nUpper);
}
