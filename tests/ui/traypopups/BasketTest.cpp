// The Basket in a window of the test process: where it opens in the work area, its transparency from the
// options (clamped to 10-255), its stored position, the lock command, and URLs dropped on it (its drop
// target called as the system calls it) that become downloads of the real downloader from nginx, paused,
// started or first shown in the New Download dialog as the options say. Its picture is read back from a
// memory DC; the menus get the category folders.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "DownloaderTestSupport.h"
#include "DragData.h"
#include "PromptTestSupport.h"
#include "ThreadWindows.h"
#include "core/Settings.h"
#include "engine/IDownloadItem.h"
#include "resources/resource.h"
#include "ui/BasketDlg.h"
#include "ui/MainFrame.h"
#include "ui/NewDownloadDlg.h"
#include "ui/OptionsPages.h"
#include "ui/TrafficHistory.h"
#include "classlib/OffscreenDC.h"
#include "uikit/WindowFunctions.h"

using namespace prompt_test;
using namespace tray_test;

namespace {

// Tests open the Basket in their own process, feed it moves, timer ticks, commands and dragged
// data, and read the result from the window, the settings and the downloader. OleScope keeps OLE
// initialised for the fixture's lifetime and balances OleInitialize only if it succeeded.
// BasketTest resets the stored options and position around each test, because they are shared
// settings. A test stores its options first and then sends the tick or the drop that has to obey
// them. Placement, drawing and menu filling are checked without a Basket window.
class OleScope
{
public:
    OleScope() : m_ok(SUCCEEDED(::OleInitialize(nullptr))) {}
    ~OleScope()
    {
        if (m_ok)
            ::OleUninitialize();
    }

private:
    bool m_ok;
};

class BasketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetBasketOptions(CBasketOptions());
        SetBasketPos(POINT{0, 0});
    }
    void TearDown() override
    {
        // Deleting null is harmless when a test never opened the Basket. The settings are reset
        // after the delete, so nothing the window stored is left for the next test.
        delete m_pBasket;
        SetBasketOptions(CBasketOptions());
        SetBasketPos(POINT{0, 0});
    }
    HWND Open()
    {
        // Stored before creation is tried, so TearDown frees the object even if CreateBasket
        // fails. A test that opens a second Basket has to delete the first, since the pointer is
        // overwritten.
        m_pBasket = new CBasketDlg;
        if (!m_pBasket->CreateBasket())
            return nullptr;
        m_pBasket->ShowWindow(SW_SHOWNOACTIVATE);
        return m_pBasket->m_hWnd;
    }
    // Drags the data over the Basket and drops it; the effects the target answered.
    std::pair<DWORD, DWORD> DragAndDrop(CDragData& data)
    {
        IDropTarget* pTarget = &m_pBasket->GetDropTarget();
        RECT rc;
        ::GetWindowRect(m_pBasket->m_hWnd, &rc);
        POINTL pt = {rc.left + 5, rc.top + 5};
        // The effect goes in as what the source allows and comes back as what the target chose. It
        // is set up afresh for the drop because DragEnter has overwritten it.
        DWORD enter = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        pTarget->DragEnter(&data, MK_LBUTTON, pt, &enter);
        DWORD drop = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        // The key state is 0 because the button has been released. Drop is called even after
        // DragEnter has refused, which shows that the target turns unsuitable data away in both
        // calls.
        pTarget->Drop(&data, 0, pt, &drop);
        return {enter, drop};
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so OLE is up for as
    // long as the Basket and its drop target exist.
    OleScope m_ole;
    CBasketDlg* m_pBasket = nullptr;
};

RECT WorkArea()
{
    RECT rc = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

// Answers false for a window that is not layered, or is layered without an alpha value; alpha is
// then not to be used.
bool GetAlpha(HWND h, BYTE* alpha)
{
    COLORREF key = 0;
    DWORD flags = 0;
    return (::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_LAYERED) && ::GetLayeredWindowAttributes(h, &key, alpha, &flags) &&
           (flags & LWA_ALPHA);
}

}  // namespace

