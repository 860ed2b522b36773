// The popup base as its owners meet it: while a popup is open its owner (and the owner's parents) keep an
// active caption; closing puts every hooked window procedure back, in whatever order several popups close;
// Close runs once and deletes the popup once, also when it is called again while running, from the
// popup's own handler, or when the owner goes away first.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "TestResources.h"
#include "UikitTestSupport.h"
#include "uikit/PopupDialog.h"

using uikit_test::CHostWnd;

namespace {

struct PopupCounts
{
    int closes = 0;       // OnClose calls
    int deleted = 0;      // destructor runs
    int deletedWhileInHandler = -1;
    bool closeOnDeactivate = false;
};
PopupCounts g_counts;

class CTestPopup : public CPopupDialog
{
public:
    CTestPopup(CWnd* pOwner, BOOL bBorder = TRUE) : CPopupDialog(IDD_TEST_POPUP, pOwner, bBorder) {}
    ~CTestPopup() override { ++g_counts.deleted; }

    static CTestPopup* Open(CWnd* pOwner, int x = 200, int y = 200)
    {
        CTestPopup* p = new CTestPopup(pOwner);
        if (!p->Create()) {
            delete p;
            return nullptr;
        }
        p->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        p->ShowWindow(SW_SHOWNA);
        return p;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Like the program's popups (where one is open at a time): losing the activation closes the popup.
        if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && g_counts.closeOnDeactivate)
            Close();
        if (message == WM_APP) {
            Close();
            g_counts.deletedWhileInHandler = g_counts.deleted;
            return 0;
        }
        return CPopupDialog::WindowProc(message, wParam, lParam);
    }

protected:
    void OnClose() override
    {
        ++g_counts.closes;
        Close();   // a second call while the first runs does nothing
    }
};

// An owner that records the activation messages it is given.
class COwnerWnd : public CHostWnd
{
public:
    std::vector<WPARAM> m_ncActivate;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCACTIVATE)
            m_ncActivate.push_back(wParam);
        return CHostWnd::WindowProc(message, wParam, lParam);
    }
};

LONG_PTR ProcOf(HWND h) { return ::GetWindowLongPtrA(h, GWLP_WNDPROC); }

class PopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_counts = PopupCounts();
        ASSERT_TRUE(m_owner.Create("owner", 300, 200));
        m_ownerProc = ProcOf(m_owner);
    }
    COwnerWnd m_owner;
    LONG_PTR m_ownerProc = 0;
};

TEST_F(PopupTest, OwnerKeepsItsActiveCaptionWhileOpenAndItsProcedureAfterClose)
{
    CTestPopup* popup = CTestPopup::Open(&m_owner);
    ASSERT_NE(nullptr, popup);
    EXPECT_NE(m_ownerProc, ProcOf(m_owner));
    EXPECT_EQ(1, CPopupDialog::GetHookedWindowCount());
    uikit_test::SaveWindowShot(*popup, "popup");

    m_owner.m_ncActivate.clear();
    EXPECT_EQ(1, m_owner.SendMessage(WM_NCACTIVATE, FALSE));
    m_owner.SendMessage(WM_NCACTIVATE, TRUE);
    ASSERT_EQ(1u, m_owner.m_ncActivate.size());   // the deactivation never arrived
    EXPECT_EQ(static_cast<WPARAM>(TRUE), m_owner.m_ncActivate[0]);

    HWND hPopup = *popup;
    popup->Close();
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(1, g_counts.closes);
    EXPECT_EQ(1, g_counts.deleted);
    EXPECT_EQ(m_ownerProc, ProcOf(m_owner));
    EXPECT_EQ(0, CPopupDialog::GetHookedWindowCount());

    m_owner.m_ncActivate.clear();
    m_owner.SendMessage(WM_NCACTIVATE, FALSE);
    EXPECT_EQ(1u, m_owner.m_ncActivate.size());
}

TEST_F(PopupTest, TheOwnersParentsAreHookedAndRestoredToo)
{
    CHostWnd child;
    RECT rc = {10, 10, 110, 60};
    ASSERT_TRUE(child.CreateEx(0, CWnd::RegisterWndClass(0), "child", WS_CHILD | WS_VISIBLE, rc, &m_owner, 5));
    const LONG_PTR childProc = ProcOf(child);
    CTestPopup* popup = CTestPopup::Open(&child);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(2, CPopupDialog::GetHookedWindowCount());
    EXPECT_NE(childProc, ProcOf(child));
    EXPECT_NE(m_ownerProc, ProcOf(m_owner));
    popup->Close();
    EXPECT_EQ(childProc, ProcOf(child));
    EXPECT_EQ(m_ownerProc, ProcOf(m_owner));
    EXPECT_EQ(1, g_counts.deleted);
}

