// The Basket's drop target called as the system calls it during a drag: the answers it gives and the URL it
// sends to the Basket window.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "DragData.h"
#include "ui/BasketDropTarget.h"

namespace {

// Drives a CBasketDropTarget through DragEnter, DragOver and Drop by hand, checking the effect it
// answers and what reaches a small test window. BasketProc stores the text of each URL message in
// the shared g_received, which the test empties before each drag and inspects afterwards. OLE has
// to be initialised and the window created before the target is registered.
std::vector<std::string> g_received;

LRESULT CALLBACK BasketProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgBasketUrlDropped) {
        // Copies the text while the message is handled, so the later checks do not depend on how
        // long the sender keeps the pointer valid.
        g_received.push_back(reinterpret_cast<const char*>(wParam));
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

TEST(BasketDropTarget, TakesOnlyDataWithAUrlAndSendsItToTheBasket)
{
    struct Case { std::vector<Offer> offers; DWORD effect; const char* url; };
    const Case cases[] = {
        { { { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/a.zip" } }, DROPEFFECT_COPY,
          "http://127.0.0.1/a.zip" },
        { { { "FileContents", TYMED_ISTREAM, "[InternetShortcut]\r\nURL=ftp://127.0.0.1/b.bin\r\n" } },
          DROPEFFECT_COPY, "ftp://127.0.0.1/b.bin" },
        { { { "FileContents", TYMED_ISTREAM, "[InternetShortcut]\r\nName=x\r\n" } }, DROPEFFECT_NONE, nullptr },
        { { { "Some Other Format", TYMED_HGLOBAL, "http://127.0.0.1/c" } }, DROPEFFECT_NONE, nullptr },
    };
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BasketProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "TestBasket";
    ASSERT_NE(::RegisterClassA(&wc), 0);
    HWND hBasket = ::CreateWindowExA(0, "TestBasket", "Basket", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                     wc.hInstance, nullptr);
    ASSERT_NE(hBasket, nullptr);
    {
        CBasketDropTarget target;
        target.SetBasketWindow(hBasket);
        EXPECT_TRUE(target.Register(hBasket));
        IDropTarget* pTarget = &target;
        const DWORD offered = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        POINTL pt = { 10, 10 };
        for (const Case& c : cases) {
            g_received.clear();
            CDragData data(c.offers);
            DWORD effect = offered;
            EXPECT_EQ(pTarget->DragEnter(&data, MK_LBUTTON, pt, &effect), S_OK);
            EXPECT_EQ(effect, c.effect) << "enter " << (&c - cases);
            // The effect is both input and output, so the full offer is restored before each call;
            // otherwise DragOver would start from the COPY or NONE that DragEnter left.
            effect = offered;
            // DragOver is given no data object, so its answer has to rest on what DragEnter saw.
            EXPECT_EQ(pTarget->DragOver(MK_LBUTTON, pt, &effect), S_OK);
            EXPECT_EQ(effect, c.effect) << "over " << (&c - cases);
            effect = offered;
            EXPECT_EQ(pTarget->Drop(&data, 0, pt, &effect), S_OK);
            EXPECT_EQ(effect, c.effect) << "drop " << (&c - cases);
            if (c.url) {
                // Stops on a wrong count, since element 0 of an empty vector must not be read. The
                // test runs no message loop after Drop, so the URL has to arrive before Drop
                // returns.
                ASSERT_EQ(g_received.size(), 1u);
                EXPECT_EQ(g_received[0], c.url);
            } else {
                EXPECT_TRUE(g_received.empty());
            }
        }
        // A drag that leaves again sends nothing.
        CDragData data({ { "UniformResourceLocator", TYMED_HGLOBAL, "http://127.0.0.1/d" } });
        DWORD effect = offered;
        g_received.clear();
        pTarget->DragEnter(&data, MK_LBUTTON, pt, &effect);
        EXPECT_EQ(pTarget->DragLeave(), S_OK);
        EXPECT_TRUE(g_received.empty());
        // Revoked while the window still exists, because the registration belongs to its handle.
        target.Revoke();
    }
    ::DestroyWindow(hBasket);
    ::OleUninitialize();
}
