// The toolkit's drawing and window functions, checked on pixels read back from memory DCs: shaded colours,
// the four gradient kinds with empty and one-step rectangles, bitmaps drawn with a transparent colour
// (also parts of them, and bitmaps wider than the first mask), image lists, shaded icons; bold dialog items
// sharing one font, transparency, enabling lists of items, focus frames and context menus.
#include <windows.h>

#include <gtest/gtest.h>

#include "TestResources.h"
#include "UikitTestSupport.h"
#include "classlib/Dialog.h"
#include "classlib/Gdi.h"
#include "resources/resource.h"
#include "uikit/ContextMenu.h"
#include "uikit/DrawingUtils.h"

using uikit_test::ColorText;
using uikit_test::CPixelCanvas;

namespace {

// Matches none of the colours drawn on it in these tests, so a pixel that still has it was not
// touched.
const COLORREF kSentinel = RGB(1, 2, 3);
const COLORREF kGreen = RGB(0, 128, 0);
const COLORREF kMagenta = RGB(255, 0, 255);

// The expected content of the 6 x 4 test bitmap. Pixels with an even x + y are transparent
// magenta; the others differ by position, so a shifted or mirrored copy is noticed. (1, 0) gives
// RGB(50, 20, 200) and (2, 1) gives RGB(90, 70, 200).
COLORREF PatternPixel(int x, int y)
{
    return (x + y) % 2 == 0 ? kMagenta : RGB(10 + 40 * x, 20 + 50 * y, 200);
}

TEST(ShadeColor, GreysAtFullAmountAndDarkensOtherwise)
{
    struct Case { COLORREF in; int amount; COLORREF out; };
    // Amount 255 replaces the colour by its brightness, cut down and not rounded: pure green is
    // 0.587 * 255 = 149.7 and gives 149. Any smaller amount here is subtracted from each channel,
    // stopping at 0: (16, 20, 10) less 15 is (1, 5, 0).
    const Case cases[] = {
        {RGB(255, 0, 0), 255, RGB(76, 76, 76)},
        {RGB(0, 255, 0), 255, RGB(149, 149, 149)},
        {RGB(255, 255, 255), 255, RGB(255, 255, 255)},
        {RGB(16, 20, 10), 15, RGB(1, 5, 0)},
        {RGB(10, 11, 9), 10, RGB(0, 1, 0)},
        {RGB(100, 150, 200), 0, RGB(100, 150, 200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorText(c.out), ColorText(ShadeColor(c.in, c.amount)))
            << ColorText(c.in) << " amount " << c.amount;
}

// The colour the gradient has at step k (exact for the colours used here: whole steps).
COLORREF Step(int k) { return RGB(10 * k, 5 * k, 2 * k); }

TEST(DrawGradient, EachKindRunsFromTheStartColourToTheEndColour)
{
    // 40 x 10 at (5, 2) inside a 50 x 15 canvas; from black to (200, 100, 40) the steps are whole numbers for
    // kinds 1 (n = 20) and 3 (n = 40, half steps for red and green: checked through the truncation).
    const RECT rc = {5, 2, 45, 12};
    // The expected function takes coordinates counted from the rectangle's corner, not from the
    // canvas.
    struct Case { int kind; COLORREF end; std::function<COLORREF(int, int)> expected; };
    // The two kinds that meet in the middle reach the end colour there: in kind 1, x = 19, 20 and
    // 21 give steps 19, 20 and 19. The straight kinds stop one step short of it: kind 3 ends at x
    // = 39 with (195, 97, 39), kind 4 at y = 9 with (90, 45, 18).
    const Case cases[] = {
        {GRADIENT_SIDES_TO_MIDDLE, RGB(200, 100, 40), [](int x, int) { return Step(x < 20 ? x : 40 - x); }},
        {GRADIENT_TOP_BOTTOM_TO_MIDDLE, RGB(50, 25, 10), [](int, int y) { return Step(y < 5 ? y : 10 - y); }},
        {GRADIENT_LEFT_TO_RIGHT, RGB(200, 100, 40), [](int x, int) { return RGB(5 * x, (5 * x) / 2, x); }},
        {GRADIENT_TOP_TO_BOTTOM, RGB(100, 50, 20), [](int, int y) { return Step(y); }},
    };
    for (const Case& c : cases) {
        CPixelCanvas canvas(50, 15, kSentinel);
        DrawGradient(canvas.dc(), rc, RGB(0, 0, 0), c.end, c.kind);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 50; ++x) {
                POINT pt = {x, y};
                // PtInRect leaves out the right and bottom edges, just as the gradient must.
                // Pixels outside have to keep the sentinel, so drawing one row or column too many
                // fails.
                COLORREF want = ::PtInRect(&rc, pt) ? c.expected(x - rc.left, y - rc.top) : kSentinel;
                ASSERT_EQ(ColorText(want), ColorText(canvas.At(x, y))) << "kind " << c.kind << " at " << x << "," << y;
            }
    }
}

TEST(DrawGradient, EmptyRectanglesAndUnknownKindsDrawNothingAndOneStepIsTheStartColour)
{
    // No width, no height, and a right edge left of the left one.
    const RECT empties[] = {{5, 5, 5, 9}, {5, 5, 9, 5}, {9, 5, 5, 9}};
    for (const RECT& rc : empties)
        for (int kind = 1; kind <= 4; ++kind) {
            CPixelCanvas canvas(12, 12, kSentinel);
            DrawGradient(canvas.dc(), rc, RGB(250, 0, 0), RGB(0, 0, 250), kind);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 12; ++x)
                    ASSERT_EQ(kSentinel, canvas.At(x, y)) << "kind " << kind;
        }
    // The values just below and just above the valid kinds 1 to 4. One pixel is enough to check,
    // because the rectangle covers the whole canvas.
    for (int kind : {0, 5}) {
        CPixelCanvas canvas(12, 12, kSentinel);
        DrawGradient(canvas.dc(), RECT{0, 0, 12, 12}, RGB(250, 0, 0), RGB(0, 0, 250), kind);
        EXPECT_EQ(kSentinel, canvas.At(6, 6)) << "kind " << kind;
    }
    // A side too short for a step: kind 1 one pixel wide, kind 2 one pixel high.
    struct Case { int kind; RECT rc; };
    // Half of one pixel is 0 whole steps, so there is nothing to divide the colour difference by;
    // the strip must still be filled, with the start colour.
    const Case thin[] = {{GRADIENT_SIDES_TO_MIDDLE, {3, 0, 4, 10}}, {GRADIENT_TOP_BOTTOM_TO_MIDDLE, {0, 3, 10, 4}}};
    for (const Case& c : thin) {
        CPixelCanvas canvas(10, 10, kSentinel);
        DrawGradient(canvas.dc(), c.rc, RGB(250, 10, 0), RGB(0, 0, 250), c.kind);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                POINT pt = {x, y};
                ASSERT_EQ(ColorText(::PtInRect(&c.rc, pt) ? RGB(250, 10, 0) : kSentinel), ColorText(canvas.At(x, y)))
                    << "kind " << c.kind << " at " << x << "," << y;
            }
    }
}

