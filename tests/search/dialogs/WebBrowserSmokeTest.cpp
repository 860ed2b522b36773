// One run of the system's web browser control in our host: it is created in a window, navigates to a page
// of the test's own nginx and reports that page's address. (Under Wine it never finishes rendering, so its
// ready state is not checked here; the format dialog's steps are tested over a stand-in.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "OptionsTestSupport.h"
#include "search/WebBrowser2.h"

TEST(WebBrowserSmokeTest, TheControlIsCreatedNavigatesAndReportsItsLocation)
{
    const char* port = std::getenv("TW_HTTP_PORT");
    const char* root = std::getenv("TW_HTTP_ROOT_WIN");
    ASSERT_NE(nullptr, port);
    ASSERT_NE(nullptr, root);
    {
        std::ofstream page(std::string(root) + "\\search-site.html", std::ios::binary);
        page << "<html><head><title>Site</title></head><body><form action=\"find\">"
                "<input name=\"q\"></form></body></html>";
    }
    options_test::COptionsFixture fixture;   // OLE on this thread

    HWND hHost = ::CreateWindowExA(0, "Static", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 500, 400, nullptr,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hHost);
    {
        CWebBrowser2 browser;
        RECT rc = {5, 5, 480, 350};
        ASSERT_TRUE(browser.Create(hHost, rc, 1122));
        EXPECT_TRUE(::IsWindow(browser.m_hWnd));
        EXPECT_EQ(1122, ::GetDlgCtrlID(browser.m_hWnd));
        const std::string url = std::string("http://127.0.0.1:") + port + "/search-site.html";
        browser.Navigate(url.c_str());
        std::string location;
        EXPECT_TRUE(options_test::PumpUntil([&] {
            location = static_cast<const char*>(browser.GetLocationURL());
            return location == url;
        }, 20000)) << location;
        const long state = browser.GetReadyState();
        EXPECT_GE(state, 0);
        EXPECT_LE(state, 4);
    }
    ::DestroyWindow(hHost);
}
