// CFilterListBox: the Filters page's list of view filters, reordered by dragging; after a drop has moved a
// filter it tells its parent (MsgFilterListReordered).
#pragma once

#include "classlib/DragListBox.h"

// Posted to the parent after a drop moved an item; WPARAM the new index.
const UINT MsgFilterListReordered = 0x8048;

class CFilterListBox : public CDragListBox
{
protected:
    void Dropped(int nOldIndex, int nNewIndex) override;
};
