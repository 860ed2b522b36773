// CImageButton: an owner-drawn push button showing a bitmap resource (pixels of its transparent colour left
// out) and a tooltip. Bound to a dialog's button or created; its clicks reach the owner as ordinary button
// commands, a double click counting as a second click. Disabled, it is covered by a diagonal hatch.
// User-interface thread only.
#pragma once

#include "classlib/Button.h"
#include "classlib/OwnerDraw.h"
#include "classlib/ToolTip.h"

class CImageButton : public CButton, public COwnerDraw
{
public:
    static const UINT kToolId = 1;

    CImageButton(UINT nIDBitmap, COLORREF crTransparent, const char* lpszToolTip);
    CImageButton(UINT nIDBitmap, COLORREF crTransparent, UINT nIDToolTip);

    const CString& GetToolTipText() const { return m_strToolTip; }
    const CToolTipCtrl& GetToolTip() const { return m_toolTip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;

    UINT m_nIDBitmap;
    COLORREF m_crTransparent;
    CString m_strToolTip;
    CToolTipCtrl m_toolTip;
};
