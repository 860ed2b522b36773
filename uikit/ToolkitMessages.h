// Private window messages of the toolkit's controls (above WM_USER, each value used once in the program).
#pragma once

#include <windows.h>

// Posted by a window to itself: finish the set-up once the window exists (tooltips, embedded buttons).
const UINT MsgDeferredInit = 0x8008;
// Posted by a browse edit to its parent when the user chose a file or folder; the edit holds its path.
const UINT MsgFileBrowsed = 0x801D;
const UINT MsgFolderBrowsed = 0x801E;
// Posted by a tab strip to itself: lay the tabs out again (WPARAM 0).
const UINT MsgTabRelayout = 0x802A;
// Posted by a tab strip to its parent, WPARAM the strip's control id: the selection changed / the right
// button was pressed over the strip.
const UINT MsgSelChanged = 0x8039;
const UINT MsgTabRightClick = 0x803B;
