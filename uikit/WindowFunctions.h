// Small window functions of the toolkit. User-interface thread only.
#pragma once

#include <windows.h>

// Enables or disables each listed control of the dialog that exists.
void EnableDlgItems(HWND hDlg, const UINT* pIDs, int nCount, BOOL bEnable);

// Gives the control a bold copy of its font. The bold fonts are kept for the life of the program, one per
// font they were made from, so calling this again (for the same control or another) makes no new font.
void SetDlgItemBold(HWND hDlg, int nID);
// The bold copy of a font that SetDlgItemBold uses (kept for the life of the program, never to be deleted by
// the caller); the font itself when it is bold already or cannot be read.
HFONT GetBoldFont(HFONT hFont);

// Alpha 255 makes the window plain; anything else makes it layered with that opacity. 0 when the system
// has no layered windows.
BOOL SetWindowTransparency(HWND hWnd, BYTE nAlpha);
bool IsWindowTransparencySupported();

// The system focus frame in black and white (drawn by inversion: drawing it twice removes it). Leaves the
// DC's text colour black and its background white.
void DrawFocusRectangle(HDC hDC, const RECT& rc);
