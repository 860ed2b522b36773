// The colour button and its palette popup in a real window: opened by a press on the button, a colour
// picked by a click on its cell, "Other" answered in the system colour dialog, Esc and deactivation closing
// the popup unchanged; the button's and the cells' painting read back from memory DCs.
#include <windows.h>
#include <colordlg.h>

#include <gtest/gtest.h>

#include <string>

#include "UikitTestSupport.h"
#include "classlib/String.h"
#include "resources/resource.h"
#include "uikit/ColorButton.h"
#include "uikit/ColorCellElement.h"
#include "uikit/ColorPopup.h"
#include "uikit/IHybridItem.h"

using namespace uikit_test;

namespace {

// Given to the button when it is created and repeated in the hand-made DRAWITEMSTRUCT of the
// painting test.
const UINT ButtonId = 100;

// Returns an empty rectangle when the cell has no item. Open relies on that: a height of 0 keeps
// it waiting.
RECT CellRect(IColorCellElement* pCell)
{
    RECT rc = {};
    IHybridItem* pItem = nullptr;
    pCell->GetItem(&pItem);
    if (pItem) {
        pItem->GetRect(&rc);
        pItem->Release();
    }
    return rc;
}

// An unchecked downcast, valid as long as the popup's cells really are CColorCellElement objects.
// The result is the same object and carries no reference of its own.
CColorCellElement* AsCell(IColorCellElement* p) { return static_cast<CColorCellElement*>(p); }

// Each test gets a fresh host window with one colour button. Open and Click drive the popup by
// messages, and WaitClosed pumps until the button no longer reports one.
class ColorPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create("Colours", 300, 120));
        RECT rc = {20, 20, 160, 46};
        ASSERT_TRUE(m_button.Create("Text colour", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, rc, &m_host,
                                    ButtonId));
        m_button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
        ::SetForegroundWindow(m_host.m_hWnd);
        // The popup closes when it loses activation: the host's own activation must have arrived before a
        // popup opens, or it would take the activation from the popup at once.
        PumpUntil([&] { return ::GetActiveWindow() == m_host.m_hWnd && ::GetForegroundWindow() == m_host.m_hWnd; });
        PumpPending();
    }
    void TearDown() override
    {
        // Without this return, the cleanup would ask a button that has lost its window for its
        // popup.
        if (!m_button.m_hWnd)
            return;   // the test destroyed the button (its popup went on its own)
        if (CColorPopup* pPopup = m_button.GetPopup())
            pPopup->Close();
        // The popup is given time to go before its host does, so that it does not close in the
        // middle of the host's destruction.
        PumpUntil([&] { return m_button.GetPopup() == nullptr; }, 5000);
        m_host.DestroyWindow();
    }

    // Presses and releases the left button on the colour button; the popup is shown and laid out.
    CColorPopup* Open()
    {
        m_button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        m_button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        CColorPopup* pPopup = nullptr;
        bool shown = PumpUntil([&] {
            // Fetched anew on each pass, since the popup may not exist yet when the first ones
            // run.
            pPopup = m_button.GetPopup();
            if (!pPopup || !::IsWindowVisible(pPopup->m_hWnd) || !pPopup->GetOtherCell())
                return false;
            RECT rc = CellRect(pPopup->GetOtherCell());
            // A cell taller than 10 pixels shows that the layout has run. Before that, the centre
            // computed by Click would not lie on the cell the test means.
            return rc.bottom - rc.top > 10;
        });
        EXPECT_TRUE(shown);
        // A failed wait is recorded above but does not stop the test, so callers must check for
        // null before using the popup.
        return shown ? pPopup : nullptr;
    }
    // A click in the middle of the cell, as the palette control receives it.
    void Click(CColorPopup* pPopup, IColorCellElement* pCell)
    {
        // The messages below are sent, so they are handled before Click returns; the popup may be
        // closing by then, and callers go on to WaitClosed instead of using it.
        RECT rc = CellRect(pCell);
        LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        HWND hPalette = pPopup->GetPalette().m_hWnd;
        ::SendMessageA(hPalette, WM_MOUSEMOVE, 0, at);
        ::SendMessageA(hPalette, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(hPalette, WM_LBUTTONUP, 0, at);
    }
    bool WaitClosed() { return PumpUntil([&] { return m_button.GetPopup() == nullptr; }); }

    CHostWnd m_host;
    CColorButton m_button;
};