TEST(BasketPlacement, AStoredPositionInsideTheWorkAreaIsKeptAnyOtherGivesSixSevenths)
{
    const RECT work = {0, 0, 1280, 1000};
    // Multiplying first keeps the integer division useful: 7680 / 7 = 1097 and 6000 / 7 = 857,
    // whereas 6 / 7 alone would be 0.
    const POINT fallback = {1280 * 6 / 7, 1000 * 6 / 7};
    struct Case
    {
        // The right and bottom edges still count as inside: (1280, 1000) is kept, 1281 or 1001 is
        // not. A zero in either coordinate is enough to give the fallback for both.
        POINT stored, expected;
    } cases[] = {
        {{100, 200}, {100, 200}},   {{1280, 1000}, {1280, 1000}}, {{0, 0}, fallback},    {{0, 50}, fallback},
        {{50, 0}, fallback},        {{-20, 50}, fallback},        {{1281, 50}, fallback}, {{50, 1001}, fallback},
    };
    for (const Case& c : cases) {
        POINT pt = CBasketDlg::StartPosition(c.stored, work);
        EXPECT_EQ(c.expected.x, pt.x) << c.stored.x << "," << c.stored.y;
        EXPECT_EQ(c.expected.y, pt.y) << c.stored.x << "," << c.stored.y;
    }
}

TEST_F(BasketTest, OpensTopmostInTheWorkAreaAndStoresWhereItIsMoved)
{
    HWND h = Open();
    ASSERT_NE(nullptr, h);
    RECT work = WorkArea(), rc;
    ::GetWindowRect(h, &rc);
    EXPECT_EQ((work.right - work.left) * 6 / 7, rc.left);
    EXPECT_EQ((work.bottom - work.top) * 6 / 7, rc.top);
    EXPECT_TRUE(::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Its own start-up placement is not stored; a later move is.
    EXPECT_EQ(0, GetBasketPos().x);
    ::SetWindowPos(h, nullptr, 300, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // No pumping is needed: SetWindowPos sends its change messages straight to a window of the
    // same thread, so the position is stored when it returns.
    EXPECT_EQ(300, GetBasketPos().x);
    EXPECT_EQ(400, GetBasketPos().y);

    // Opened again, it comes back there.
    delete m_pBasket;
    m_pBasket = nullptr;
    h = Open();
    ASSERT_NE(nullptr, h);
    ::GetWindowRect(h, &rc);
    EXPECT_EQ(300, rc.left);
    EXPECT_EQ(400, rc.top);
}

TEST_F(BasketTest, EachTimerTickTakesTheTransparencyClampedTo10To255)
{
    HWND h = Open();
    ASSERT_NE(nullptr, h);
    ASSERT_TRUE(IsWindowTransparencySupported());
    BYTE alpha = 0;
    ASSERT_TRUE(GetAlpha(h, &alpha));
    // SetUp stored default options, so this is the default transparency, already applied on
    // opening without a tick.
    EXPECT_EQ(180, alpha);
    struct Case
    {
        DWORD stored;
        int alpha;   // -1: not layered
    } cases[] = {{3, 10}, {10, 10}, {200, 200}, {255, -1}, {100000, -1}, {0, 10}};
    for (const Case& c : cases) {
        CBasketOptions options;
        options.dwTransparency = c.stored;
        SetBasketOptions(options);
        ::SendMessageA(h, WM_TIMER, CBasketDlg::TimerRefresh, 0);
        if (c.alpha < 0) {
            EXPECT_FALSE(::GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_LAYERED) << c.stored;
        } else {
            ASSERT_TRUE(GetAlpha(h, &alpha)) << c.stored;
            EXPECT_EQ(c.alpha, alpha) << c.stored;
        }
    }
}

TEST_F(BasketTest, LockThePositionTogglesTheOptionAndALockedBasketIsNotDragged)
{
    HWND h = Open();
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(m_pBasket->OnCmdMsg(ID_BASKET_LOCK_POSITION, CN_COMMAND, nullptr));
    EXPECT_EQ(1u, GetBasketOptions().bLockPosition);
    RECT before, after;
    ::GetWindowRect(h, &before);
    ::PostMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 40));
    ::PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(40, 40));
    // The mouse messages were posted and need dispatching. The condition is never true, so the
    // pump runs its full 200 ms and gives a drag time to show; an unlocked Basket could have
    // followed the pointer by 37 pixels.
    PumpUntil([] { return false; }, 200);
    ::GetWindowRect(h, &after);
    EXPECT_EQ(before.left, after.left);
    EXPECT_EQ(before.top, after.top);
    EXPECT_TRUE(m_pBasket->OnCmdMsg(ID_BASKET_LOCK_POSITION, CN_COMMAND, nullptr));
    EXPECT_EQ(0u, GetBasketOptions().bLockPosition);
    // Commands it does not know go on to the other targets.
    EXPECT_FALSE(m_pBasket->OnCmdMsg(ID_NEW_DOWNLOAD, CN_COMMAND, nullptr));
}

