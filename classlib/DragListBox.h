// CDragListBox: a list box (single selection, strings) whose items the user reorders with the mouse. A
// press on an item and a move beyond the system's drag distance start a drag; while dragging a line marks
// the place the item would go; releasing the button over the list moves the item there (text and item
// data), releasing it outside the list, Escape or a lost capture leaves the list as it was. Bound to a
// dialog's list box by SubclassDlgItem; the dialog destroys the window. User-interface thread only.
#pragma once

#include "classlib/Wnd.h"

class CDragListBox : public CWnd
{
public:
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // The place before which a dragged item would go for a client point: 0..count; -1 outside the list.
    int PlaceFromPoint(POINT pt) const;
    // Moves item nFrom (text and data) to the place nPlace (0..count) and selects it; its new index, or -1
    // when either is out of range.
    int MoveItem(int nFrom, int nPlace);
    BOOL IsDragging() const { return m_bDragging; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Called after a drop has moved an item from nOldIndex to nNewIndex.
    virtual void Dropped(int nOldIndex, int nNewIndex) {}

private:
    void TrackMove(POINT pt);
    void Drop(POINT pt);
    void EndDrag();
    // Inverts the line that marks the place (nothing for -1).
    void InvertPlaceMark(int nPlace);

    int m_nDragItem = -1;     // item pressed, -1 when no press is tracked
    BOOL m_bDragging = FALSE; // the press became a drag
    POINT m_ptPress = {0, 0};
    int m_nMarkedPlace = -1;
};