TEST_F(ColorPickerTest, ThePopupOpensUnderTheButtonWithTheCurrentColourPressed)
{
    // No colour has been set yet, so this is the one a new button starts with. A COLORREF is
    // 0x00BBGGRR, which makes it pure green.
    EXPECT_EQ(m_button.GetColor(), 0x00FF00u);
    CColorPopup* pPopup = Open();
    ASSERT_TRUE(pPopup);
    RECT button, popup;
    ::GetWindowRect(m_button.m_hWnd, &button);
    ::GetWindowRect(pPopup->m_hWnd, &popup);
    // Both rectangles are in screen coordinates and can be compared directly: left edges aligned,
    // the popup's top on the button's bottom.
    EXPECT_EQ(popup.left, button.left);
    EXPECT_EQ(popup.top, button.bottom);
    EXPECT_EQ(pPopup->GetPalette().GetDlgCtrlID(), 1106);

    // Bright green (row 0, column 6) is the only pressed cell; the "Other" cell is not pressed.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 10; c++) {
            IColorCellElement* pCell = pPopup->GetCell(r, c);
            ASSERT_TRUE(pCell);
            EXPECT_EQ(AsCell(pCell)->IsPressed(), r == 0 && c == 6) << r << "," << c;
            // The palette table is stored row by row, ten to a row: row 0, column 6 is entry 6,
            // and row 3, column 9 is entry 39.
            EXPECT_EQ(pCell->GetColor(), ColorPalette::Entries[r * 10 + c].color);
            pCell->Release();
        }
    EXPECT_FALSE(AsCell(pPopup->GetOtherCell())->IsPressed());
    SaveWindowShot(pPopup->m_hWnd, "colorpicker-popup");
    SaveWindowShot(m_host.m_hWnd, "colorpicker-button-open");
}

TEST_F(ColorPickerTest, AClickOnACellGivesItsColourToTheButton)
{
    struct Case { int row, column; COLORREF color; const char* name; };
    // The values are COLORREFs with blue in the high byte, so 0xFF0000 is blue and 0x0000FF is
    // red.
    const Case cases[] = {
        {0, 0, 0x404000, "Dark Olive Green"},
        {1, 3, 0xFF0000, "Blue"},
        {2, 3, 0x0000FF, "Red"},
        {3, 0, 0xC07B7B, "Blue/Gray"},
        {3, 9, 0x000000, "Black"},
    };
    for (const Case& k : cases) {
        // A pick closes the popup, so each case opens a new one; the button still has the colour
        // of the case before.
        CColorPopup* pPopup = Open();
        ASSERT_TRUE(pPopup);
        IColorCellElement* pCell = pPopup->GetCell(k.row, k.column);
        ASSERT_TRUE(pCell);
        EXPECT_STREQ(pCell->GetToolTipText(), k.name);
        Click(pPopup, pCell);
        // The cell's reference is given up before the wait, so the test keeps none while the popup
        // goes away.
        pCell->Release();
        ASSERT_TRUE(WaitClosed()) << k.name;
        EXPECT_EQ(m_button.GetColor(), k.color) << k.name;
    }
}

