// CEditMenuHost: the invisible child dialog (template 1025) that receives the commands of an edit
// element's context menu (menu 2016) and calls the edit's DoCommand. It exists only while the menu shows;
// then the private message 0x8012 destroys it and it deletes itself. UI thread only.
#pragma once

#include "classlib/Dialog.h"

class CHybridCtrl;
class CEditElement;

class CEditMenuHost : public CDialog
{
public:
    static const UINT MsgDestroyHost = 0x8012;

    // Shows the context menu of the edit at the cursor and runs the chosen command.
    static void ShowMenu(CHybridCtrl* pCtrl, CEditElement* pEdit);
    // The edit whose menu is shown now, or null (one process-wide pointer).
    static CEditElement* GetMenuEdit();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CEditMenuHost(CEditElement* pEdit);
    ~CEditMenuHost() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    CEditElement* m_pEdit;
};
