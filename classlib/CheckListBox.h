// CCheckListBox: an owner-drawn list box (fixed item height, with strings) that draws a check box before
// each item's text. A click on the box or the space bar toggles the item's check; the item data stays free
// for the owner. Bound to a dialog's list box (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS) by SubclassDlgItem; the
// dialog destroys the window. User-interface thread only.
#pragma once

#include <vector>

#include "classlib/OwnerDraw.h"
#include "classlib/Wnd.h"

class CCheckListBox : public CWnd, public COwnerDraw
{
public:
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    // Appends an item, unchecked; its index or LB_ERR.
    int AddString(const char* lpszText, DWORD_PTR dwData = 0);
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, nIndex)); }
    // 1 checked, 0 clear (also outside the list).
    int GetCheck(int nIndex) const;
    void SetCheck(int nIndex, int nCheck);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void PreSubclassWindow() override;

private:
    // The box of an item within its item rectangle.
    static RECT CheckBoxRect(const RECT& item);
    void Toggle(int nIndex);

    std::vector<int> m_checks;   // one per item, kept in step with the list's insertions and deletions
};
