// Owner-drawn controls draw themselves. A control class derives from COwnerDraw as well as from its window
// class; its parent's WM_DRAWITEM (the default CWnd::OnDrawItem) hands the item to the control's object.
#pragma once

#include <windows.h>

class COwnerDraw
{
public:
    virtual ~COwnerDraw() {}
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) = 0;
};

// Gives the item to the object of the control it names when that object draws itself; FALSE otherwise.
BOOL ReflectDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
