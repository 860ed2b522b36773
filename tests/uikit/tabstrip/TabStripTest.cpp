// The tab strip in a small window: its layout (empty tabs, separators, overlaps, icons, the width limit and
// even shrinking inside the right edge), one layout for many insertions, the selection by click and
// Ctrl-click with what it tells the parent, and its drawing read back from a memory DC.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UikitTestSupport.h"
#include "uikit/PowerTabCtrl.h"
#include "uikit/ToolkitMessages.h"

using uikit_test::CHostWnd;
using uikit_test::ColorText;
using uikit_test::CPixelCanvas;
using uikit_test::PumpUntil;

namespace {

const UINT kStripId = 321;

SIZE TextSize(const char* text)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size;
}

HICON SmallIcon()
{
    return static_cast<HICON>(::CopyImage(::LoadIconA(nullptr, IDI_INFORMATION), IMAGE_ICON, 16, 16, 0));
}

std::string RectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

class TabStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Create("tab strip", 520, 60));
        ASSERT_TRUE(m_strip.Create(&m_host, kStripId));
        m_strip.MoveWindow(0, 10, 500, 30);
    }
    // Lets the posted layout run.
    void Settle()
    {
        uikit_test::PumpPending();
        ASSERT_TRUE(PumpUntil([&] { return !HasQueuedLayout(); }, 5000));
    }
    bool HasQueuedLayout()
    {
        MSG msg;
        return ::PeekMessageA(&msg, m_strip, MsgTabRelayout, MsgTabRelayout, PM_NOREMOVE) != FALSE;
    }
    const RECT& Rect(int i) { return m_strip.GetTab(i)->m_rect; }
    void Press(POINT pt, WPARAM keys = 0)
    {
        m_strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(pt.x, pt.y));
        m_strip.SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(pt.x, pt.y));
        uikit_test::PumpPending();
    }
    std::vector<int> Selected()
    {
        std::vector<int> out;
        for (int i = 0; i < m_strip.GetTabCount(); ++i)
            if (m_strip.GetTab(i)->m_bSelected)
                out.push_back(i);
        return out;
    }
    POINT Inside(int i) { return POINT{(Rect(i).left + Rect(i).right) / 2, 3}; }

    CHostWnd m_host;
    CPowerTabCtrl m_strip;
};

TEST_F(TabStripTest, LaysTabsOutFromTheirTextsIconsAndSeparatorsOverlappingByFourPixels)
{
    EXPECT_STREQ(CPowerTabCtrl::kClassName, "Orvane_PowerTabCtrl");
    char cls[64] = {};
    ::GetClassNameA(m_strip, cls, sizeof cls);
    EXPECT_STREQ("Orvane_PowerTabCtrl", cls);

    m_strip.InsertTab(0, "");
    m_strip.InsertTab(1, "Downloads", nullptr, "All downloads");
    m_strip.InsertSeparator(2);
    m_strip.InsertTab(3, "Icon", SmallIcon());
    Settle();
    const SIZE text = TextSize("Downloads");
    const SIZE icon = TextSize("Icon");
    EXPECT_EQ("0,0,24,6", RectText(Rect(0)));   // an empty tab
    EXPECT_EQ(RectText(RECT{20, 0, 20 + text.cx + 24, text.cy + 10}), RectText(Rect(1)));
    const int sepLeft = Rect(1).right - 4;
    EXPECT_EQ(RectText(RECT{sepLeft, 0, sepLeft + 19, 0}), RectText(Rect(2)));   // a separator
    const int iconLeft = Rect(2).right - 4;
    EXPECT_EQ(RectText(RECT{iconLeft, 0, iconLeft + icon.cx + 16 + 3 + 24, 16 + 10}), RectText(Rect(3)));
    EXPECT_EQ(std::max<int>(text.cy + 10, 26), m_strip.m_nTallestTab);

    m_strip.m_nMaxTabWidth = 40;
    m_strip.SetTabText(1, "Downloads and more");
    m_strip.SetTabText(0, "");        // ignored
    m_strip.SetTabText(9, "nothing");  // ignored
    Settle();
    EXPECT_STREQ("", m_strip.GetTab(0)->m_strText);
    EXPECT_EQ(40, Rect(1).right - Rect(1).left);
}