TEST_F(BasketTest, ADroppedUrlIsAddedPausedStartedOrShownFirstAsTheOptionSays)
{
    CPromptFixture f("basket-drops");
    SetDefDownloadFolder(f.Folder().c_str());
    const unsigned long long kSize = 300 * 1024;
    ASSERT_TRUE(WritePatternFile(HttpRootPath("basket-paused.bin"), kSize));
    ASSERT_TRUE(WritePatternFile(HttpRootPath("basket-started.bin"), kSize));
    HWND h = Open();
    ASSERT_NE(nullptr, h);
    IDownloader* downloader = f.Downloader();

    // Data that holds no http or ftp URL is refused and adds nothing.
    CDragData mail({{"UniformResourceLocator", TYMED_HGLOBAL, std::string("mailto:someone@example.com") + '\0'}});
    EXPECT_EQ(std::make_pair(DWORD(DROPEFFECT_NONE), DWORD(DROPEFFECT_NONE)), DragAndDrop(mail));

    CBasketOptions options;
    options.WhenURLDropped = CBasketOptions::DropPaused;
    SetBasketOptions(options);
    CDragData paused({{"UniformResourceLocator", TYMED_HGLOBAL, HttpUrl("basket-paused.bin") + '\0'}});
    EXPECT_EQ(std::make_pair(DWORD(DROPEFFECT_COPY), DWORD(DROPEFFECT_COPY)), DragAndDrop(paused));
    // The effect is answered when the drop returns, but the item may reach the list later, so the
    // count is waited for while messages run.
    ASSERT_TRUE(PumpUntil([&] { return downloader->GetCount() == 1; }));
    IDownloadItem* pItem = nullptr;
    // GetAt hands out a reference, which is given back with Release once the item has been
    // checked.
    ASSERT_TRUE(downloader->GetAt(0, &pItem) && pItem);
    EXPECT_EQ(HttpUrl("basket-paused.bin"), std::string(pItem->GetURL().GetString()));
    EXPECT_TRUE(pItem->IsPaused());
    pItem->Release();

    // An Internet shortcut from the desktop, with the option to download at once.
    options.WhenURLDropped = CBasketOptions::DropDownload;
    SetBasketOptions(options);
    // A stream has its own length, so this text carries no terminator. The target has to pick the
    // URL line out of the shortcut's contents.
    CDragData shortcut({{"FileContents", TYMED_ISTREAM,
                         "[InternetShortcut]\r\nURL=" + HttpUrl("basket-started.bin") + "\r\nIconIndex=0\r\n"}});
    EXPECT_EQ(std::make_pair(DWORD(DROPEFFECT_COPY), DWORD(DROPEFFECT_COPY)), DragAndDrop(shortcut));
    ASSERT_TRUE(PumpUntil([&] { return downloader->GetCount() == 2; }));
    ASSERT_TRUE(downloader->GetAt(1, &pItem) && pItem);
    EXPECT_EQ(HttpUrl("basket-started.bin"), std::string(pItem->GetURL().GetString()));
    EXPECT_TRUE(PumpUntil([&] { return pItem->IsFinished() != FALSE; }, 60000));
    EXPECT_TRUE(IsPatternFile(std::string(pItem->GetLocalPath().GetString()), kSize)) << pItem->GetLocalPath().GetString();
    pItem->Release();
    // The first item is still paused; the option changed since then applied to the second alone.
    EXPECT_EQ(1, downloader->GetPausedCount());

    // With the option to ask first, the New Download dialog opens with the URL and nothing is added yet.
    options.WhenURLDropped = CBasketOptions::DropOpenDialog;
    SetBasketOptions(options);
    CDragData asked({{"UniformResourceLocator", TYMED_HGLOBAL, HttpUrl("basket-asked.bin") + '\0'}});
    // The drop returns with its effect while the dialog is still open, so the source of the drag
    // is not held up by the user's answer.
    EXPECT_EQ(std::make_pair(DWORD(DROPEFFECT_COPY), DWORD(DROPEFFECT_COPY)), DragAndDrop(asked));
    EXPECT_TRUE(IsNewDownloadDialogOpen());
    HWND hDialog = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return (hDialog = FindThreadWindow("New Download")) != nullptr; }));
    if (hDialog) {
        EXPECT_EQ(HttpUrl("basket-asked.bin"), ItemText(hDialog, IDC_NEWDL_URL));
        ::SendMessageA(hDialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(PumpUntil([] { return !IsNewDownloadDialogOpen(); }));
        // Left open it would stand in the way of the later tests' windows.
        if (::IsWindow(hDialog))
            ::DestroyWindow(hDialog);
    }
    // Still the two earlier items: cancelling the dialog added nothing.
    EXPECT_EQ(2, downloader->GetCount());
}

