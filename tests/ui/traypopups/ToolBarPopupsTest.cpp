// The tool bar's traffic-mode and turn-off popups as a user meets them: they open beside their button (to
// its left in the right half of the screen), show the current settings, take a click, and close when they
// lose activation, storing what was chosen.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "PromptTestSupport.h"
#include "ThreadWindows.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/AutoTurnOffDlg.h"
#include "ui/AutoTurnOffPopup.h"
#include "ui/TrafficModePopup.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"

using namespace prompt_test;
using namespace tray_test;

namespace {

// A plain top-level window that owns the popups, as the main frame does.
class COwnerWindow
{
public:
    COwnerWindow()
    {
        // Attach ties the wrapper to a window made by the plain API call, so that Get() can be
        // passed to Open as a parent.
        m_wnd.Attach(::CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                       ::GetModuleHandleA(nullptr), nullptr));
    }
    // Detach hands the handle back first, so the wrapper no longer refers to the window while it
    // is being destroyed.
    ~COwnerWindow() { ::DestroyWindow(m_wnd.Detach()); }
    CWnd* Get() { return &m_wnd; }

private:
    CWnd m_wnd;
};

RECT ScreenRect(HWND h)
{
    RECT rc;
    ::GetWindowRect(h, &rc);
    return rc;
}

// Clicks the control at the centre of the item, as the mouse would.
void ClickItem(CHybridCtrl& ctrl, IHybridItem* pItem)
{
    RECT rc;
    pItem->GetRect(&rc);
    // The item's rectangle counts from the top of the content, the mouse message from the top of
    // the visible area, so the scroll position comes off y: an item from 200 to 220 with the
    // control scrolled by 50 is clicked at 160. Both messages are posted, so nothing happens until
    // the caller pumps.
    LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 - ctrl.GetScrollPos());
    ::PostMessageA(ctrl.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(ctrl.m_hWnd, WM_LBUTTONUP, 0, at);
}

// The framed row of the id under pItem (AddRef'd), or null.
IHybridItem* FindRowUnder(IHybridItem* pItem, int id)
{
    // The id alone is not enough: an item with the right id but without the framed style is passed
    // over and its children are searched instead.
    if ((pItem->GetStyle() & StyleFramed) && pItem->GetId() == id) {
        pItem->AddRef();
        return pItem;
    }
    // An item without an arrangement is a leaf and ends this branch of the depth-first search.
    IItemArrangement* pArrangement = nullptr;
    if (!pItem->GetArrangement(&pArrangement))
        return nullptr;
    CUnknownArray children;
    pArrangement->GetChildren(children);
    pArrangement->Release();
    // The reference taken at the match travels up through the recursion unchanged, so the
    // outermost caller has exactly one Release to make.
    for (int i = 0; i < children.GetSize(); i++)
        if (IHybridItem* pFound = FindRowUnder(children.Get<IHybridItem>(i), id))
            return pFound;
    return nullptr;
}

IHybridItem* FindRow(CHybridCtrl& ctrl, int id)
{
    IHybridItem* pRoot = nullptr;
    if (!ctrl.GetRootItem(&pRoot))
        return nullptr;
    // The row holds a reference of its own, so the root can be released before the row is
    // returned, even when the two are the same item.
    IHybridItem* pFound = FindRowUnder(pRoot, id);
    pRoot->Release();
    return pFound;
}

}  // namespace

TEST(ToolBarPopupPlacement, OpensRightOfTheButtonOrLeftOfItInTheRightHalf)
{
    // With a popup 150 wide on a screen 1280 wide the middle is 640, and the button's left edge
    // decides: at 640 the popup still starts at the button's right edge, 682; at 641 it moves to
    // 641 - 150 = 491. The top is the button's top in either case.
    struct Case
    {
        RECT button;
        int x, y;
    } cases[] = {
        {{10, 20, 52, 62}, 52, 20},
        {{640, 20, 682, 62}, 682, 20},
        {{641, 30, 683, 72}, 641 - 150, 30},
        {{1200, 5, 1242, 47}, 1200 - 150, 5},
    };
    for (const Case& c : cases) {
        POINT pt = ToolBarPopupOrigin(c.button, 150, 1280);
        EXPECT_EQ(c.x, pt.x) << c.button.left;
        EXPECT_EQ(c.y, pt.y) << c.button.left;
    }
}

