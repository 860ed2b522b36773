#include "classlib/ToolTip.h"

#include "classlib/WinApp.h"

namespace {

TOOLINFOA MakeToolInfo(HWND hTool, UINT_PTR nID)
{
    TOOLINFOA ti = {};
    // The size of the original structure: every comctl32 version accepts it.
    ti.cbSize = TTTOOLINFOA_V1_SIZE;
    ti.hwnd = hTool;
    ti.uId = nID;
    ti.hinst = AfxGetInstanceHandle();
    return ti;
}

}  // namespace

BOOL CToolTipCtrl::Create(HWND hOwner, DWORD dwStyle)
{
    if (m_hWnd)
        return FALSE;
    HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hOwner, nullptr,
                                  AfxGetInstanceHandle(), nullptr);
    if (!hWnd)
        return FALSE;
    // Bound without subclassing: the tooltip does all its own handling.
    Attach(hWnd);
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(HWND hTool, UINT_PTR nID, const char* lpszText, const RECT& rc)
{
    if (!m_hWnd)
        return FALSE;
    TOOLINFOA ti = MakeToolInfo(hTool, nID);
    // No subclassing: the tool's owner relays its mouse messages (RelayEvent).
    ti.uFlags = 0;
    ti.rect = rc;
    ti.lpszText = const_cast<char*>(lpszText ? lpszText : "");
    if (HasTool(hTool, nID)) {
        // Already known: only its place and text change.
        SendMessage(TTM_NEWTOOLRECTA, 0, reinterpret_cast<LPARAM>(&ti));
        SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
        return TRUE;
    }
    return SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

void CToolTipCtrl::DelTool(HWND hTool, UINT_PTR nID)
{
    if (!m_hWnd)
        return;
    TOOLINFOA ti = MakeToolInfo(hTool, nID);
    SendMessage(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
}

BOOL CToolTipCtrl::HasTool(HWND hTool, UINT_PTR nID) const
{
    if (!m_hWnd)
        return FALSE;
    TOOLINFOA ti = MakeToolInfo(hTool, nID);
    return SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

CString CToolTipCtrl::GetToolText(HWND hTool, UINT_PTR nID) const
{
    if (!HasTool(hTool, nID))
        return CString();
    // TTM_GETTEXT takes no buffer length; tool texts are short.
    char buffer[1024] = {};
    TOOLINFOA ti = MakeToolInfo(hTool, nID);
    ti.lpszText = buffer;
    SendMessage(TTM_GETTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
    return CString(buffer);
}

void CToolTipCtrl::RelayEvent(const MSG* pMsg)
{
    if (m_hWnd && pMsg)
        SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
}
