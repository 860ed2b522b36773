/*
 * Posts the new index, so the parent reacts after the drop returns.
 */
#include "ui/FilterListBox.h"

void CFilterListBox::Dropped(int, int nNewIndex)
{
    ::PostMessageA(GetParentHwnd(), MsgFilterListReordered, static_cast<WPARAM>(nNewIndex), 0);
}
