// CAutoTurnOffPopup: the drop-down of the tool bar's turn-off button: three check boxes ("Hang Up",
// "Exit Tarnwick", "Shut Down") showing the dwAutoTurnOff setting, which is stored from them when the popup
// closes (on losing activation). At most one exists; it deletes itself when closed. User-interface thread.
#pragma once

#include "uikit/HybridCtrl.h"
#include "uikit/PopupDialog.h"

struct ICheckElement;

class CAutoTurnOffPopup : public CPopupDialog
{
public:
    // Creates and shows the popup at the button (screen rectangle); null when it could not be created.
    static CAutoTurnOffPopup* Open(CWnd* pOwner, const RECT& rcButton);
    // The open popup, or null.
    static CAutoTurnOffPopup* GetInstance();

    CHybridCtrl& GetControl() { return m_ctrl; }
    // The check box of a flag (TurnOffHangUp, TurnOffExit, TurnOffShutDown); null for others.
    ICheckElement* GetCheckBox(DWORD dwFlag) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CAutoTurnOffPopup(CWnd* pOwner);
    ~CAutoTurnOffPopup() override;
    BOOL OnInitDialog() override;
    void OnClose() override;

private:
    CHybridCtrl m_ctrl;
    ICheckElement* m_pHangUp;
    ICheckElement* m_pExit;
    ICheckElement* m_pShutDown;
};
