// CButtonEdit: an edit control with a small image button (child id 1103) at its right end; the text never
// runs under the button. A click of the button calls Browse. CBrowseEdit: its form for choosing a file or a
// folder, which puts the chosen path into the edit and tells the parent (MsgFileBrowsed /
// MsgFolderBrowsed). User-interface thread only.
#pragma once

#include "classlib/Edit.h"
#include "uikit/ImageButton.h"

class CButtonEdit : public CEdit
{
public:
    static const UINT kButtonId = 1103;

    CButtonEdit(UINT nIDBitmap, COLORREF crTransparent, const char* lpszToolTip);
    CButtonEdit(UINT nIDBitmap, COLORREF crTransparent, UINT nIDToolTip);

    // Called when the button is clicked; nothing here.
    virtual void Browse() {}

    CImageButton& GetButton() { return m_button; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void LayoutButton();

    CImageButton m_button;
};

class CBrowseEdit : public CButtonEdit
{
public:
    enum EKind { KIND_FILE = 0, KIND_FOLDER = 1 };

    CBrowseEdit(int nKind, const char* lpszToolTip);
    CBrowseEdit(int nKind, UINT nIDToolTip);

    void Browse() override;

    // String id of the open-file dialog's filter ("name|pattern|...||").
    UINT m_nFilterId;

private:
    int m_nKind;
};
