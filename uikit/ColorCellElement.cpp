/*
 * Supplies the colour table of the palette and the cells that show it. The mouse handlers turn
 * input into two flags, hot and pressed, and invalidate the cell; Paint reads those flags and the
 * colour and draws the cell from the outside in. A button release does not change any colour here:
 * it posts a message to the parent window of the control, where CColorPopup acts on it. The popup
 * also calls SetColor, SetHeight and SetPressed to mark the current colour and to fit the cells to
 * its size.
 */
#include "uikit/ColorCellElement.h"

#include "classlib/Gdi.h"
#include "core/SystemUtils.h"
#include "resources/resource.h"

const IID IID_IColorCellElement = {0x0FD27F53, 0xB743, 0x43D3, {0xBC, 0x71, 0x64, 0xCD, 0x95, 0x74, 0x1B, 0x2F}};

namespace ColorPalette
{
// Values are COLORREFs, 0x00BBGGRR, so 0x0000FF is red. The order is the screen order: the popup
// takes entry row * 10 + column, so moving an entry moves its cell. The last entry must stay the
// "Other" one, because Other() reads index Count.
const ColorPaletteEntry Entries[Count + 1] = {
    {0x404000, IDS_COLOR_DARK_OLIVE_GREEN}, {0x005500, IDS_COLOR_DARK_GREEN},
    {0x009300, IDS_COLOR_GREEN},            {0x71B33C, IDS_COLOR_SEA_GREEN},
    {0x32CD32, IDS_COLOR_LIME},             {0x98FB98, IDS_COLOR_PALE_GREEN},
    {0x00FF00, IDS_COLOR_BRIGHT_GREEN},     {0x5BADFF, IDS_COLOR_LIGHT_ORANGE},
    {0x00D7FF, IDS_COLOR_GOLD},             {0x00FFFF, IDS_COLOR_YELLOW},
    {0x5E0000, IDS_COLOR_DARK_TEAL},        {0x8B0000, IDS_COLOR_DARK_BLUE},
    {0x82004B, IDS_COLOR_INDIGO},           {0xFF0000, IDS_COLOR_BLUE},
    {0x8B8368, IDS_COLOR_PALE_BLUE},        {0xC09E7D, IDS_COLOR_LIGHT_BLUE},
    {0xFFFFC0, IDS_COLOR_SKYBLUE},          {0xEEEEAF, IDS_COLOR_PALE_TURQUOISE},
    {0xD0E040, IDS_COLOR_TURQUOISE},        {0xD4FF7F, IDS_COLOR_AQUA},
    {0x480048, IDS_COLOR_PLUM},             {0x2A2AA5, IDS_COLOR_BROWN},
    {0x00008B, IDS_COLOR_DARK_RED},         {0x0000FF, IDS_COLOR_RED},
    {0x2068FF, IDS_COLOR_ORANGE},           {0xCBC0FF, IDS_COLOR_PINK},
    {0xE1E4FF, IDS_COLOR_ROSE},             {0xE0FFFF, IDS_COLOR_LIGHT_YELLOW},
    {0x008B8B, IDS_COLOR_DARK_YELLOW},      {0x8CB4D2, IDS_COLOR_TAN},
    {0xC07B7B, IDS_COLOR_BLUE_GRAY},        {0x800080, IDS_COLOR_VIOLET},
    {0xFAE6E6, IDS_COLOR_LAVENDER},         {0xFFFFFF, IDS_COLOR_WHITE},
    {0xDCDCDC, IDS_COLOR_SUPER_LIGHT_GRAY}, {0xC0C0C0, IDS_COLOR_LIGHT_GRAY},
    {0xA3A3A3, IDS_COLOR_GRAY},             {0x666666, IDS_COLOR_DARK_GRAY},
    {0x282828, IDS_COLOR_SUPER_DARK_GRAY},  {0x000000, IDS_COLOR_BLACK},
    {0x00FF00, IDS_COLOR_OTHER},
};

// The top and left bars stop one pixel short, so the top-right and bottom-left corner pixels
// belong to bottomRight.
void Frame(HDC hDC, const RECT& rc, COLORREF topLeft, COLORREF bottomRight)
{
    CDC dc(hDC);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // A small cell can be used up by its rings; an empty or inverted rectangle draws nothing.
    if (w <= 0 || h <= 0)
        return;
    dc.FillSolidRect({rc.left, rc.top, rc.right - 1, rc.top + 1}, topLeft);
    dc.FillSolidRect({rc.left, rc.top, rc.left + 1, rc.bottom - 1}, topLeft);
    dc.FillSolidRect({rc.left, rc.bottom - 1, rc.right, rc.bottom}, bottomRight);
    dc.FillSolidRect({rc.right - 1, rc.top, rc.right, rc.bottom}, bottomRight);
}
}