TEST(DrawLine, LeavesOutTheEndPoint)
{
    CPixelCanvas canvas(8, 3, kSentinel);
    DrawLine(canvas.dc(), 0, 1, 5, 1, RGB(255, 0, 0));
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(RGB(255, 0, 0), canvas.At(x, 1)) << x;
    // Follows the GDI rule for lines: from 0 to 5 means pixels 0 to 4. A caller who wants pixel 5
    // as well has to pass 6.
    EXPECT_EQ(kSentinel, canvas.At(5, 1));
}

TEST(DrawTransparentBitmap, KeepsTheBackgroundWhereTheTransparentColourIsAndCentresTheImage)
{
    // The positions worked out below hold only for a 6 x 4 bitmap, so the size is checked first.
    ASSERT_EQ(6, GetBitmapSize(IDB_TEST_PATTERN).cx);
    ASSERT_EQ(4, GetBitmapSize(IDB_TEST_PATTERN).cy);
    CPixelCanvas canvas(20, 10, kGreen);
    ::SetBkColor(canvas.dc(), RGB(7, 8, 9));
    ::SetTextColor(canvas.dc(), RGB(9, 8, 7));
    DrawTransparentBitmap(IDB_TEST_PATTERN, canvas.dc(), RECT{0, 0, 20, 10}, kMagenta);
    // Centred: x = (20 - 6) / 2 = 7, y = (10 - 4) / 2 = 3.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 7 && x < 13 && y >= 3 && y < 7;
            COLORREF want = kGreen;
            if (inside && PatternPixel(x - 7, y - 3) != kMagenta)
                want = PatternPixel(x - 7, y - 3);
            ASSERT_EQ(ColorText(want), ColorText(canvas.At(x, y))) << x << "," << y;
        }
    // GDI uses these two colours when it converts between monochrome and colour bitmaps, as masks
    // need. The caller's values, set to unusual ones above, must be in place again afterwards.
    EXPECT_EQ(RGB(7, 8, 9), ::GetBkColor(canvas.dc()));
    EXPECT_EQ(RGB(9, 8, 7), ::GetTextColor(canvas.dc()));
}

