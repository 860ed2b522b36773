// The control window: the scroll bar appearing, scrolling by arrows, pages, the thumb and the wheel, the
// repaint queue filled from another thread, and painting checked by pixels read back from memory DCs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "uikit/HybridCtrl.h"
#include "uikit/HybridElements.h"
#include "uikit/IItemArrangement.h"
#include "uikit/support/HybridTestSupport.h"

namespace
{
// count rows of the given height in the root list.
void PrintRows(CHybridCtrl& ctrl, int count, int height, std::vector<CFixedElement*>* pElements = nullptr)
{
    for (int i = 0; i < count; i++) {
        CFixedElement* e = new CFixedElement(height, 0, i % 2 ? 0x00C000 : 0x008000);
        if (pElements) {
            e->AddRef();
            pElements->push_back(e);
        }
        PrintMarkup(&ctrl, "U(%o%I)", e, i);
    }
}

bool IsBlue(COLORREF c) { return GetBValue(c) > 180 && GetRValue(c) < 120 && GetGValue(c) < 120; }
bool IsLight(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) > 150; }
}

TEST(HybridCtrl, TheScrollBarAppearsOnlyForContentTallerThanTheView)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    CFixedElement* e = new CFixedElement(100);
    e->AddRef();
    PrintMarkup(&ctrl, "U(%o)", e);
    spy.Settle();
    EXPECT_FALSE(ctrl.IsScrollBarShown());
    RECT view;
    ctrl.GetViewRect(&view);
    EXPECT_EQ(200, view.right);
    e->SetHeight(101);
    ctrl.RecalcLayout();
    spy.Settle();
    EXPECT_TRUE(ctrl.IsScrollBarShown());
    ctrl.GetViewRect(&view);
    RECT bar;
    ::GetWindowRect(::GetDlgItem(ctrl.m_hWnd, 1), &bar);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(ctrl.m_hWnd, 1)));
    EXPECT_EQ(200 - (bar.right - bar.left), view.right);
    e->Release();
}

TEST(HybridCtrl, ScrollsByLinesPagesToTheBottomAndByTheWheel)
{
    UINT lines = 3;
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    PrintRows(ctrl, 40, 20);   // 800 pixels in a view 100 high
    spy.Settle();
    ASSERT_TRUE(ctrl.IsScrollBarShown());
    ctrl.SetLineStep(7);
    struct Step
    {
        UINT message;
        WPARAM wParam;
        int expected;
    } steps[] = {
        {WM_VSCROLL, SB_LINEDOWN, 7},
        {WM_VSCROLL, SB_PAGEDOWN, 107},
        {WM_VSCROLL, SB_LINEUP, 100},
        {WM_VSCROLL, SB_PAGEUP, 0},
        {WM_VSCROLL, SB_LINEUP, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0},     // half a notch does not scroll
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 120},  // two notches of three lines
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 60},
        {WM_VSCROLL, SB_BOTTOM, 800 - 100 + 1},                         // the bar's limit
        {WM_VSCROLL, SB_TOP, 0},
    };
    for (const Step& s : steps) {
        ::SendMessageA(ctrl.m_hWnd, s.message, s.wParam, 0);
        EXPECT_EQ(s.expected, ctrl.GetScrollPos()) << s.message << " " << std::hex << s.wParam;
    }
    // Items answer client coordinates: the content moved up by the scroll position.
    ::SendMessageA(ctrl.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
    IItemArrangement* root = nullptr;
    ctrl.GetRootArrangement(&root);
    IHybridItem* hit = nullptr;
    ASSERT_TRUE(root->HitTest({10, 5}, &hit));
    EXPECT_EQ(5, hit->GetId());
    EXPECT_EQ(0, ItemRect(hit).top);
    hit->Release();
    root->Release();
}

