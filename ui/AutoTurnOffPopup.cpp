/*
 * Shows the turn-off setting as check boxes and writes it back when the popup closes. Open creates
 * the window, whose initialisation prints the boxes, keeps a reference to each and ticks them from
 * the setting, and then shows it at the button. Losing activation closes the popup, and OnClose
 * gathers the ticked boxes into flags. The global pointer names the popup from its initialisation
 * until it closes.
 */
#include "ui/AutoTurnOffPopup.h"

#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/AutoTurnOffDlg.h"
#include "ui/TrafficModePopup.h"
#include "uikit/HybridElements.h"
#include "uikit/ITextStyle.h"

namespace {
CAutoTurnOffPopup* g_pAutoTurnOffPopup = nullptr;
}

CAutoTurnOffPopup* CAutoTurnOffPopup::GetInstance() { return g_pAutoTurnOffPopup; }

CAutoTurnOffPopup::CAutoTurnOffPopup(CWnd* pOwner)
    : CPopupDialog(IDD_AUTO_TURN_OFF_POPUP, pOwner, TRUE), m_pHangUp(nullptr), m_pExit(nullptr), m_pShutDown(nullptr)
{
}

CAutoTurnOffPopup::~CAutoTurnOffPopup()
{
    if (g_pAutoTurnOffPopup == this)
        g_pAutoTurnOffPopup = nullptr;
    // The references are held until here because OnClose still reads the boxes. They are null when
    // the markup was never printed.
    for (ICheckElement* p : {m_pHangUp, m_pExit, m_pShutDown})
        if (p)
            p->Release();
}

CAutoTurnOffPopup* CAutoTurnOffPopup::Open(CWnd* pOwner, const RECT& rcButton)
{
    CAutoTurnOffPopup* pPopup = new CAutoTurnOffPopup(pOwner);
    if (!pPopup->Create(IDD_AUTO_TURN_OFF_POPUP, pOwner)) {
        // Without a window the popup cannot delete itself on closing, so the object is freed by
        // hand.
        delete pPopup;
        return nullptr;
    }
    RECT rc;
    pPopup->GetWindowRect(&rc);
    ShowToolBarPopup(pPopup, &pPopup->m_ctrl, rcButton, rc.right - rc.left, rc.bottom - rc.top);
    return pPopup;
}

BOOL CAutoTurnOffPopup::OnInitDialog()
{
    BOOL result = CPopupDialog::OnInitDialog();
    g_pAutoTurnOffPopup = this;
    m_ctrl.Create(this, IDC_TRAYPOPUP_CONTROL);
    m_ctrl.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    m_ctrl.SetSingleSelection(true);
    ITextStyle* pBold = nullptr;
    // Each %r stores an object in the variable passed for it, with a reference the caller must
    // release. The bold style is let go at once, the boxes in the destructor.
    PrintMarkup(&m_ctrl, "S(%b%r)C(%L%R){sx(%T%r)x(%T%r)x(%T%r)}", 700, &pBold, 5, 5,
                IDS_TURNOFF_HANG_UP, &m_pHangUp, IDS_TURNOFF_EXIT, &m_pExit, IDS_TURNOFF_SHUT_DOWN, &m_pShutDown);
    if (pBold)
        pBold->Release();
    // A setting of 5 ticks Hang Up (1) and Shut Down (4) and clears Exit (2).
    DWORD flags = GetAutoTurnOff();
    for (DWORD flag : {TurnOffHangUp, TurnOffExit, TurnOffShutDown})
        if (ICheckElement* p = GetCheckBox(flag))
            p->SetCheck((flags & flag) != 0);
    return result;
}

ICheckElement* CAutoTurnOffPopup::GetCheckBox(DWORD dwFlag) const
{
    switch (dwFlag) {
    case TurnOffHangUp: return m_pHangUp;
    case TurnOffExit: return m_pExit;
    case TurnOffShutDown: return m_pShutDown;
    default: return nullptr;
    }
}

void CAutoTurnOffPopup::OnClose()
{
    // The value is built from zero, so the stored setting can hold no bits but these three.
    DWORD flags = 0;
    for (DWORD flag : {TurnOffHangUp, TurnOffExit, TurnOffShutDown})
        if (ICheckElement* p = GetCheckBox(flag))
            if (p->GetCheck())
                flags |= flag;
    SetAutoTurnOff(flags);
    if (g_pAutoTurnOffPopup == this)
        g_pAutoTurnOffPopup = nullptr;
}

LRESULT CAutoTurnOffPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A closing popup loses activation too, and IsClosing keeps that from calling Close a second
    // time. The base class gets the message first, since the object may be gone once Close has
    // returned.
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && !IsClosing()) {
        CPopupDialog::WindowProc(message, wParam, lParam);
        Close();
        return 0;
    }
    return CPopupDialog::WindowProc(message, wParam, lParam);
}