TEST(DrawTransparentBitmap, DrawsOnlyThePartAskedForStillCentred)
{
    CPixelCanvas canvas(20, 10, kGreen);
    const RECT part = {2, 1, 5, 3};   // 3 x 2, drawn at ((20 - 3) / 2, (10 - 2) / 2) = (8, 4)
    DrawTransparentBitmap(IDB_TEST_PATTERN, canvas.dc(), RECT{0, 0, 20, 10}, kMagenta, &part);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 8 && x < 11 && y >= 4 && y < 6;
            COLORREF want = kGreen;
            // Turns the canvas position back into one of the whole bitmap by adding the part's
            // corner: canvas (9, 4) shows bitmap pixel (3, 1), which is magenta, and (8, 4) shows
            // (2, 1), which is RGB(90, 70, 200).
            if (inside && PatternPixel(x - 8 + 2, y - 4 + 1) != kMagenta)
                want = PatternPixel(x - 8 + 2, y - 4 + 1);
            ASSERT_EQ(ColorText(want), ColorText(canvas.At(x, y))) << x << "," << y;
        }
}

TEST(DrawTransparentBitmap, MasksBitmapsWiderThanAThousandPixelsAndIgnoresMissingOnes)
{
    // Draw a small one first so the shared mask exists at its first size.
    CPixelCanvas small(20, 10, kGreen);
    DrawTransparentBitmap(IDB_TEST_PATTERN, small.dc(), RECT{0, 0, 20, 10}, kMagenta);

    CPixelCanvas canvas(1220, 5, kGreen);
    DrawTransparentBitmap(IDB_TEST_WIDE, canvas.dc(), RECT{0, 0, 1220, 5}, kMagenta);
    // Drawn at x 5, y 1; blue columns at 5, 1005 and 1205 of the bitmap.
    for (int x = 0; x < 1220; ++x) {
        int bx = x - 5;
        // Two of the blue columns lie beyond 1000, so they come out right only if the mask has
        // grown to the full width. Canvas x 1010, for instance, is bitmap column 1005.
        bool blue = bx == 5 || bx == 1005 || bx == 1205;
        ASSERT_EQ(ColorText(blue ? RGB(0, 0, 255) : kGreen), ColorText(canvas.At(x, 2))) << "x " << x;
    }
    // Column 1010 is blue in the drawn rows, so these two checks show that nothing spills into the
    // row above or below the bitmap.
    EXPECT_EQ(kGreen, canvas.At(1010, 0));
    EXPECT_EQ(kGreen, canvas.At(1010, 4));

    CPixelCanvas untouched(10, 10, kGreen);
    // There is no bitmap with this ID: drawing it must leave the canvas alone, and its size is
    // reported as 0.
    DrawTransparentBitmap(4321, untouched.dc(), RECT{0, 0, 10, 10}, kMagenta);
    EXPECT_EQ(kGreen, untouched.At(5, 5));
    EXPECT_EQ(0, GetBitmapSize(4321).cx);
}

TEST(CreateImageListFromBitmap, CutsTheStripIntoMaskedImages)
{
    CImageList list;
    ASSERT_TRUE(CreateImageListFromBitmap(IDB_TEST_STRIP, list, 24, 24, 3, RGB(0xC0, 0xC0, 0xC0)));
    EXPECT_EQ(3, list.GetImageCount());
    CPixelCanvas canvas(24, 24, RGB(255, 255, 255));
    // Index 1 is the second image, cut from columns 24 to 47 of the strip, so a wrong image width
    // would show another colour.
    ASSERT_TRUE(list.Draw(canvas.dc(), 1, POINT{0, 0}));
    EXPECT_EQ(ColorText(RGB(30, 160, 30)), ColorText(canvas.At(12, 12)));
    EXPECT_EQ(ColorText(RGB(255, 255, 255)), ColorText(canvas.At(1, 1)));   // the mask colour is see-through

    CImageList missing;
    EXPECT_FALSE(CreateImageListFromBitmap(4321, missing, 24, 24, 3, RGB(0xC0, 0xC0, 0xC0)));
}