namespace
{
const COLORREF Grey = 0xA3A3A3;
const COLORREF White = 0xFFFFFF;
const COLORREF Black = 0x000000;
const COLORREF HotFrame = 0x505050;

// Moves each edge inwards without clamping, so a small rectangle may come out inverted. Frame and
// the fill in Paint test for that.
void Shrink(RECT& rc, int left, int top, int right, int bottom)
{
    rc.left += left;
    rc.top += top;
    rc.right -= right;
    rc.bottom -= bottom;
}
}

// The entry is kept by pointer and read on each paint, so it must not be null and must outlive the
// cell; the static table does.
CColorCellElement::CColorCellElement(BYTE mode, const ColorPaletteEntry* pEntry)
    : m_mode(mode), m_hot(0), m_pressed(0), m_otherColor(0xC0C0C0), m_height(10), m_pEntry(pEntry)
{
    m_name.LoadString(pEntry->nameId);
}

// Each ring is drawn and then cut off the rectangle. A plain 24 x 20 cell loses a background ring
// and a bevel, which leaves a 20 x 16 fill; a hot one loses one more ring, which leaves 18 x 14.
void STDMETHODCALLTYPE CColorCellElement::Paint(CDC* pDC, int left, int top, int right, int bottom)
{
    if (!pDC)
        return;
    RECT rc = {left, top, right, bottom};
    CHybridCtrl* pCtrl = GetCtrl();
    COLORREF background = pCtrl ? pCtrl->GetBackgroundColor() : ::GetSysColor(COLOR_BTNFACE);
    ColorPalette::Frame(*pDC, rc, background, background);
    Shrink(rc, 1, 1, 1, 1);
    if (m_hot) {
        ColorPalette::Frame(*pDC, rc, HotFrame, HotFrame);
        Shrink(rc, 1, 1, 1, 1);
    }
    if (m_pressed) {
        ColorPalette::Frame(*pDC, rc, Black, White);
        // Cuts the top and left alone, so the second frame covers the same bottom and right lines.
        // The fill then starts one pixel further right and down than in a raised cell but ends at
        // the same place, which looks sunken.
        Shrink(rc, 1, 1, 0, 0);
        ColorPalette::Frame(*pDC, rc, Grey, White);
    } else {
        ColorPalette::Frame(*pDC, rc, White, Grey);
    }
    Shrink(rc, 1, 1, 1, 1);
    const COLORREF fill = m_mode == ModeOther ? m_otherColor : m_pEntry->color;
    if (rc.right > rc.left && rc.bottom > rc.top)
        pDC->FillSolidRect(rc, fill);
    if (m_mode != ModeOther)
        return;
    CString caption;
    caption.LoadString(IDS_COLOR_OTHER_CAPTION);
    // The sum runs from 0 to 765. The initial 0xC0C0C0 gives 576 and black text; pure green gives
    // 255 and white text.
    const int brightness = GetRValue(fill) + GetGValue(fill) + GetBValue(fill);
    HGDIOBJ hOldFont = pDC->SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    COLORREF oldColor = pDC->SetTextColor(brightness > 400 ? Black : White);
    pDC->DrawText(caption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The device context belongs to the caller, so its colour, mode and font are put back.
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(hOldFont);
}

bool STDMETHODCALLTYPE CColorCellElement::OnLButtonDown(POINT pt)
{
    SetPressed(true);
    return true;
}

// Posted, not sent, so this handler returns before the popup closes and takes down the control
// that the cell lives in.
void STDMETHODCALLTYPE CColorCellElement::OnLButtonUp(POINT pt)
{
    CHybridCtrl* pCtrl = GetCtrl();
    if (!pCtrl || !pCtrl->m_hWnd)
        return;
    HWND hParent = ::GetParent(pCtrl->m_hWnd);
    ::PostMessageA(hParent, m_mode == ModeOther ? MsgOtherColor : MsgColorPicked, m_pEntry->color, 0);
}

// With the button held, the pressed look follows the pointer from cell to cell. With it up,
// m_pressed is left alone, so hovering does not wipe the mark on the current colour.
void STDMETHODCALLTYPE CColorCellElement::OnMouseEnter()
{
    if (IsKeyPressed(VK_LBUTTON))
        m_pressed = 1;
    m_hot = 1;
    Invalidate();
}

void STDMETHODCALLTYPE CColorCellElement::OnMouseLeave()
{
    if (IsKeyPressed(VK_LBUTTON))
        m_pressed = 0;
    m_hot = 0;
    Invalidate();
}

// A palette cell ignores the call, as its colour comes from the table. Nothing is invalidated
// here; the popup calls SetPressed next, which does that.
void STDMETHODCALLTYPE CColorCellElement::SetColor(COLORREF color)
{
    if (m_mode == ModeOther)
        m_otherColor = color;
}

void STDMETHODCALLTYPE CColorCellElement::SetHeight(int height)
{
    m_height = height;
    RequestLayout();
}

void STDMETHODCALLTYPE CColorCellElement::SetPressed(bool pressed)
{
    m_pressed = pressed ? 1 : 0;
    Invalidate();
}
