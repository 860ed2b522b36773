/*
 * Carries a command's state from the target that knows it to the item that shows it. DoUpdate
 * sends the object along OnCmdMsg, and the target's OnUpdateCommand calls back into Enable,
 * SetCheck or SetText, which act on the menu when m_hMenu is set and otherwise on m_hOther.
 */
#include <windows.h>
#include <commctrl.h>

#include "classlib/CmdUI.h"
#include "classlib/CmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI)
{
    // Any code other than the update code executes the command.
    if (nCode == CN_UPDATE_COMMAND_UI)
        return pCmdUI != nullptr && OnUpdateCommand(pCmdUI);
    return OnCommandId(nID);
}

CCmdUI::CCmdUI() : m_nID(0), m_nIndex(0), m_hMenu(nullptr), m_hOther(nullptr) {}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_hMenu)
        ::EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    else if (m_hOther)
        ::EnableWindow(m_hOther, bOn);
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_hMenu)
        ::CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(const char* lpszText)
{
    if (m_hMenu) {
        UINT state = ::GetMenuState(m_hMenu, m_nIndex, MF_BYPOSITION);
        // These type flags would conflict with MF_STRING; the enabled and checked bits are kept,
        // since ModifyMenuA replaces the whole state.
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | MF_HILITE);
        ::ModifyMenuA(m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_hOther) {
        ::SetWindowTextA(m_hOther, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget)
{
    if (!pTarget || m_nID == 0)
        return FALSE;
    return pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
}

void CToolCmdUI::Enable(BOOL bOn)
{
    LRESULT state = ::SendMessageA(m_hOther, TB_GETSTATE, m_nID, 0);
    // The bar has no button with this command id.
    if (state == -1)
        return;
    // Sent only on a change, because updates repeat at each idle and would otherwise keep
    // redrawing the button.
    if (((state & TBSTATE_ENABLED) != 0) != (bOn != FALSE))
        ::SendMessageA(m_hOther, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
}

void CToolCmdUI::SetCheck(int nCheck)
{
    LRESULT state = ::SendMessageA(m_hOther, TB_GETSTATE, m_nID, 0);
    if (state == -1)
        return;
    if (((state & TBSTATE_CHECKED) != 0) != (nCheck != 0))
        ::SendMessageA(m_hOther, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck ? TRUE : FALSE, 0));
}