TEST_F(PopupTest, TwoPopupsOverOneOwnerRestoreItInEitherOrderOfClosing)
{
    for (bool firstOpenedClosesFirst : {true, false}) {
        g_counts = PopupCounts();
        CTestPopup* a = CTestPopup::Open(&m_owner, 200, 200);
        CTestPopup* b = CTestPopup::Open(&m_owner, 400, 200);
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        EXPECT_EQ(2, CPopupDialog::GetHookedWindowCount());
        if (firstOpenedClosesFirst) {
            a->Close();
            EXPECT_EQ(m_ownerProc, ProcOf(m_owner)) << "after the first popup closed";
            b->Close();
        } else {
            b->Close();
            EXPECT_EQ(m_ownerProc, ProcOf(m_owner)) << "after the second popup closed";
            a->Close();
        }
        EXPECT_EQ(m_ownerProc, ProcOf(m_owner)) << (firstOpenedClosesFirst ? "a, b" : "b, a");
        EXPECT_EQ(0, CPopupDialog::GetHookedWindowCount());
        EXPECT_EQ(2, g_counts.deleted);
        EXPECT_EQ(2, g_counts.closes);
        // The owner still works: its own procedure answers.
        m_owner.m_ncActivate.clear();
        m_owner.SendMessage(WM_NCACTIVATE, FALSE);
        EXPECT_EQ(1u, m_owner.m_ncActivate.size());
    }
}

TEST_F(PopupTest, CloseFromTheDeactivationWhileClosingRunsOnce)
{
    g_counts.closeOnDeactivate = true;
    CTestPopup* popup = CTestPopup::Open(&m_owner);
    ASSERT_NE(nullptr, popup);
    ::SetActiveWindow(*popup);
    ASSERT_TRUE(uikit_test::PumpUntil([&] { return ::GetActiveWindow() == popup->GetSafeHwnd(); }, 5000));
    // Destroying the active popup deactivates it: its handler calls Close again, which returns at once.
    popup->Close();
    EXPECT_EQ(1, g_counts.closes);
    EXPECT_EQ(1, g_counts.deleted);
    EXPECT_EQ(0, CPopupDialog::GetHookedWindowCount());
    EXPECT_EQ(m_ownerProc, ProcOf(m_owner));
}

TEST_F(PopupTest, CloseFromThePopupsOwnHandlerDeletesItOnlyAfterTheHandlerReturned)
{
    CTestPopup* popup = CTestPopup::Open(&m_owner);
    ASSERT_NE(nullptr, popup);
    HWND hPopup = *popup;
    ::SendMessageA(hPopup, WM_APP, 0, 0);
    EXPECT_EQ(0, g_counts.deletedWhileInHandler);
    EXPECT_EQ(1, g_counts.deleted);
    EXPECT_FALSE(::IsWindow(hPopup));
    EXPECT_EQ(m_ownerProc, ProcOf(m_owner));
}

TEST_F(PopupTest, EscapeAndWmCloseClosePopupsOnce)
{
    for (UINT message : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
        g_counts = PopupCounts();
        CTestPopup* popup = CTestPopup::Open(&m_owner);
        ASSERT_NE(nullptr, popup);
        ::SendMessageA(*popup, message, message == WM_COMMAND ? IDCANCEL : 0, 0);
        EXPECT_EQ(1, g_counts.deleted) << message;
        EXPECT_EQ(m_ownerProc, ProcOf(m_owner)) << message;
    }
}

TEST_F(PopupTest, APopupWhoseOwnerIsDestroyedDeletesItselfOnceAndUnhooks)
{
    COwnerWnd* pOwner = new COwnerWnd;
    ASSERT_TRUE(pOwner->Create("short-lived owner", 100, 100));
    CTestPopup* popup = CTestPopup::Open(pOwner);
    ASSERT_NE(nullptr, popup);
    EXPECT_EQ(1, CPopupDialog::GetHookedWindowCount());
    delete pOwner;   // destroys its window and, with it, the owned popup
    EXPECT_EQ(1, g_counts.deleted);
    EXPECT_EQ(0, CPopupDialog::GetHookedWindowCount());
}

}  // namespace
