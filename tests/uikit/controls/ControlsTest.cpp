// The small controls in small windows, driven by mouse messages, clicks and the system's choosers: the
// splitter bar (layout, dragging clamped to the parent, hiding the left pane), the image button (tooltip,
// double clicks, its drawing read back from a memory DC), the browse edit (button layout, chooser cancelled
// or answered) and the tool bar's texts from the command strings.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestResources.h"
#include "UikitTestSupport.h"
#include "uikit/ButtonEdit.h"
#include "uikit/ImageButton.h"
#include "uikit/ImageToolBar.h"
#include "uikit/SplitterBar.h"
#include "uikit/ToolkitMessages.h"

using uikit_test::CHostWnd;
using uikit_test::ColorText;
using uikit_test::CPixelCanvas;
using uikit_test::PumpUntil;

namespace {

// The child's window rectangle, borders included, in its parent's client coordinates.
// MapWindowPoints treats the RECT as two points, hence the count of 2.
RECT ChildRect(HWND hChild)
{
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Comparing rectangles as text makes a failed check print all four edges of both.
std::string RectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

class CPane : public CWnd
{
public:
    BOOL Create(CWnd* pParent, UINT nID)
    {
        // The size does not matter, because the splitter lays the pane out later. The sunken edge
        // belongs to the window rectangle that ChildRect reads, so it does not disturb the
        // expected numbers.
        RECT rc = {0, 0, 10, 10};
        return CreateEx(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE, rc, pParent, nID);
    }
};

class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create("splitter", 400, 200));
        ASSERT_TRUE(m_left.Create(&m_host, 1));
        ASSERT_TRUE(m_right.Create(&m_host, 2));
        RECT rc = {0, 0, 6, 10};
        ASSERT_TRUE(m_bar.Create("", WS_CHILD | WS_VISIBLE, rc, &m_host, 3));
        m_bar.SetPanes(&m_left, &m_right);
        m_bar.SetPosition(300, FALSE);
        // The layout gets a top of 10 and a height of 150, so panes and bar run from y = 10 to
        // 160.
        m_bar.RecalcLayout(10, 150);
    }
    // Presses the bar, moves the pointer to x in the parent and releases it.
    void Drag(int parentX)
    {
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 50));
        ASSERT_EQ(m_bar.GetSafeHwnd(), ::GetCapture());
        // Mouse messages count from the bar's own left edge. With the bar at 300, a pointer at 200
        // in the parent is -100 for the bar.
        int barX = parentX - m_bar.GetPosition();
        // The value goes through short to WORD so that a negative x keeps its sign in the 16 bits
        // of the message.
        m_bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(static_cast<short>(barX)), 50));
        m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 50));
        EXPECT_EQ(nullptr, ::GetCapture());
    }
    // Members are destroyed in reverse order, so the bar and the panes go before the host that is
    // their parent.
    CHostWnd m_host;
    CPane m_left, m_right;
    CSplitterBar m_bar;
};

TEST_F(SplitterTest, LaysThePanesOutAroundTheBar)
{
    EXPECT_EQ("0,10,300,160", RectText(ChildRect(m_left)));
    EXPECT_EQ("300,10,306,160", RectText(ChildRect(m_bar)));
    EXPECT_EQ("306,10,400,160", RectText(ChildRect(m_right)));
    uikit_test::SaveWindowShot(m_host, "splitter");
}

TEST_F(SplitterTest, DraggingKeepsTheBarFiftyPixelsInsideEitherEdge)
{
    struct Case { int pointerX; int barX; };
    // The bar was grabbed 3 pixels from its left edge and keeps that distance: pointer 200 puts it
    // at 197. In a parent 400 wide it stays between 50 and 400 - 50 = 350, so pointer 20 (17)
    // gives 50, pointer 390 (387) gives 350, and 353 lands exactly on the limit. Each drag starts
    // where the last one ended.
    const Case cases[] = {{200, 197}, {20, 50}, {-30, 50}, {390, 350}, {353, 350}, {120, 117}};
    for (const Case& c : cases) {
        Drag(c.pointerX);
        EXPECT_EQ(c.barX, m_bar.GetPosition()) << "pointer at " << c.pointerX;
        EXPECT_EQ(c.barX, ChildRect(m_left).right) << "pointer at " << c.pointerX;
        EXPECT_EQ(c.barX + 6, ChildRect(m_right).left) << "pointer at " << c.pointerX;
    }
    // A double click does nothing (no capture, no move).
    m_bar.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 50));
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(117, m_bar.GetPosition());

    // In a parent narrower than 100 pixels the right edge wins.
    m_host.SetWindowPos(nullptr, 0, 0, 80, 200, SWP_NOMOVE | SWP_NOZORDER);
    // The right limit is 80 - 50 = 30 and the left one 50; 30 wins. With FALSE, as below, the
    // position is taken as given, without the limits.
    m_bar.SetPosition(10, TRUE);
    EXPECT_EQ(30, m_bar.GetPosition());
    m_bar.SetPosition(10, FALSE);
    EXPECT_EQ(10, m_bar.GetPosition());
}

