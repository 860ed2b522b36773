// CColorDialog: the system's colour dialog, modal. The chosen colour is read with GetColor after IDOK.
// User-interface thread; DoModal blocks until the user closes the dialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

class CColorDialog
{
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, HWND hParent = nullptr);
    // IDOK when the user chose a colour, IDCANCEL otherwise.
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc;

private:
    COLORREF m_custom[16];
};
