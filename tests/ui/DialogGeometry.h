// Measuring a dialog's layout in the tests: its client height and where a control ends, in client
// coordinates (the dialogs that fold their advanced part end at one separator or the other).
#pragma once

#include <windows.h>

namespace tw_test {

inline int ClientHeight(HWND hWnd)
{
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    return rc.bottom;
}

inline int BottomOf(HWND hDlg, int id)
{
    RECT rc = {};
    ::GetWindowRect(::GetDlgItem(hDlg, id), &rc);
    ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc.bottom;
}

}  // namespace tw_test