TEST_F(SplitterTest, HidingTheLeftPaneGivesTheWidthToTheRightAndShowingItRestoresTheBar)
{
    m_bar.ShowLeftPane(FALSE);
    EXPECT_FALSE(m_bar.IsLeftPaneShown());
    EXPECT_FALSE(m_left.IsWindowVisible());
    EXPECT_FALSE(m_bar.IsWindowVisible());
    // The right pane starts at 0, so it takes over the bar's 6 pixels as well as the left pane's
    // width.
    EXPECT_EQ("0,10,400,160", RectText(ChildRect(m_right)));
    m_bar.ShowLeftPane(TRUE);
    EXPECT_TRUE(m_left.IsWindowVisible());
    // The position of 300 survived while the pane was hidden.
    EXPECT_EQ("0,10,300,160", RectText(ChildRect(m_left)));
    EXPECT_EQ("300,10,306,160", RectText(ChildRect(m_bar)));
    EXPECT_EQ("306,10,400,160", RectText(ChildRect(m_right)));
}

// An 80 x 30 image button showing the three-square strip in a small host window.
class ImageButtonTest : public ::testing::Test
{
protected:
    ImageButtonTest() : button(IDB_TEST_STRIP, RGB(0xC0, 0xC0, 0xC0), "Three squares") {}
    void SetUp() override
    {
        ASSERT_TRUE(host.Create("image button", 200, 80));
        RECT rc = {10, 10, 90, 40};
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, rc, &host, 77));
    }
    CHostWnd host;
    CImageButton button;
};

TEST_F(ImageButtonTest, GetsItsTooltipAndCountsADoubleClickAsTwoClicks)
{
    // SetUp did not ask for an owner-drawn style, so the button must have added it by itself.
    EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), button.GetStyle() & BS_TYPEMASK);
    // The tooltip window need not exist as soon as Create returns, so messages are pumped until it
    // does.
    ASSERT_TRUE(PumpUntil([&] { return button.GetToolTip().GetSafeHwnd() != nullptr; }));
    EXPECT_EQ(1, button.GetToolTip().SendMessage(TTM_GETTOOLCOUNT));
    EXPECT_STREQ("Three squares", button.GetToolTip().GetToolText(button, CImageButton::kToolId));
    uikit_test::SaveWindowShot(host, "image-button");

    // Forgets what the host has recorded so far, so that the count below covers these clicks
    // alone.
    host.m_commands.clear();
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    button.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    // The double click came back as a posted press: once it has been handled, the release clicks again.
    ASSERT_TRUE(PumpUntil([&] { return ::GetCapture() == button.GetSafeHwnd(); }, 5000));
    button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(PumpUntil([&] { return host.m_commands.size() >= 2; }, 5000));
    // The wait ends at two or more; this catches a surplus click that has already arrived.
    EXPECT_EQ(2u, host.m_commands.size());
    for (WPARAM w : host.m_commands)
        EXPECT_EQ(MAKEWPARAM(77, BN_CLICKED), w);

    // Read before the button is destroyed, since the check afterwards needs the tooltip's old
    // handle.
    HWND tip = button.GetToolTip().GetSafeHwnd();
    button.DestroyWindow();
    EXPECT_FALSE(::IsWindow(tip));
}

