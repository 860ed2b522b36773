#include "uikit/ContextMenu.h"

#include "classlib/WinApp.h"

BOOL TrackContextMenu(int nSubMenu, HWND hOwner, UINT nIDMenu, PrepareContextMenuFn pfnPrepare)
{
    HMENU hMenu = ::LoadMenuA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(nIDMenu));
    if (!hMenu)
        return FALSE;
    HMENU hSub = ::GetSubMenu(hMenu, nSubMenu);
    POINT pt = {};
    ::GetCursorPos(&pt);
    if (hSub) {
        if (pfnPrepare)
            pfnPrepare(hSub, hOwner);
        ::SetForegroundWindow(hOwner);
        ::TrackPopupMenu(hSub, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, hOwner, nullptr);
        // Lets the menu's modal loop see the owner's queue again, so a second menu opens at once.
        ::PostMessageA(hOwner, WM_NULL, 0, 0);
    }
    return ::DestroyMenu(hMenu);
}
