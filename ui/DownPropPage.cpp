/*
 * Stretches one control over the page, keeps it at the page's size and turns its notification
 * messages into a virtual call.
 */
#include "ui/DownPropPage.h"

#include "uikit/HybridDefs.h"
#include "uikit/IHybridItem.h"

BOOL CDownPropPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_ctrl.Create(this, m_nCtrlId, m_dwCtrlExStyle);
    m_ctrl.SetSingleSelection(true);
    if (m_bButtonFace)
        m_ctrl.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    RECT rc;
    GetClientRect(&rc);
    m_ctrl.MoveWindow(0, 0, rc.right, rc.bottom);
    return TRUE;
}

void CDownPropPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has created the control, or with a zero size;
    // skipping both gives OnCtrlSized positive sizes and an existing control.
    if (m_ctrl.m_hWnd && cx > 0 && cy > 0) {
        m_ctrl.MoveWindow(0, 0, cx, cy);
        OnCtrlSized(cx, cy);
    }
}

LRESULT CDownPropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgHybridNotify) {
        OnCtrlNotify(static_cast<int>(wParam), reinterpret_cast<IHybridItem*>(lParam));
        return 0;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
