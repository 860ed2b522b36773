/*
 * Shows the strings of a combo element as a popup list and hands the chosen row back. OnInitDialog
 * fills the list from the combo, and Enter or a mouse release posts MsgCommit, which leads to
 * Commit. Every way out handled here ends in the combo's ShowDropDown(false, ...), which deletes
 * this popup, so no member may be used after that call.
 */
#include "uikit/ComboDropDown.h"

#include "uikit/ComboElement.h"
#include "uikit/IHybridItem.h"

namespace
{
// Posted to the popup: commit outside the list's own handlers (the commit destroys the list).
const UINT MsgCommit = WM_APP + 0x61;
}

CComboDropDown::CComboDropDown(CComboElement* pCombo, CWnd* pOwner)
    : CPopupDialog(TemplateId, pOwner, TRUE), m_pCombo(pCombo), m_pFirstRow(nullptr)
{
    m_pCombo->AddRef();
}

// The combo is told before the Release, which may be the last one and delete it.
CComboDropDown::~CComboDropDown()
{
    if (m_pFirstRow)
        m_pFirstRow->Release();
    m_pCombo->OnDropDownGone(this);
    m_pCombo->Release();
}

BOOL CComboDropDown::OnInitDialog()
{
    BOOL result = CPopupDialog::OnInitDialog();
    m_list.Create(this, ListId);
    m_list.SetSingleSelection(true);
    m_list.SetHoverSelection(true);
    IHybridItem* pSelected = nullptr;
    for (int i = 0; i < m_pCombo->GetCount(); i++) {
        IHybridItem* pRow = nullptr;
        // The row's id is its index in the combo; Commit reads it back as the new selection.
        PrintMarkup(&m_list, "T(%t%S%C%I)", m_pCombo->GetString(i), StyleFramed, &pRow, i);
        if (!pRow)
            continue;
        if (i == 0) {
            m_pFirstRow = pRow;
            m_pFirstRow->AddRef();
        }
        if (i == m_pCombo->GetCurSel()) {
            // Held until the loop ends, so that the selection and scrolling happen with all rows
            // in place.
            pSelected = pRow;
            pSelected->AddRef();
        }
        pRow->Release();
    }
    if (pSelected) {
        pSelected->SetSelected(true);
        m_list.SetCurrentItem(pSelected, false);
        m_list.EnsureVisible(pSelected);
        pSelected->Release();
    }
    RECT rc;
    GetClientRect(&rc);
    m_list.MoveWindow(rc);
    return result;
}

void CComboDropDown::OnSize(UINT nType, int cx, int cy)
{
    CPopupDialog::OnSize(nType, cx, cy);
    if (m_list.m_hWnd)
        m_list.MoveWindow(0, 0, cx, cy);
}

// Lays the list out at the current client width and measures the first row. The answer is 0 for an
// empty list.
int CComboDropDown::GetRowHeight()
{
    if (!m_pFirstRow)
        return 0;
    RECT rc;
    GetClientRect(&rc);
    // A client area without height still gives the list one pixel.
    m_list.MoveWindow(0, 0, rc.right, rc.bottom > 0 ? rc.bottom : 1);
    m_list.RecalcLayout();
    RECT row;
    m_pFirstRow->GetRect(&row);
    return row.bottom - row.top;
}

void CComboDropDown::Commit()
{
    IHybridItem* pCurrent = nullptr;
    CComboElement* pCombo = m_pCombo;
    // The popup's own reference goes when ShowDropDown deletes it, so a second one, in a local,
    // keeps the combo alive to the end.
    pCombo->AddRef();
    // Without a current row the selection stays as it was and the list just closes.
    if (m_list.GetCurrentItem(&pCurrent)) {
        pCombo->SetCurSel(pCurrent->GetId());
        pCurrent->Release();
    }
    pCombo->ShowDropDown(false, false);   // deletes this popup
    pCombo->Release();
}

BOOL CComboDropDown::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        m_pCombo->ShowDropDown(false, false);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        PostMessage(MsgCommit);
        return TRUE;
    }
    // Alt+Up closes the list; other Alt key presses are swallowed.
    if (pMsg->message == WM_SYSKEYDOWN) {
        if (pMsg->wParam == VK_UP)
            m_pCombo->ShowDropDown(false, false);
        return TRUE;
    }
    return CPopupDialog::PreTranslateMessage(pMsg);
}

LRESULT CComboDropDown::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgHybridNotify) {
        if (wParam == NotifyLeftButtonUp)
            PostMessage(MsgCommit);
        return 0;
    }
    if (message == MsgCommit) {
        Commit();
        return 0;
    }
    // Closing deactivates the window too; IsClosing stops that from asking the combo to close
    // again. The base class gets the message first, while the popup still exists.
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && !IsClosing()) {
        CPopupDialog::WindowProc(message, wParam, lParam);
        m_pCombo->ShowDropDown(false, true);
        return 0;
    }
    return CPopupDialog::WindowProc(message, wParam, lParam);
}