TEST_F(ColorPickerTest, EscapeAndDeactivationCloseThePopupUnchangedEnterKeepsItOpen)
{
    // A colour other than the starting green, so a popup that reset the button on closing would be
    // noticed.
    m_button.SetColor(0x2068FF);
    CColorPopup* pPopup = Open();
    ASSERT_TRUE(pPopup);
    HWND hPopup = pPopup->m_hWnd;
    // Enter does nothing: the popup is still open once the key has been handled.
    ::PostMessageA(pPopup->GetPalette().m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    ::PostMessageA(hPopup, WM_NULL, 0, 0);
    PumpPending();
    // The same popup must still be there, not just some popup.
    EXPECT_EQ(m_button.GetPopup(), pPopup);
    ::PostMessageA(pPopup->GetPalette().m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitClosed());
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(m_button.GetColor(), 0x2068FFu);

    // The first popup is gone, so the pointer is fetched again before deactivation is tried.
    pPopup = Open();
    ASSERT_TRUE(pPopup);
    ::SetActiveWindow(m_host.m_hWnd);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(m_button.GetColor(), 0x2068FFu);
}

TEST_F(ColorPickerTest, OtherRunsTheSystemColourDialog)
{
    struct Case { bool ok; COLORREF expected; };
    const Case cases[] = {{true, RGB(18, 52, 86)}, {false, 0x00FF00}};
    for (const Case& k : cases) {
        // Reset for each case; otherwise the cancelled one would start with the colour the
        // accepted one left behind.
        m_button.SetColor(0x00FF00);
        CColorPopup* pPopup = Open();
        ASSERT_TRUE(pPopup);
        // The three functions recognise the dialog, answer it and bring it up. It is recognised by
        // its red and blue number fields, which does not depend on the caption or its language.
        bool answered = AnswerModal(
            [](HWND h) { return ::GetDlgItem(h, COLOR_RED) && ::GetDlgItem(h, COLOR_BLUE); },
            [&](HWND h) {
                if (!k.ok) {
                    ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
                ::SetDlgItemInt(h, COLOR_RED, 18, FALSE);
                ::SetDlgItemInt(h, COLOR_GREEN, 52, FALSE);
                ::SetDlgItemInt(h, COLOR_BLUE, 86, FALSE);
                // Taken before OK is posted, while the dialog still shows the typed numbers.
                SaveWindowShot(h, "colorpicker-other-dialog");
                ::PostMessageA(h, WM_COMMAND, IDOK, 0);
            },
            [&] {
                Click(pPopup, pPopup->GetOtherCell());
                // The result is ignored here because the same wait is asserted once AnswerModal
                // has returned.
                WaitClosed();
            });
        EXPECT_TRUE(answered);
        ASSERT_TRUE(WaitClosed());
        EXPECT_EQ(m_button.GetColor(), k.expected) << k.ok;
    }
}

TEST_F(ColorPickerTest, AButtonDestroyedWhileTheColourDialogRunsIsLeftAlone)
{
    CColorPopup* pPopup = Open();
    ASSERT_TRUE(pPopup);
    // After the button is destroyed this handle is what the test can still use to follow the
    // popup.
    HWND hPopup = pPopup->m_hWnd;
    bool answered = AnswerModal(
        [](HWND h) { return ::GetDlgItem(h, COLOR_RED) != nullptr; },
        [&](HWND h) {
            // Destroyed before OK is posted, so the dialog returns a chosen colour when there is
            // no longer a button window to give it to.
            m_button.DestroyWindow();
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        },
        [&] {
            Click(pPopup, pPopup->GetOtherCell());
            // WaitClosed would ask the button for its popup, and the button is gone by now, so the
            // window itself is watched.
            PumpUntil([&] { return !::IsWindow(hPopup); });
        });
    EXPECT_TRUE(answered);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hPopup); }));
    // TearDown checks this same handle and leaves early when it is null.
    EXPECT_FALSE(m_button.m_hWnd);
}

// Counts the pixels of one colour inside rc of the canvas.
int CountPixels(const CPixelCanvas& canvas, const RECT& rc, COLORREF color)
{
    // Right and bottom are exclusive, as usual for a RECT: a rectangle from 3 to 5 covers the
    // columns 3 and 4. A match counts as 1.
    int n = 0;
    for (int y = rc.top; y < rc.bottom; y++)
        for (int x = rc.left; x < rc.right; x++)
            n += canvas.At(x, y) == color;
    return n;
}

