/*
 * Routes a WM_DRAWITEM to the control's own object; menu items are refused because their hwndItem
 * is no control window.
 */
#include "classlib/OwnerDraw.h"

#include "classlib/Wnd.h"

BOOL ReflectDrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType == ODT_MENU)
        return FALSE;
    COwnerDraw* pItem = dynamic_cast<COwnerDraw*>(CWnd::FromHandle(lpDrawItemStruct->hwndItem));
    if (!pItem)
        return FALSE;
    pItem->DrawItem(lpDrawItemStruct);
    return TRUE;
}