TEST_F(ImageButtonTest, DrawsItsBitmapCentredPushedDownWhenSelectedAndHatchedWhenDisabled)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF red = RGB(220, 30, 30);
    // An 80 x 30 item: the 72 x 24 strip at (4, 3), its red square at (8..23, 7..22); selected, one pixel
    // further right and down.
    struct Case { const char* what; bool selected; bool enabled; POINT red1, red2, notRed; };
    // red1 and red2 must be red, notRed must not. Unselected, (24, 23) lies just outside the lower
    // right corner; selected, that pixel turns red and the old corner (8, 7) is free. Disabled,
    // (9, 8) and (11, 8) have odd differences 1 and 3 and stay red, while (10, 8) has 2 and shows
    // the hatch.
    const Case cases[] = {
        {"normal", false, true, {8, 7}, {23, 22}, {24, 23}},
        {"selected", true, true, {9, 8}, {24, 23}, {8, 7}},
        {"disabled", false, false, {9, 8}, {11, 8}, {10, 8}},
    };
    for (const Case& c : cases) {
        // The disabled look must come from the window's own state: itemState below carries nothing
        // but the selection.
        button.EnableWindow(c.enabled);
        CPixelCanvas canvas(80, 30, RGB(1, 2, 3));
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = 77;
        dis.hwndItem = button;
        dis.hDC = canvas.dc();
        dis.rcItem = RECT{0, 0, 80, 30};
        dis.itemState = c.selected ? ODS_SELECTED : 0;
        button.DrawItem(&dis);
        EXPECT_EQ(ColorText(red), ColorText(canvas.At(c.red1.x, c.red1.y))) << c.what;
        EXPECT_EQ(ColorText(red), ColorText(canvas.At(c.red2.x, c.red2.y))) << c.what;
        EXPECT_NE(ColorText(red), ColorText(canvas.At(c.notRed.x, c.notRed.y))) << c.what;
        if (!c.enabled)   // the hatch runs along the diagonals where x - y is even
            EXPECT_EQ(ColorText(face), ColorText(canvas.At(c.notRed.x, c.notRed.y))) << c.what;
    }
}

// "#32770" is the window class of the system's dialogs, so this matches the file chooser and the
// folder chooser alike, whatever their captions say.
bool IsChooser(HWND h)
{
    char cls[32] = {};
    ::GetClassNameA(h, cls, sizeof cls);
    return lstrcmpA(cls, "#32770") == 0;
}

// Clicks the edit's browse button; the chooser it opens is answered by action. False when none opened.
bool ClickBrowseButton(CButtonEdit& edit, std::function<void(HWND)> action)
{
    return uikit_test::AnswerModal(&IsChooser, std::move(action), [&] {
        ::SendMessageA(::GetDlgItem(edit, CButtonEdit::kButtonId), BM_CLICK, 0, 0);
    });
}

// Posted, so the function returns before the chooser starts to close.
void Cancel(HWND chooser) { ::PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0); }

// A browse edit in a small host window, its button made.
class BrowseEditTest : public ::testing::Test
{
protected:
    // Called by each test in place of SetUp, because the kind of chooser differs. A failed
    // assertion in here leaves Make but not the test that called it.
    void Make(int kind)
    {
        ASSERT_TRUE(m_host.Create("browse edit", 300, 60));
        m_edit.reset(new CBrowseEdit(kind, kind == CBrowseEdit::KIND_FILE ? "Choose a file" : "Choose a folder"));
        RECT rc = {10, 10, 250, 32};
        ASSERT_TRUE(m_edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rc, &m_host, 50));
        m_edit->SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
        // The browse button may appear only after Create has returned, so messages are pumped
        // until it is there.
        ASSERT_TRUE(PumpUntil([&] { return m_edit->GetDlgItem(CButtonEdit::kButtonId) != nullptr; }));
    }
    CHostWnd m_host;
    std::unique_ptr<CBrowseEdit> m_edit;
};

TEST_F(BrowseEditTest, PutsItsButtonAtTheRightEndAndKeepsTheTextClearOfIt)
{
    Make(CBrowseEdit::KIND_FILE);
    CBrowseEdit& edit = *m_edit;
    edit.SetWindowText("C:\\some\\path\\file.txt");
    uikit_test::SaveWindowShot(m_host, "browse-edit");
    // 240 is the width the edit already has; 180 shows that the button and the margin follow a
    // change of size.
    for (int width : {240, 180}) {
        edit.SetWindowPos(nullptr, 0, 0, width, 22, SWP_NOMOVE | SWP_NOZORDER);
        RECT client;
        edit.GetClientRect(&client);
        const int h = client.bottom;
        RECT button = ChildRect(edit.GetDlgItem(CButtonEdit::kButtonId));
        // The button is a square as high as the client area, at its right end: in a client area of
        // 180 x 22 it covers x from 158 to 180.
        EXPECT_EQ(RectText(RECT{client.right - h, 0, client.right, h}), RectText(button)) << width;
        // The high word holds the right margin, as in EM_GETMARGINS; it equals the button's width,
        // so the text stops where the button begins.
        EXPECT_EQ(h, HIWORD(edit.GetMargins())) << width;
    }
    EXPECT_STREQ("Choose a file", edit.GetButton().GetToolTipText());
}