TEST_F(TabStripTest, ManyInsertionsMakeOneLayout)
{
    Settle();
    for (int i = 0; i < 10; ++i)
        m_strip.InsertTab(i, "Tab");
    int layouts = 0;
    MSG msg;
    while (::PeekMessageA(&msg, m_strip, MsgTabRelayout, MsgTabRelayout, PM_REMOVE)) {
        ++layouts;
        ::DispatchMessageA(&msg);
    }
    EXPECT_EQ(1, layouts);
    EXPECT_GT(Rect(9).right, 0);
}

TEST_F(TabStripTest, TabsTooWideForTheStripShrinkEvenlyInsideTheRightEdge)
{
    for (int i = 0; i < 6; ++i)
        m_strip.InsertTab(i, ("Category " + std::to_string(i)).c_str());
    Settle();
    std::vector<int> widths;
    for (int i = 0; i < 6; ++i)
        widths.push_back(Rect(i).right - Rect(i).left);
    const int natural = Rect(5).right;
    ASSERT_LT(natural, 500);

    const int narrow = 200;
    m_strip.MoveWindow(0, 10, narrow, 30);
    Settle();
    const int a = (narrow - natural) / 6;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(widths[i] + a - 1, Rect(i).right - Rect(i).left) << i;
        if (i > 0)
            EXPECT_EQ(Rect(i - 1).right - 4, Rect(i).left) << i;
    }
    EXPECT_LE(Rect(5).right, narrow);
    EXPECT_GT(Rect(5).right, narrow - 6);
    uikit_test::SaveWindowShot(m_host, "tab-strip-shrunk");
}

TEST_F(TabStripTest, ClicksSelectOneTabTheLaterOfTwoOverlappingAndTellTheParent)
{
    m_strip.InsertTab(0, "Alpha");
    m_strip.InsertTab(1, "Beta");
    m_strip.InsertSeparator(2);
    m_strip.InsertTab(3, "Gamma");
    Settle();

    m_host.m_received.clear();
    Press(Inside(0));
    EXPECT_EQ(std::vector<int>{0}, Selected());
    EXPECT_EQ(0, m_strip.GetCurSel());
    ASSERT_EQ(1, m_host.Count(MsgSelChanged));
    EXPECT_EQ(static_cast<WPARAM>(kStripId), m_host.m_received.back().second);

    // In the 4 pixels where Alpha and Beta overlap, Beta (the later one) is hit.
    Press(POINT{Rect(0).right - 2, 3});
    EXPECT_EQ(std::vector<int>{1}, Selected());
    EXPECT_EQ(1, m_strip.GetPressedTab());

    // Below every tab: nothing changes, nothing is posted.
    m_host.m_received.clear();
    Press(POINT{Inside(0).x, m_strip.m_nTallestTab + 2});
    EXPECT_EQ(std::vector<int>{1}, Selected());
    EXPECT_EQ(0, m_host.Count(MsgSelChanged));

    // A separator is never selected. Its height is 0: its rectangle holds no point, so a click there
    // misses; a separator made taller by the owner is hit and deselects everything.
    m_strip.GetTab(2)->m_rect.bottom = m_strip.m_nTallestTab;
    Press(POINT{(Rect(1).right + Rect(3).left) / 2, 3});
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(-1, m_strip.GetCurSel());
    EXPECT_EQ(1, m_host.Count(MsgSelChanged));

    // The right button tells the parent and leaves the selection.
    Press(Inside(3));
    m_host.m_received.clear();
    m_strip.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(Inside(0).x, 3));
    uikit_test::PumpPending();
    EXPECT_EQ(1, m_host.Count(MsgTabRightClick));
    EXPECT_EQ(std::vector<int>{3}, Selected());
}