TEST_F(ColorPickerTest, AColourOutsideThePaletteShowsInTheOtherCellWithAReadableCaption)
{
    struct Case { COLORREF color; COLORREF caption; };
    // A dark colour needs a white caption and a light one a black caption.
    const Case cases[] = {{RGB(18, 52, 86), RGB(255, 255, 255)}, {RGB(250, 240, 200), RGB(0, 0, 0)}};
    for (const Case& k : cases) {
        m_button.SetColor(k.color);
        CColorPopup* pPopup = Open();
        ASSERT_TRUE(pPopup);
        CColorCellElement* pOther = AsCell(pPopup->GetOtherCell());
        EXPECT_TRUE(pOther->IsPressed());
        // GetOtherColor gives the button's colour, while GetColor of the same cell stays at green
        // whatever the button has.
        EXPECT_EQ(pOther->GetOtherColor(), k.color);
        EXPECT_EQ(pOther->GetColor(), 0x00FF00u);
        EXPECT_STREQ(pOther->GetToolTipText(), "Other");
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 10; c++) {
                IColorCellElement* pCell = pPopup->GetCell(r, c);
                EXPECT_FALSE(AsCell(pCell)->IsPressed());
                pCell->Release();
            }

        RECT client;
        pPopup->GetPalette().GetClientRect(&client);
        // The canvas starts in a colour that none of the checks expects, so a pixel that was not
        // painted cannot pass for a painted one.
        CPixelCanvas canvas(client.right, client.bottom, RGB(1, 2, 3));
        pPopup->GetPalette().PaintAll(canvas.dc());
        RECT cell = CellRect(pOther);
        // Inside the frames (background, pressed black/white, grey/white): the colour and the caption.
        RECT inside = {cell.left + 3, cell.top + 3, cell.right - 2, cell.bottom - 2};
        EXPECT_EQ(canvas.At(inside.left, inside.top), k.color) << ColorText(canvas.At(inside.left, inside.top));
        // A pressed cell looks sunken: black along the upper left, white along the lower right.
        // The right and bottom edges are exclusive, so minus 2 is one pixel in from the last.
        EXPECT_EQ(canvas.At(cell.left + 1, cell.top + 1), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(cell.right - 2, cell.bottom - 2), RGB(255, 255, 255));
        // The exact number depends on how the font is drawn; more than 20 shows that there is text
        // and not a stray pixel.
        EXPECT_GT(CountPixels(canvas, inside, k.caption), 20) << ColorText(k.color);

        // The caption fits the cell on one line.
        CString caption;
        caption.LoadString(IDS_COLOR_OTHER_CAPTION);
        EXPECT_STREQ(caption, "Other color...");
        HDC hDC = ::GetDC(nullptr);
        // The button was given this same stock font in SetUp. The DC's former font is selected
        // back before the DC is released.
        HGDIOBJ old = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE extent;
        ::GetTextExtentPoint32A(hDC, caption, caption.GetLength(), &extent);
        ::SelectObject(hDC, old);
        ::ReleaseDC(nullptr, hDC);
        EXPECT_LT(extent.cx, inside.right - inside.left);
        EXPECT_LE(extent.cy, inside.bottom - inside.top + 1);
        // The caption colour picks the name: white is not zero and belongs to the dark colour,
        // black is zero and belongs to the light one.
        SaveWindowShot(pPopup->m_hWnd, k.caption ? "colorpicker-other-dark" : "colorpicker-other-light");
        pPopup->Close();
        ASSERT_TRUE(WaitClosed());
    }
}

TEST_F(ColorPickerTest, TheButtonPaintsItsSwatchInItsColour)
{
    const COLORREF color = RGB(200, 30, 90);
    m_button.SetColor(color);
    RECT rc;
    m_button.GetClientRect(&rc);
    const int w = rc.right, h = rc.bottom;
    struct Case { UINT state; int shift; };
    // A pressed button draws its swatch one pixel further right and down.
    const Case cases[] = {{0, 0}, {ODS_SELECTED, 1}};
    for (const Case& k : cases) {
        CPixelCanvas canvas(w, h, RGB(1, 2, 3));
        // The structure is filled by hand and passed straight to DrawItem, so the pressed state
        // can be drawn without pressing the button, and on a canvas that can be read back.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = ButtonId;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = k.state;
        dis.hwndItem = m_button.m_hWnd;
        dis.hDC = canvas.dc();
        dis.rcItem = rc;
        m_button.DrawItem(&dis);
        // The swatch is placed from the right end by the button's height. With the 140 x 26 button
        // it runs from (103, 5) to (135, 21), and when pressed from (104, 6) to (136, 22).
        RECT swatch = {w - 2 * h + 15 + k.shift, 5 + k.shift, w - 5 + k.shift, h - 5 + k.shift};
        EXPECT_EQ(canvas.At(swatch.left, swatch.top), RGB(0xA3, 0xA3, 0xA3));
        EXPECT_EQ(canvas.At(swatch.right - 1, swatch.bottom - 1), RGB(255, 255, 255));
        EXPECT_EQ(canvas.At((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2), color)
            << ColorText(canvas.At((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2));
        // One pixel inside the lower left corner, which shows that the frame is a single pixel
        // thick there.
        EXPECT_EQ(canvas.At(swatch.left + 1, swatch.bottom - 2), color);
        // Left of the swatch the button face, not the colour.
        EXPECT_NE(canvas.At(swatch.left - 2, h / 2), color);
    }
    SaveWindowShot(m_host.m_hWnd, "colorpicker-button");
}

}  // namespace
