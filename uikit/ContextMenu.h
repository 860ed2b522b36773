// Context menus at the cursor. User-interface thread only.
#pragma once

#include <windows.h>

// Called with the sub-menu before it is shown, so the owner can check or disable entries.
typedef void (*PrepareContextMenuFn)(HMENU hSubMenu, HWND hOwner);

// Shows sub-menu nSubMenu of menu resource nIDMenu at the cursor; the owner receives the chosen command.
// The result is that of destroying the loaded menu; FALSE (and nothing shown) when it cannot be loaded.
BOOL TrackContextMenu(int nSubMenu, HWND hOwner, UINT nIDMenu, PrepareContextMenuFn pfnPrepare);