TEST(BasketPicture, TheGraphOfTheNewestSamplesAndTheRateInsideA3DFrame)
{
    // Newest first: 4000, 2000, 0, 1000 bytes per second.
    CTrafficHistory history;
    for (DWORD bytes : {1000u, 0u, 2000u, 4000u}) {
        // One AddBytes and one Tick make one sample. They are fed oldest first, so 4000 ends up as
        // the newest.
        history.AddBytes(bytes);
        history.Tick(::GetTickCount());
    }
    const RECT rc = {0, 0, 40, 40};
    HDC hScreen = ::GetDC(nullptr);
    COffscreenDC mem(hScreen, rc.right, rc.bottom);
    ::ReleaseDC(nullptr, hScreen);
    ASSERT_TRUE(mem.Valid());
    // A COLORREF is laid out as 0x00BBGGRR, so this is green at half strength.
    const COLORREF kGreen = 0x008000;
    CBasketOptions options;
    // The rate text is switched off because its white pixels would cover part of the graph being
    // probed.
    options.bTrafficSpeed = 0;
    CBasketDlg::Draw(mem, rc, history, options);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem, 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(mem, 0, 38));
    EXPECT_EQ(0xA3A3A3u, ::GetPixel(mem, 39, 39));
    EXPECT_EQ(0xA3A3A3u, ::GetPixel(mem, 39, 0));
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(mem, 1, 1));
    // The inner rectangle is (2, 2)-(38, 38): the newest sample, the largest, fills the right column; the
    // next one half of it; a zero draws nothing.
    const int inner = 36;
    EXPECT_EQ(kGreen, ::GetPixel(mem, 37, 37));
    EXPECT_EQ(kGreen, ::GetPixel(mem, 37, 2));
    EXPECT_EQ(kGreen, ::GetPixel(mem, 36, 37));
    // Heights are scaled to the largest sample: 2000 / 4000 of 36 rows is 18, rows 20 to 37. Row
    // 20 must be green and row 18 not; row 19 is left unchecked to allow for rounding.
    EXPECT_EQ(kGreen, ::GetPixel(mem, 36, 37 - inner / 2 + 1));
    EXPECT_NE(kGreen, ::GetPixel(mem, 36, 37 - inner / 2 - 1));
    for (int y = 2; y < 38; y++)
        EXPECT_NE(kGreen, ::GetPixel(mem, 35, y)) << y;
    // The oldest sample, 1000 / 4000 of 36 rows, is 9 high: the bottom row is green and row 27 is
    // already clear.
    EXPECT_EQ(kGreen, ::GetPixel(mem, 34, 37));
    EXPECT_NE(kGreen, ::GetPixel(mem, 34, 37 - inner / 4 - 1));

    // The rate in white at the top left; without the graph the inside is the button face.
    options.bTrafficSpeed = 1;
    options.bShowNetActivityGraphic = 0;
    CBasketDlg::Draw(mem, rc, history, options);
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(mem, 1, 1));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), ::GetPixel(mem, 37, 37));
    int white = 0;
    for (int y = 2; y < 20; y++)
        for (int x = 2; x < 38; x++)
            white += ::GetPixel(mem, x, y) == RGB(255, 255, 255);
    // Glyph shapes depend on the font, so a handful of white pixels in the upper rows is taken as
    // proof of text, not an exact picture.
    EXPECT_GT(white, 5) << "no rate text";
}

