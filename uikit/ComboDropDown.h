// CComboDropDown: the popup (template 131) of an open combo element. It lists the combo's strings in a
// HybridCtrl of its own (child id 1107) with single and hover selection; a release of the mouse, or Enter,
// commits the current row; Esc, Alt+Up or losing activation close it. A heap object that deletes itself
// when closed. UI thread only.
#pragma once

#include "uikit/HybridCtrl.h"
#include "uikit/PopupDialog.h"

class CComboElement;

class CComboDropDown : public CPopupDialog
{
public:
    static constexpr UINT TemplateId = 131;
    static constexpr UINT ListId = 1107;

    CComboDropDown(CComboElement* pCombo, CWnd* pOwner);
    ~CComboDropDown() override;

    // The height of one row of the list laid out at the popup's client width (0 without rows).
    int GetRowHeight();
    CHybridCtrl& GetList() { return m_list; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void Commit();

    CComboElement* m_pCombo;
    CHybridCtrl m_list;
    IHybridItem* m_pFirstRow;
};
