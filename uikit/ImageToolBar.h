// CImageToolBar: a tool bar with its own normal, disabled and hot image lists (owned by the bar, destroyed
// with it) and, when asked, button captions taken from the last line of each command's string.
// User-interface thread only.
#pragma once

#include "classlib/ControlBars.h"
#include "classlib/ImageList.h"

class CImageToolBar : public CToolBar
{
public:
    // The bar's window goes before the image lists it draws from.
    ~CImageToolBar() override;

    // Loads the buttons of a TOOLBAR resource; with bWithTexts the bar turns flat and each button gets the
    // last "\n"-separated piece of its command string as its text (none when that piece is empty).
    BOOL LoadToolBar(UINT nIDResource, BOOL bWithTexts);
    // Builds the three lists from bitmap resources (mask colour 0xC0C0C0) and gives them to the bar.
    BOOL SetImageLists(UINT nIDNormal, UINT nIDDisabled, UINT nIDHot, int cx, int cy, int nInitial);
    void SetButtonDropDown(UINT nID);
    void EnableDropDownArrows();

    // The text of the button at the index (empty for none).
    CString GetButtonText(int nIndex) const;

private:
    void ApplyCommandTexts();

    CImageList m_normal;
    CImageList m_disabled;
    CImageList m_hot;
};
