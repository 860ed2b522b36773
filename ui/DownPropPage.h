// CDownPropPage: the base of the download properties window's pages. Each page is one HybridCtrl that fills
// it; the derived page fills the control in OnInitDialog (after this base has created it) and refreshes it
// from the window's downloads. User-interface thread only.
#pragma once

#include <cstring>

#include "classlib/PropertyPage.h"
#include "uikit/HybridCtrl.h"

class CDownPropDlg;

class CDownPropPage : public CPropertyPage
{
public:
    CDownPropPage(UINT nIDTemplate, CDownPropDlg* pWindow, UINT nCtrlId, DWORD dwCtrlExStyle, bool buttonFace)
        : CPropertyPage(nIDTemplate), m_pWindow(pWindow), m_nCtrlId(nCtrlId), m_dwCtrlExStyle(dwCtrlExStyle),
          m_bButtonFace(buttonFace)
    {
    }

    CHybridCtrl& GetCtrl() { return m_ctrl; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Creates the control: single selection, the button-face background when asked.
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The control has its new size (column widths may follow it).
    virtual void OnCtrlSized(int cx, int cy) {}
    // A notification of the control (MsgHybridNotify).
    virtual void OnCtrlNotify(int code, struct IHybridItem* pItem) {}

    CDownPropDlg* m_pWindow;
    CHybridCtrl m_ctrl;

private:
    UINT m_nCtrlId;
    DWORD m_dwCtrlExStyle;
    bool m_bButtonFace;
};

// A text of the string table ("" when it is missing).
inline CString ResourceString(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Gives a text or edit element a new text; an unchanged text causes no repaint.
template <class TElement>
void SetTextIfChanged(TElement* pElement, const char* text)
{
    if (pElement && strcmp(pElement->GetText(), text) != 0)
        pElement->SetText(text);
}

// Releases a pointer the markup handed back and clears it.
template <class T>
void ReleaseMarkupPointer(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}
