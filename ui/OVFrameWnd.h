// COVFrameWnd: the main frame's base. It owns the menu bar and turns its last top-level item (command
// ID_WEB_ADDRESS, present in every menu bar of the program) into an owner-drawn, right-aligned link that
// shows the product's web address in blue, underlined, with the hand cursor over it; choosing it opens the
// address in the web browser. User-interface thread only.
#pragma once

#include "classlib/FrameWnd.h"
#include "classlib/Menu.h"

class COVFrameWnd : public CFrameWnd
{
public:
    COVFrameWnd();
    ~COVFrameWnd() override;

    // Destroys the current menu bar, loads the menu resource, makes it the window's menu and adds the
    // web-address item again.
    void SetMenuBar(UINT nIDMenu);

protected:
    int OnCreate(LPCREATESTRUCTA lpCreateStruct) override;
    void OnDestroy() override;
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    BOOL OnSetCursor(HWND hWnd, UINT nHitTest, UINT message) override;
    BOOL OnCommandId(UINT nID) override;

    void AddWebAddressItem();

    CMenu m_menuBar;
    RECT m_rcLink;   // screen rectangle of the web-address item as last drawn
};