TEST(TrafficModePopup, ShowsTheModesWithTheCurrentOneAndAClickSetsAModeAndCloses)
{
    COwnerWindow owner;
    // Set before Open, because the rows are checked below for showing this mode as the selected
    // one.
    SetTrafficMode(TrafficMedium);
    RECT button = {100, 40, 142, 82};
    CTrafficModePopup* pPopup = CTrafficModePopup::Open(owner.Get(), button);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(pPopup, CTrafficModePopup::GetInstance());
    // The handle is kept because pPopup must not be used once the popup has closed; IsWindow on
    // the handle can still be asked then.
    HWND hPopup = pPopup->m_hWnd;
    RECT rc = ScreenRect(hPopup);
    EXPECT_EQ(142, rc.left);
    EXPECT_EQ(40, rc.top);
    EXPECT_EQ(CTrafficModePopup::Width, rc.right - rc.left);
    CHybridCtrl& ctrl = pPopup->GetControl();
    // The extra 2 is a one-pixel border above and below the control; the left and right borders
    // are checked next.
    EXPECT_EQ(ctrl.GetContentHeight() + 2, rc.bottom - rc.top);
    RECT inside;
    ::GetWindowRect(ctrl.m_hWnd, &inside);
    EXPECT_EQ(rc.left + 1, inside.left);
    EXPECT_EQ(rc.right - 1, inside.right);

    const char* const names[] = {"Fast", "Medium", "Slow", "Stopped"};
    // The id serves both as the row's id and as the index of its name, and the names appear just
    // in failure messages.
    for (int id = 0; id < 4; id++) {
        IHybridItem* pRow = FindRow(ctrl, id);
        ASSERT_NE(nullptr, pRow) << id;
        EXPECT_EQ(id == TrafficMedium, pRow->IsSelected()) << names[id];
        pRow->Release();
    }
    SaveWindowShot(hPopup, "traffic-mode-popup");
    // Still open: nothing took the activation from it meanwhile.
    ASSERT_EQ(pPopup, CTrafficModePopup::GetInstance());

    IHybridItem* pSlow = FindRow(ctrl, TrafficSlow);
    ASSERT_NE(nullptr, pSlow);
    ClickItem(ctrl, pSlow);
    // Released before the pumping below, so the test holds no reference to the row while the
    // posted click closes the popup.
    pSlow->Release();
    EXPECT_TRUE(PumpUntil([] { return CTrafficModePopup::GetInstance() == nullptr; }));
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(TrafficSlow, GetTrafficMode());
    // The mode outlives the popup and is shared by the tests, so it is put back.
    SetTrafficMode(TrafficFast);
}

TEST(TrafficModePopup, ClosesWhenItLosesActivationWithoutChangingTheMode)
{
    COwnerWindow owner;
    SetTrafficMode(TrafficFast);
    RECT button = {1000, 40, 1042, 82};
    CTrafficModePopup* pPopup = CTrafficModePopup::Open(owner.Get(), button);
    ASSERT_NE(nullptr, pPopup);
    HWND hPopup = pPopup->m_hWnd;
    // The popup lies left of the button here, which needs a display whose middle is left of x =
    // 1000.
    EXPECT_EQ(1000 - CTrafficModePopup::Width, ScreenRect(hPopup).left);
    ::SendMessageA(hPopup, WM_ACTIVATE, WA_INACTIVE, 0);
    // WM_ACTIVATE was sent, not posted, so the popup must already be gone when the call returns;
    // no pumping is needed.
    EXPECT_EQ(nullptr, CTrafficModePopup::GetInstance());
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(TrafficFast, GetTrafficMode());
}

TEST(AutoTurnOffPopup, ShowsTheSettingAndStoresTheBoxesWhenItCloses)
{
    COwnerWindow owner;
    // One flag set and two clear, so a popup that ignored the setting would fail one of the three
    // checks below.
    SetAutoTurnOff(TurnOffExit);
    RECT button = {200, 40, 242, 82};
    CAutoTurnOffPopup* pPopup = CAutoTurnOffPopup::Open(owner.Get(), button);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(pPopup, CAutoTurnOffPopup::GetInstance());
    HWND hPopup = pPopup->m_hWnd;
    RECT rc = ScreenRect(hPopup);
    EXPECT_EQ(242, rc.left);
    EXPECT_EQ(40, rc.top);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), pPopup->GetControl().GetBackgroundColor());
    ICheckElement* pHangUp = pPopup->GetCheckBox(TurnOffHangUp);
    ICheckElement* pExit = pPopup->GetCheckBox(TurnOffExit);
    ICheckElement* pShutDown = pPopup->GetCheckBox(TurnOffShutDown);
    ASSERT_TRUE(pHangUp && pExit && pShutDown);
    EXPECT_FALSE(pHangUp->GetCheck());
    EXPECT_TRUE(pExit->GetCheck());
    EXPECT_FALSE(pShutDown->GetCheck());
    SaveWindowShot(hPopup, "auto-turn-off-popup");
    ASSERT_EQ(pPopup, CAutoTurnOffPopup::GetInstance());

    // A click on "Hang Up" checks it; the setting changes only when the popup closes.
    IHybridItem* pItem = nullptr;
    pHangUp->GetItem(&pItem);
    ASSERT_NE(nullptr, pItem);
    ClickItem(pPopup->GetControl(), pItem);
    pItem->Release();
    // The posted click is handled during this wait. The popup stays open, so pHangUp may still be
    // used.
    EXPECT_TRUE(PumpUntil([&] { return pHangUp->GetCheck(); }));
    EXPECT_EQ(DWORD(TurnOffExit), GetAutoTurnOff());
    ::SendMessageA(hPopup, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(nullptr, CAutoTurnOffPopup::GetInstance());
    EXPECT_FALSE(::IsWindow(hPopup));
    // The flags combine as bits: the box for TurnOffExit was left checked, so the click adds
    // TurnOffHangUp to it instead of replacing it.
    EXPECT_EQ(DWORD(TurnOffHangUp | TurnOffExit), GetAutoTurnOff());
    SetAutoTurnOff(0);
}