// A 16 x 16 icon: left half red, right half black, all opaque.
HICON MakeTestIcon()
{
    HDC hScreen = ::GetDC(nullptr);
    // Made from the screen DC on purpose: a bitmap compatible with a fresh memory DC would be
    // monochrome and lose the red.
    HBITMAP color = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ old = ::SelectObject(hMem, color);
    RECT left = {0, 0, 8, 16}, right = {8, 0, 16, 16};
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(hMem, &left, red);
    ::FillRect(hMem, &right, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::DeleteObject(red);
    ::SelectObject(hMem, old);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    // One bit per pixel, so 16 * 16 / 8 = 32 bytes. A 0 bit means the icon covers that pixel.
    std::vector<BYTE> zeros(16 * 16 / 8, 0);
    HBITMAP mask = ::CreateBitmap(16, 16, 1, 1, zeros.data());
    ICONINFO ii = {TRUE, 8, 8, mask, color};
    // The icon gets its own copies of both bitmaps, so they can be deleted at once. The icon
    // itself belongs to the caller, who must destroy it.
    HICON icon = ::CreateIconIndirect(&ii);
    ::DeleteObject(mask);
    ::DeleteObject(color);
    return icon;
}

TEST(CreateShadedIcon, GreysEveryPixelButBlackAndKeepsTheMask)
{
    uikit_test::CHostWnd host;
    ASSERT_TRUE(host.Create("icon host", 50, 50));
    HICON icon = MakeTestIcon();
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(16, GetIconSize(icon).cx);
    EXPECT_EQ(16, GetIconSize(icon).cy);
    EXPECT_EQ(0, GetIconSize(nullptr).cx);
    // A missing icon or a missing window gives no icon, so callers have to be ready for null.
    EXPECT_EQ(nullptr, CreateShadedIcon(nullptr, host, 255));
    EXPECT_EQ(nullptr, CreateShadedIcon(icon, nullptr, 255));

    HICON grey = CreateShadedIcon(icon, host, 255);
    ASSERT_NE(nullptr, grey);
    // Blue is neither grey nor black, so a see-through pixel cannot be mistaken for a drawn one.
    CPixelCanvas canvas(16, 16, RGB(0, 0, 255));
    ASSERT_TRUE(::DrawIconEx(canvas.dc(), 0, 0, grey, 16, 16, 0, nullptr, DI_NORMAL));
    // The same value as ShadeColor gives for pure red at amount 255.
    EXPECT_EQ(ColorText(RGB(76, 76, 76)), ColorText(canvas.At(3, 8)));
    EXPECT_EQ(ColorText(RGB(0, 0, 0)), ColorText(canvas.At(12, 8)));
    ::DestroyIcon(grey);
    ::DestroyIcon(icon);

    // An icon with soft edges (an alpha channel) keeps its shape: its middle turns grey, its corner stays
    // see-through.
    HICON soft = static_cast<HICON>(::CopyImage(::LoadIconA(nullptr, IDI_INFORMATION), IMAGE_ICON, 16, 16, 0));
    // This copy belongs to the test and is destroyed at the end; the icon it was copied from is
    // shared by the system and must not be.
    ASSERT_NE(nullptr, soft);
    HICON softGrey = CreateShadedIcon(soft, host, 255);
    ASSERT_NE(nullptr, softGrey);
    CPixelCanvas softCanvas(16, 16, RGB(0, 0, 255));
    ASSERT_TRUE(::DrawIconEx(softCanvas.dc(), 0, 0, softGrey, 16, 16, 0, nullptr, DI_NORMAL));
    // Counts the grey pixels, black excluded, among the 64 in the middle. Asking for more than a
    // quarter leaves room for system icons that look different between Windows versions.
    int greyPixels = 0;
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            COLORREF c = softCanvas.At(x, y);
            greyPixels += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && c != RGB(0, 0, 0);
        }
    EXPECT_GT(greyPixels, 16);
    EXPECT_EQ(ColorText(RGB(0, 0, 255)), ColorText(softCanvas.At(0, 0)));
    ::DestroyIcon(softGrey);
    ::DestroyIcon(soft);
}

