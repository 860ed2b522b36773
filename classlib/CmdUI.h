// CCmdUI: the state of one command as shown by one user-interface item (a menu item, a tool-bar button, a
// status-bar pane). The frame makes one per item and passes it along the command route (CmdTarget.h); the
// target that knows the command calls Enable / SetCheck / SetText. User-interface thread only.
#pragma once

#include <windows.h>

#include "classlib/Types.h"

class CCmdTarget;

class CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI() {}

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);   // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
    virtual void SetText(const char* lpszText);

    // Routes the update request to pTarget; TRUE when a target handled it.
    BOOL DoUpdate(CCmdTarget* pTarget);

    UINT m_nID;
    UINT m_nIndex;          // position of the item in its menu or bar
    HMENU m_hMenu;          // menu of a menu item, else null
    HWND m_hOther;          // bar window of a button or pane, else null
};

// A tool-bar button (TB_ENABLEBUTTON / TB_CHECKBUTTON on m_hOther by command id).
class CToolCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(const char*) override {}
};

// Records the state a target gives, for code that asks whether a command is enabled now.
class CProbeCmdUI : public CCmdUI
{
public:
    explicit CProbeCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn = TRUE) override { m_bEnabled = bOn; }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    void SetText(const char*) override {}

    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
};
