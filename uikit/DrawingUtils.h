// Drawing functions shared by the toolkit's controls and the pages: lines, gradients, bitmaps drawn with a
// transparent colour, image lists from bitmap resources, darkened or greyed colours and icons. Bitmap ids
// are resources of the program's module. User-interface thread only: the contexts used for masking are
// process-wide and unguarded.
//
// This header is the toolkit's one include for drawing; it also brings the window functions.
#pragma once

#include <windows.h>

#include "classlib/ImageList.h"
#include "uikit/WindowFunctions.h"

// A one-pixel solid line from (x1, y1) to (x2, y2), the end point left out; the DC's pen is put back.
void DrawLine(HDC hDC, int x1, int y1, int x2, int y2, COLORREF color);

// Width and height of a bitmap resource; (0, 0) when it cannot be loaded.
SIZE GetBitmapSize(UINT nIDBitmap);

// Draws the bitmap resource (or the part pSource names) centred in rcDest, leaving out the pixels of
// crTransparent so the destination shows through them. Nothing for a bitmap that cannot be loaded.
void DrawTransparentBitmap(UINT nIDBitmap, HDC hDC, const RECT& rcDest, COLORREF crTransparent,
                           const RECT* pSource = nullptr);

// Gradient kinds: from crStart at both side edges to crEnd in the middle (1), the same from top and bottom
// (2), left to right (3), top to bottom (4). An empty rectangle draws nothing; a side too short for a step
// gets the start colour.
enum EGradientKind {
    GRADIENT_SIDES_TO_MIDDLE = 1,
    GRADIENT_TOP_BOTTOM_TO_MIDDLE = 2,
    GRADIENT_LEFT_TO_RIGHT = 3,
    GRADIENT_TOP_TO_BOTTOM = 4
};
void DrawGradient(HDC hDC, const RECT& rc, COLORREF crStart, COLORREF crEnd, int nKind);

// Creates imageList (cx by cy images, colour with masks, growing by one) from the images of a bitmap
// resource, pixels of crMask becoming transparent. FALSE when the bitmap or the list cannot be made.
BOOL CreateImageListFromBitmap(UINT nIDBitmap, CImageList& imageList, int cx, int cy, int nInitial,
                               COLORREF crMask);

// Amount 255: the colour's grey level. Otherwise every channel darkened by the amount (down to 0).
COLORREF ShadeColor(COLORREF color, int nAmount);

// A copy of the icon whose non-black pixels went through ShadeColor; null for a null icon or window or an
// icon that cannot be read. The caller destroys the new icon.
HICON CreateShadedIcon(HICON hIcon, HWND hWnd, int nAmount);

// Twice the icon's hot spot (the hot spot of an icon is its centre); (0, 0) when it cannot be read.
SIZE GetIconSize(HICON hIcon);