TEST(SetDlgItemBold, GivesBoldCopiesThatAreMadeOncePerFont)
{
    CDialog dlg(IDD_TEST_BOLD);
    ASSERT_TRUE(dlg.Create());
    HWND h1 = dlg.GetDlgItem(IDC_TEST_LABEL1), h2 = dlg.GetDlgItem(IDC_TEST_LABEL2);
    // Read before anything is made bold, since the item holds another font afterwards.
    HFONT original = reinterpret_cast<HFONT>(::SendMessageA(h1, WM_GETFONT, 0, 0));
    ASSERT_NE(nullptr, original);

    SetDlgItemBold(dlg, IDC_TEST_LABEL1);
    HFONT bold = reinterpret_cast<HFONT>(::SendMessageA(h1, WM_GETFONT, 0, 0));
    ASSERT_NE(original, bold);
    LOGFONTA lf = {};
    ASSERT_TRUE(::GetObjectA(bold, sizeof(lf), &lf));
    EXPECT_EQ(FW_BOLD, lf.lfWeight);

    SetDlgItemBold(dlg, IDC_TEST_LABEL1);   // already bold: nothing new
    SetDlgItemBold(dlg, IDC_TEST_LABEL2);   // the same dialog font: the same bold copy
    // Equal handles, not just equal looks: both labels must use the one bold font, and making an
    // item bold twice must not create another.
    EXPECT_EQ(bold, reinterpret_cast<HFONT>(::SendMessageA(h1, WM_GETFONT, 0, 0)));
    EXPECT_EQ(bold, reinterpret_cast<HFONT>(::SendMessageA(h2, WM_GETFONT, 0, 0)));

    // An unknown item and a null dialog must both be passed over quietly.
    SetDlgItemBold(dlg, 4321);
    SetDlgItemBold(nullptr, IDC_TEST_LABEL1);

    // The unknown ID stands in the middle, so the third item shows whether the loop carries on
    // after it.
    const UINT ids[] = {IDC_TEST_LABEL1, 4321, IDC_TEST_LABEL2};
    EnableDlgItems(dlg, ids, 3, FALSE);
    EXPECT_FALSE(::IsWindowEnabled(h1));
    EXPECT_FALSE(::IsWindowEnabled(h2));
    EnableDlgItems(dlg, ids, 3, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(h1));
    dlg.DestroyWindow();
}

TEST(SetWindowTransparency, LayersTheWindowAndAlpha255MakesItPlainAgain)
{
    ASSERT_TRUE(IsWindowTransparencySupported());
    uikit_test::CHostWnd host;
    ASSERT_TRUE(host.Create("layered", 60, 40));
    ASSERT_TRUE(SetWindowTransparency(host, 128));
    EXPECT_TRUE(host.GetExStyle() & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(host, nullptr, &alpha, &flags));
    EXPECT_EQ(128, alpha);
    EXPECT_TRUE(flags & LWA_ALPHA);
    // Full opacity takes the layered style off again instead of keeping a layered window with
    // alpha 255.
    EXPECT_TRUE(SetWindowTransparency(host, 255));
    EXPECT_FALSE(host.GetExStyle() & WS_EX_LAYERED);
}

TEST(DrawFocusRectangle, DrawingItTwiceRemovesIt)
{
    CPixelCanvas canvas(20, 20, RGB(40, 80, 120));
    const RECT rc = {2, 2, 18, 18};
    DrawFocusRectangle(canvas.dc(), rc);
    int changed = 0;
    // Each comparison adds 0 or 1. The top edge of the frame runs from x = 2 to 17, and with about
    // every second of these 16 pixels dotted some 8 change, well over the limit of 4.
    for (int i = 0; i < 20; ++i)
        changed += canvas.At(i, 2) != RGB(40, 80, 120);
    EXPECT_GT(changed, 4);   // a dotted frame
    EXPECT_EQ(RGB(40, 80, 120), canvas.At(10, 10));
    // Black on white are the defaults of a DC, so the function must not leave its own colours
    // behind.
    EXPECT_EQ(RGB(0, 0, 0), ::GetTextColor(canvas.dc()));
    EXPECT_EQ(RGB(255, 255, 255), ::GetBkColor(canvas.dc()));
    // The frame is drawn by inverting pixels, so the second call with the same rectangle brings
    // back the old ones. A caller must therefore pair its calls exactly.
    DrawFocusRectangle(canvas.dc(), rc);
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(RGB(40, 80, 120), canvas.At(i, 2)) << i;
}

