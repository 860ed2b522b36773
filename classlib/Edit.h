// CEdit: an edit control of the system's edit class. User-interface thread only.
#pragma once

#include "classlib/Wnd.h"

class CEdit : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", dwStyle, rect, pParentWnd, nID);
    }
    // Margins in pixels: the low word of the result is the left one, the high word the right one.
    DWORD GetMargins() const { return static_cast<DWORD>(SendMessage(EM_GETMARGINS)); }
    void SetMargins(UINT nLeft, UINT nRight)
    {
        SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
    }
};