TEST(HybridCtrl, EnsureVisibleScrollsTheItemIntoTheView)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    IHybridItem* last = nullptr;
    PrintRows(ctrl, 10, 20);
    PrintMarkup(&ctrl, "U(%o%C)", new CFixedElement(20), &last);
    spy.Settle();
    ctrl.EnsureVisible(last);
    EXPECT_TRUE(PumpUntil([&] { return ctrl.GetScrollPos() == 220 - 100; }));
    EXPECT_EQ(100, ItemRect(last).bottom);
    last->Release();
}

TEST(HybridCtrl, RepaintsQueuedFromAWorkerThreadAllReachTheWindowThread)
{
    CSpyParent spy(200, 200);
    CHybridCtrl& ctrl = spy.Ctrl();
    std::vector<CFixedElement*> elements;
    PrintRows(ctrl, 8, 20, &elements);
    spy.Settle();
    // Let any whole repaint finish first, so that the queued requests are not dropped.
    ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(ctrl.m_hWnd, nullptr, FALSE); }));
    std::vector<long> before;
    for (CFixedElement* e : elements)
        before.push_back(static_cast<long>(e->paints));
    std::atomic<bool> done(false);
    std::thread worker([&] {
        for (int i = 0; i < 10000; i++)
            elements[static_cast<size_t>(i) % elements.size()]->Invalidate();
        done = true;
    });
    bool allPainted = PumpUntil(
        [&] {
            if (!done)
                return false;
            for (size_t i = 0; i < elements.size(); i++)
                if (elements[i]->paints <= before[i])
                    return false;
            return true;
        },
        30000);
    worker.join();
    EXPECT_TRUE(allPainted);
    // Every request of the burst was served; later bursts still work after the queue drained.
    PumpPending();
    long last = elements[0]->paints;
    elements[0]->Invalidate();
    EXPECT_TRUE(PumpUntil([&] { return elements[0]->paints > last; }));
    for (CFixedElement* e : elements)
        e->Release();
}