TEST_F(TabStripTest, CtrlClickTogglesTabsWhenMultiSelectIsOn)
{
    for (int i = 0; i < 4; ++i)
        m_strip.InsertTab(i, ("Filter " + std::to_string(i)).c_str());
    Settle();
    Press(Inside(1));
    Press(Inside(1), MK_CONTROL);
    EXPECT_TRUE(Selected().empty());   // the only selected tab toggled off
    Press(Inside(1), MK_CONTROL);
    Press(Inside(2), MK_CONTROL);
    EXPECT_EQ((std::vector<int>{1, 2}), Selected());
    uikit_test::SaveWindowShot(m_host, "tab-strip-selection");

    // A run of adjacent selected tabs is drawn as one white tab: where the two tabs' own shapes would
    // leave the face colour between them, the run is white.
    RECT client;
    m_strip.GetClientRect(&client);
    CPixelCanvas canvas(client.right, client.bottom, RGB(1, 2, 3));
    m_strip.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    const int bottom = Rect(1).bottom;
    EXPECT_EQ(ColorText(RGB(255, 255, 255)), ColorText(canvas.At(Rect(1).right - 6, bottom - 3)));
    EXPECT_EQ(ColorText(RGB(0xE6, 0xE6, 0xE6)), ColorText(canvas.At(Inside(0).x, bottom - 5)));
    EXPECT_EQ(ColorText(::GetSysColor(COLOR_BTNFACE)), ColorText(canvas.At(client.right - 2, bottom - 3)));

    m_strip.m_bMultiSelect = 0;
    Press(Inside(3), MK_CONTROL);
    EXPECT_EQ(std::vector<int>{3}, Selected());
}

TEST_F(TabStripTest, DataPointersStayWithTheirTabsAndRemoveAllEmptiesTheStrip)
{
    int a = 1, b = 2;
    m_strip.InsertTab(0, "A");
    m_strip.InsertTab(1, "B");
    m_strip.SetTabData(0, &a);
    m_strip.SetTabData(1, &b);
    m_strip.InsertTab(0, "First");
    EXPECT_EQ(&a, m_strip.GetTabData(1));
    EXPECT_EQ(&b, m_strip.GetTabData(2));
    EXPECT_EQ(nullptr, m_strip.GetTabData(7));
    m_strip.RemoveAllTabs();
    EXPECT_EQ(0, m_strip.GetTabCount());
    EXPECT_EQ(-1, m_strip.GetCurSel());
}

TEST_F(TabStripTest, HoveringMakesATabHotAndGivesTheTooltipItsText)
{
    m_strip.InsertTab(0, "Results", SmallIcon(), "Search results");
    m_strip.InsertTab(1, "Scanned Pages", SmallIcon(), "Pages looked at");
    Settle();
    m_strip.GetTab(0)->m_bSelected = 1;
    for (int round = 0; round < 3; ++round) {
        m_strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Inside(1).x, 3));
        m_strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Inside(0).x, 3));
    }
    m_strip.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(Inside(1).x, 3));
    EXPECT_TRUE(m_strip.GetTab(1)->m_bHot);
    EXPECT_FALSE(m_strip.GetTab(0)->m_bHot);
    // One tool, re-registered with the hot tab's text, not one per hover.
    EXPECT_EQ(1, m_strip.GetToolTip().SendMessage(TTM_GETTOOLCOUNT));
    EXPECT_STREQ("Pages looked at", m_strip.GetToolTip().GetToolText(m_strip, CPowerTabCtrl::kToolId));
    uikit_test::SaveWindowShot(m_host, "tab-strip-icons");
    // The cursor is not over the strip: the hover timer clears the hot tab.
    ::SetCursorPos(1000, 900);
    EXPECT_TRUE(PumpUntil([&] { return !m_strip.GetTab(1)->m_bHot; }, 5000));
}

}  // namespace