TEST(BasketMenu, TheCategoryFoldersTakeThePlaceOfThePlaceholder)
{
    std::vector<CDownloadCategory> categories(2);
    categories[0].m_csName = "Music";
    categories[0].m_csFolder = "C:\\Music";
    categories[1].m_csName = "Programs";
    categories[1].m_csFolder = "C:\\Programs";
    ASSERT_TRUE(SetCategories(categories));
    for (int subMenu : {int(CMainFrame::TraySubMenu), int(CBasketDlg::ContextSubMenu)}) {
        // Loaded afresh for each submenu, because filling changes the menu in memory.
        HMENU hMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_CONTEXT_MENUS));
        ASSERT_NE(nullptr, hMenu);
        // The submenu belongs to hMenu and is freed with it, so it is not destroyed separately.
        HMENU hSub = ::GetSubMenu(hMenu, subMenu);
        ASSERT_NE(nullptr, hSub) << subMenu;
        FillCategoryFolderMenu(hSub, nullptr);
        HMENU hFolders = nullptr;
        // Counts only the items that open a submenu, so commands and separators in between do not
        // matter: the third such item holds the folders.
        int popups = 0;
        for (int i = 0; i < ::GetMenuItemCount(hSub); i++)
            if (HMENU h = ::GetSubMenu(hSub, i))
                if (popups++ == 2)
                    hFolders = h;
        ASSERT_NE(nullptr, hFolders) << subMenu;
        // Equal counts mean that the placeholder has gone and was not merely joined by the
        // folders.
        ASSERT_EQ(GetCategoryCount(), ::GetMenuItemCount(hFolders)) << subMenu;
        for (int i = 0; i < GetCategoryCount(); i++) {
            char text[256] = "";
            ::GetMenuStringA(hFolders, i, text, sizeof text, MF_BYPOSITION);
            EXPECT_EQ(std::string(GetCategory(i).m_csName.GetString()), text);
            // The command id carries the category index, so the second folder must have
            // ID_CATEGORY_FOLDER_FIRST + 1.
            EXPECT_EQ(UINT(ID_CATEGORY_FOLDER_FIRST + i), ::GetMenuItemID(hFolders, i));
        }
        ::DestroyMenu(hMenu);
    }
    // Categories are shared settings and would otherwise remain for later tests.
    RemoveAllCategories();
}