struct MenuSeen
{
    int calls = 0;
    UINT firstId = 0;
    HWND owner = nullptr;
};
// Global because the callback is a plain function with no parameter for the test's own data. The
// test resets it before use.
MenuSeen g_menuSeen;

void RecordMenu(HMENU hSub, HWND hOwner)
{
    ++g_menuSeen.calls;
    g_menuSeen.firstId = ::GetMenuItemID(hSub, 0);
    g_menuSeen.owner = hOwner;
}

// EndMenu closes the menu of the calling thread, which works here because a timer procedure runs
// on the thread that set the timer.
void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR id, DWORD)
{
    ::EndMenu();
}

TEST(TrackContextMenu, PreparesTheSubMenuShowsItAndDoesNothingForAMissingMenu)
{
    uikit_test::CHostWnd host;
    ASSERT_TRUE(host.Create("menu owner", 100, 60));
    g_menuSeen = MenuSeen();
    // With no menu to load, the preparing callback must not run either.
    EXPECT_FALSE(TrackContextMenu(1, host, 4321, &RecordMenu));
    EXPECT_EQ(0, g_menuSeen.calls);

    // The menu's own loop runs the timer that closes it.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 300, &EndMenuSoon);
    // Does not return until the menu is closed, so without the timer the test would hang. The
    // timer keeps firing every 300 ms until it is killed.
    EXPECT_TRUE(TrackContextMenu(1, host, IDR_TEST_MENU, &RecordMenu));
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(1, g_menuSeen.calls);
    EXPECT_EQ(static_cast<UINT>(ID_TEST_MENU_FIRST), g_menuSeen.firstId);
    EXPECT_EQ(host.GetSafeHwnd(), g_menuSeen.owner);
}

// A look at the drawing: the four gradients, a transparent bitmap over a gradient, a greyed icon.
class CDrawingWnd : public uikit_test::CHostWnd
{
public:
    // Owned by the test, not by the window. OnPaint skips an icon that is still null, so the
    // window can be painted before they are set.
    HICON m_icon = nullptr, m_grey = nullptr;

protected:
    void OnPaint() override
    {
        CPaintDC dc(m_hWnd);
        // Four boxes 60 pixels wide, one every 70: kind 1 starts at x = 10, kind 4 at 220 and ends
        // at 280, inside the 300 pixel window.
        for (int kind = 1; kind <= 4; ++kind)
            DrawGradient(dc, RECT{10 + (kind - 1) * 70, 10, 70 + (kind - 1) * 70, 60}, RGB(0xF0, 0xF0, 0xF0),
                         RGB(0x30, 0x60, 0xA0), kind);
        DrawGradient(dc, RECT{10, 70, 130, 110}, RGB(255, 255, 255), RGB(0xA3, 0xA3, 0xA3), GRADIENT_LEFT_TO_RIGHT);
        DrawTransparentBitmap(IDB_TEST_STRIP, dc, RECT{10, 70, 130, 110}, RGB(0xC0, 0xC0, 0xC0));
        DrawTransparentBitmap(IDB_BROWSE_BUTTON, dc, RECT{140, 70, 170, 110}, RGB(255, 255, 255));
        if (m_icon)
            ::DrawIconEx(dc, 190, 80, m_icon, 16, 16, 0, nullptr, DI_NORMAL);
        if (m_grey)
            ::DrawIconEx(dc, 220, 80, m_grey, 16, 16, 0, nullptr, DI_NORMAL);
    }
};

// Saves a picture to look at; apart from creating the window it checks nothing.
TEST(DrawingScreenshot, GradientsBitmapsAndIcons)
{
    CDrawingWnd wnd;
    ASSERT_TRUE(wnd.Create("drawing", 300, 120));
    wnd.m_icon = MakeTestIcon();
    // Needs an existing window, so the icons can only be made after Create.
    wnd.m_grey = CreateShadedIcon(wnd.m_icon, wnd, 255);
    uikit_test::SaveWindowShot(wnd, "drawing");
    ::DestroyIcon(wnd.m_icon);
    ::DestroyIcon(wnd.m_grey);
}

}  // namespace
