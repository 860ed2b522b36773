/*
 * Keeps one CHOOSECOLORA that the system dialog both reads and updates in place.
 */
#include "classlib/ColorDialog.h"

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, HWND hParent)
{
    for (COLORREF& c : m_custom)
        c = RGB(255, 255, 255);
    ZeroMemory(&m_cc, sizeof(m_cc));
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.hwndOwner = hParent;
    m_cc.rgbResult = clrInit;
    m_cc.lpCustColors = m_custom;
    // CC_RGBINIT makes the dialog start at rgbResult, here clrInit.
    m_cc.Flags = dwFlags | CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
