// CToolTipCtrl: a common-controls tooltip window owned by another window, with tools identified by the
// owner's window and an id. The object destroys its window with it. User-interface thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "classlib/Wnd.h"

class CToolTipCtrl : public CWnd
{
public:
    // A top-most tooltip window owned by hOwner; FALSE when it cannot be made.
    BOOL Create(HWND hOwner, DWORD dwStyle = TTS_ALWAYSTIP);
    // Registers (or re-registers) tool nID of hTool over rc (in hTool's client coordinates).
    BOOL AddTool(HWND hTool, UINT_PTR nID, const char* lpszText, const RECT& rc);
    void DelTool(HWND hTool, UINT_PTR nID);
    BOOL HasTool(HWND hTool, UINT_PTR nID) const;
    // The text of a registered tool; empty when there is none.
    CString GetToolText(HWND hTool, UINT_PTR nID) const;
    void Activate(BOOL bActivate) { if (m_hWnd) SendMessage(TTM_ACTIVATE, bActivate); }
    // Hands a mouse message of a tool window to the tooltip so it can show or hide itself.
    void RelayEvent(const MSG* pMsg);
    // What a tool window's PreTranslateMessage does: keeps the tooltip active and relays the message.
    void ActivateAndRelay(const MSG* pMsg)
    {
        Activate(TRUE);
        RelayEvent(pMsg);
    }
};
