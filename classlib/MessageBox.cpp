#include <windows.h>

#include "classlib/MessageBox.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

int AfxMessageBox(const char* lpszText, UINT nType, UINT)
{
    HWND hOwner = nullptr;
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->m_hWnd)
        hOwner = ::GetLastActivePopup(pMain->m_hWnd);
    if ((nType & MB_ICONMASK) == 0) {
        UINT buttons = nType & MB_TYPEMASK;
        nType |= (buttons == MB_OK || buttons == MB_OKCANCEL) ? MB_ICONEXCLAMATION
               : (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? MB_ICONQUESTION : 0;
    }
    return ::MessageBoxA(hOwner, lpszText ? lpszText : "", AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}