TEST_F(BrowseEditTest, FileChooserAnsweredSetsThePathAndTellsTheParentCancelledChangesNothing)
{
    Make(CBrowseEdit::KIND_FILE);
    CBrowseEdit& edit = *m_edit;
    edit.SetWindowText("untouched");
    EXPECT_TRUE(ClickBrowseButton(edit, &Cancel));
    // Handles what is still queued, so that a notification posted late would be counted by the
    // checks below.
    uikit_test::PumpPending();
    EXPECT_STREQ("untouched", edit.GetWindowText());
    EXPECT_EQ(0, m_host.Count(MsgFileBrowsed));

    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    std::string file = std::string(dir) + "browse-edit-choice.txt";
    // The file is really created, so a chooser that accepts nothing but existing files can take
    // the name.
    HANDLE h = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ::CloseHandle(h);
    EXPECT_TRUE(ClickBrowseButton(edit, [&](HWND chooser) {
        // The file name field is a combo box (cmb13) or an edit (edt1), depending on the dialog's style.
        if (!::SetDlgItemTextA(chooser, 0x47C, file.c_str()))
            ::SetDlgItemTextA(chooser, 0x480, file.c_str());
        ::PostMessageA(chooser, WM_COMMAND, IDOK, 0);
    }));
    // The notification may arrive after the chooser has closed, hence the wait; it must come once
    // for the answered chooser and not for the cancelled one.
    ASSERT_TRUE(PumpUntil([&] { return m_host.Count(MsgFileBrowsed) == 1; }, 5000));
    // Compared without regard to case, because the chooser may return the path in another case and
    // Windows file names do not distinguish it.
    EXPECT_EQ(0, lstrcmpiA(file.c_str(), edit.GetWindowText()));
    ::DeleteFileA(file.c_str());
}

TEST_F(BrowseEditTest, FolderChooserCancelledChangesNothing)
{
    Make(CBrowseEdit::KIND_FOLDER);
    m_edit->SetWindowText("C:\\kept");
    EXPECT_TRUE(ClickBrowseButton(*m_edit, &Cancel));
    uikit_test::PumpPending();
    // Neither the text nor the parent may notice a cancelled folder chooser, the same rule as for
    // files.
    EXPECT_STREQ("C:\\kept", m_edit->GetWindowText());
    EXPECT_EQ(0, m_host.Count(MsgFolderBrowsed));
}

TEST(ImageToolBar, TakesTheLastLineOfEachCommandStringAsTheButtonText)
{
    CHostWnd host;
    ASSERT_TRUE(host.Create("tool bar", 400, 90));
    CImageToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR, TRUE));
    // The three image lists come from the same strip: 72 pixels wide, it gives three images of 24
    // x 24.
    ASSERT_TRUE(bar.SetImageLists(IDB_TEST_STRIP, IDB_TEST_STRIP, IDB_TEST_STRIP, 24, 24, 3));
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_FLAT);
    ASSERT_EQ(5, bar.GetCount());
    EXPECT_STREQ("Add", bar.GetButtonText(0));
    EXPECT_STREQ("Whole", bar.GetButtonText(1));
    EXPECT_STREQ("", bar.GetButtonText(3));
    EXPECT_STREQ("Last", bar.GetButtonText(4));
    // Reads the count back from the control itself, which shows that the hot list reached it and
    // was cut into three images.
    EXPECT_EQ(3, static_cast<int>(ImageList_GetImageCount(
                     reinterpret_cast<HIMAGELIST>(bar.SendMessage(TB_GETHOTIMAGELIST)))));

    bar.SetButtonDropDown(ID_TEST_LINES);
    bar.EnableDropDownArrows();
    TBBUTTON b = {};
    // The drop-down was set by command id but is read back by position: the command sits at index
    // 4, the last of the five buttons.
    bar.SendMessage(TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&b));
    EXPECT_TRUE(b.fsStyle & BTNS_DROPDOWN);
    EXPECT_TRUE(bar.SendMessage(TB_GETEXTENDEDSTYLE) & TBSTYLE_EX_DRAWDDARROWS);

    // Every button got the size of the largest.
    RECT first, last;
    ASSERT_TRUE(bar.GetItemRect(0, &first));
    ASSERT_TRUE(bar.GetItemRect(4, &last));
    EXPECT_EQ(first.bottom - first.top, last.bottom - last.top);
    host.SendMessage(WM_SIZE);
    // The bar is given the height it computes for a width of 400 before the picture is taken.
    bar.MoveWindow(0, 0, 400, bar.CalcHeight(400));
    uikit_test::SaveWindowShot(host, "image-toolbar");
}

}  // namespace
