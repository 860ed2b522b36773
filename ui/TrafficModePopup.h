// CTrafficModePopup: the drop-down of the tool bar's traffic-mode button. It lists the four traffic modes
// (picture and name) in a HybridCtrl with the current one selected; choosing a row sets that mode, and a
// release of the left button or losing activation closes it. At most one exists; it deletes itself when
// closed. User-interface thread only.
#pragma once

#include "uikit/HybridCtrl.h"
#include "uikit/PopupDialog.h"

// Where a tool-bar drop-down of that width opens for a button (screen coordinates): at the button's top, to
// its right, or to its left when the button lies beyond half the desktop's width.
POINT ToolBarPopupOrigin(const RECT& rcButton, int nPopupWidth, int nDesktopWidth);
// Moves the popup there with that size, shows it and lays out its control at (1, 1, cx - 2, cy - 2).
void ShowToolBarPopup(CWnd* pPopup, CWnd* pControl, const RECT& rcButton, int cx, int cy);

class CTrafficModePopup : public CPopupDialog
{
public:
    static constexpr int Width = 150;

    // Creates and shows the popup at the button (screen rectangle); null when it could not be created.
    static CTrafficModePopup* Open(CWnd* pOwner, const RECT& rcButton);
    // The open popup, or null.
    static CTrafficModePopup* GetInstance();

    CHybridCtrl& GetControl() { return m_ctrl; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CTrafficModePopup(CWnd* pOwner);
    ~CTrafficModePopup() override;
    BOOL OnInitDialog() override;
    void OnClose() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    CHybridCtrl m_ctrl;
};
