// CMainPage: the base of the main sheet's pages. A page names the menu bar the main frame shows while it
// is active, and the tool tips of its controls and tool bars are the frame's: the second line of the
// command's string. User-interface thread only.
#pragma once

#include "classlib/PropertyPage.h"

class CMainPage : public CPropertyPage
{
public:
    explicit CMainPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

    // The menu resource of the frame while this page is active; 0 for none.
    virtual UINT GetMenuID() { return 0; }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