TEST(HybridCtrl, ProgressOfFiftyInTwoHundredFillsAQuarterAndReads25Percent)
{
    CSpyParent spy(242, 60);
    CHybridCtrl& ctrl = spy.Ctrl();
    IProgressElement* progress = nullptr;
    IProgressElement* full = nullptr;
    PrintMarkup(&ctrl, "p(%r)p(%r)", &progress, &full);
    progress->SetTotal(200);
    progress->SetPos(50);
    full->SetTotal(200);
    full->SetPos(300);   // above the total: shown as the total
    spy.Settle();
    IHybridItem* item = nullptr;
    progress->GetItem(&item);
    RECT rc = ItemRect(item);
    item->Release();
    CCapture shot(ctrl);
    shot.Save("progress");
    int innerLeft = rc.left + 1, innerWidth = rc.right - rc.left - 2;
    int y = rc.top + 1;   // the top edge of the gradient is pure blue where the bar is
    int lastBlue = -1;
    for (int x = innerLeft; x < rc.right - 1; x++)
        if (IsBlue(shot.Pixel(x, y)))
            lastBlue = x;
    EXPECT_EQ(innerLeft + innerWidth / 4 - 1, lastBlue);
    EXPECT_TRUE(IsLight(shot.Pixel(innerLeft + innerWidth / 2, y)));
    // The caption: dark pixels in the middle band, as wide as "25 %" in the control's font.
    int minX = 10000, maxX = -1;
    for (int yy = rc.top + 2; yy < rc.bottom - 2; yy++)
        for (int x = innerLeft; x < rc.right - 1; x++) {
            COLORREF c = shot.Pixel(x, yy);
            if (GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    HDC dc = ::GetDC(ctrl.m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE expected = {}, other = {};
    ::GetTextExtentPoint32A(dc, "25 %", 4, &expected);
    ::GetTextExtentPoint32A(dc, "250 %", 5, &other);
    ::SelectObject(dc, old);
    ::ReleaseDC(ctrl.m_hWnd, dc);
    ASSERT_GT(maxX, minX);
    EXPECT_NEAR(expected.cx, maxX - minX + 1, 3);
    EXPECT_LT(maxX - minX + 1, other.cx - 2);
    EXPECT_NEAR((innerLeft * 2 + innerWidth) / 2, (minX + maxX) / 2, 2);

    IHybridItem* fullItem = nullptr;
    full->GetItem(&fullItem);
    RECT frc = ItemRect(fullItem);
    fullItem->Release();
    EXPECT_TRUE(IsBlue(shot.Pixel(frc.right - 2, frc.top + 1)));
    progress->Release();
    full->Release();
}

TEST(HybridCtrl, TheStripBelowTheContentTakesTheBackgroundColour)
{
    CSpyParent spy(100, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    PrintMarkup(&ctrl, "U(%o)", new CFixedElement(30, 0, 0x0000FF));
    ctrl.SetBackgroundColor(0x00FFFF);
    spy.Settle();
    CCapture shot(ctrl);
    EXPECT_EQ(0x0000FFu, shot.Pixel(50, 10));
    EXPECT_EQ(0x00FFFFu, shot.Pixel(50, 60));
}

namespace
{
// Taller than the view while the view is wide, shorter once the scroll bar narrows it.
class CWidthDependent : public CFixedElement
{
public:
    CWidthDependent() : CFixedElement(0) {}
    int STDMETHODCALLTYPE GetHeight(int width) override
    {
        widths.push_back(width);
        return width >= 200 ? 101 : 99;
    }
    std::vector<int> widths;
};
}

TEST(HybridCtrl, TheScrollBarNarrowsTheItemsOnlyOnceASecond)
{
    CSpyParent spy(200, 100);
    CHybridCtrl& ctrl = spy.Ctrl();
    CWidthDependent* e = new CWidthDependent;
    e->AddRef();
    PrintMarkup(&ctrl, "U(%o)", e);
    PumpPending();
    // Wide: 101 pixels, the bar appears and the items are laid out narrower; narrow they fit, the bar
    // goes again, but no second relayout follows within the second.
    ASSERT_TRUE(PumpUntil([&] {
        MSG msg;
        return !e->widths.empty() && e->widths.back() < 200 &&
               !::PeekMessageA(&msg, ctrl.m_hWnd, MsgHybridRelayout, MsgHybridRelayout, PM_NOREMOVE);
    }));
    PumpPending();
    EXPECT_EQ(99, ctrl.GetContentHeight());
    EXPECT_FALSE(ctrl.IsScrollBarShown());
    EXPECT_LT(e->widths.back(), 200);
    e->Release();
}

TEST(HybridCtrl, ADialogIsSizedToTheControlsContentAndItsButtons)
{
    CSpyParent dialog(300, 400);
    HWND ok = ::CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 0, 0, 75, 23, dialog.m_hWnd,
                                reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
    HWND cancel = ::CreateWindowExA(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE, 0, 0, 60, 20, dialog.m_hWnd,
                                    reinterpret_cast<HMENU>(IDCANCEL), nullptr, nullptr);
    PrintMarkup(&dialog.Ctrl(), "U(%o)U(%o)", new CFixedElement(70), new CFixedElement(50));
    FitDialogToHybridCtrl(&dialog, &dialog.Ctrl());
    RECT ctrl, client, rcOk, rcCancel;
    dialog.Ctrl().GetWindowRect(&ctrl);
    dialog.GetClientRect(&client);
    ::GetWindowRect(ok, &rcOk);
    ::GetWindowRect(cancel, &rcCancel);
    dialog.ScreenToClient(&rcOk);
    dialog.ScreenToClient(&rcCancel);
    EXPECT_EQ(120, ctrl.bottom - ctrl.top);
    EXPECT_EQ(300, ctrl.right - ctrl.left);
    EXPECT_EQ(126, rcOk.top);
    EXPECT_EQ(126, rcCancel.top);
    EXPECT_EQ(75, rcCancel.right - rcCancel.left);     // both take the OK button's size
    EXPECT_EQ(300 - 75 - 6, rcCancel.left);
    EXPECT_EQ(300 - 150 - 12, rcOk.left);
    EXPECT_EQ(126 + 23 + 6, client.bottom);
    EXPECT_EQ(300, client.right);
}
