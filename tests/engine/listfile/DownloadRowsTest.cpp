// Row sets for the downloads page: sent after a list load (also when the page registers later) and on
// request, holding the downloads of ClientID 1 that pass the page's filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Guid.h"
#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/TrafficMode.h"
#include "core/ViewFilter.h"
#include "engine/IDownloadsView.h"
#include "engine/downloader/DownloaderTestSupport.h"

namespace {

// The downloads page as the downloader sees it: a component in the service registry with a view face and
// a window that receives the row sets.
class CFakePage : public IEngine, public IDownloadsView
{
public:
    CFakePage()
    {
        // The class is registered anew by each page. A second registration of the same name in one
        // process fails, but the class from the first is still there, so the result is not looked
        // at.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TwTestDownloadsPage";
        RegisterClassA(&wc);
        // A message-only window: it is never shown and gets no broadcasts, but it takes posted and
        // sent messages like any other.
        m_hWnd = CreateWindowA("TwTestDownloadsPage", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        // WindowProc is static and finds its page through this pointer. Messages that come during
        // CreateWindowA still read null there.
        SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~CFakePage() { DestroyWindow(m_hWnd); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_INVALIDARG;
        // Each base has its own vtable, so each face needs its own cast. IUnknown goes with the
        // IEngine face, so that asking for it gives the same pointer every time.
        if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_IEngine))
            *ppv = static_cast<IEngine*>(this);
        else if (IsSameGuid(riid, IID_IDownloadsView))
            *ppv = static_cast<IDownloadsView*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    // The page lives on the test's stack, so the counts are constant and no Release destroys it.
    // QueryInterface can therefore hand out a face without AddRef.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    BOOL STDMETHODCALLTYPE Start() override { return TRUE; }
    BOOL STDMETHODCALLTYPE PostCommand(int, void*, DWORD, BOOL) override { return TRUE; }
    void STDMETHODCALLTYPE Stop() override {}
    BOOL STDMETHODCALLTYPE AddHandle(HANDLE, DWORD) override { return FALSE; }
    void STDMETHODCALLTYPE RemoveHandle(HANDLE, BOOL) override {}

    HWND GetWindow() override { return m_hWnd; }
    CViewFilterArray* GetFilters() override
    {
        // A fresh array for each call, with one filter that passes all rows; the page keeps no
        // pointer to it.
        CViewFilterArray* filters = new CViewFilterArray;
        filters->Add(new CViewFilter("All", ViewFilterAll));
        return filters;
    }

    // Pumps the window's messages until a row set has come or the time is up.
    bool WaitForRows(DWORD ms)
    {
        // Only sets handled after this point count, but one still waiting in the message queue is
        // among them.
        int before = (int)m_rowSets.size();
        return WaitUntil([&] {
            MSG msg;
            // The window belongs to the thread that made it, so WindowProc runs on the test's
            // thread, inside this loop, and m_rowSets needs no lock. One pass may take several
            // sets; back() is then the newest.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            return (int)m_rowSets.size() > before;
        }, ms);
    }

    std::vector<std::vector<std::string>> m_rowSets;   // original URLs of each row set

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == MsgDownloadRows) {
            CFakePage* page = (CFakePage*)GetWindowLongPtrA(hWnd, GWLP_USERDATA);
            CDownloadItemArray* rows = (CDownloadItemArray*)wParam;
            // The URLs are copied out because the array is deleted before the handler returns.
            std::vector<std::string> urls;
            for (int i = 0; i < rows->GetSize(); ++i)
                urls.push_back(rows->GetAt(i)->GetOriginalURL().GetString());
            if (page)
                page->m_rowSets.push_back(urls);
            // The receiver owns the array, so it goes even when no page is attached to the window
            // yet.
            delete rows;
            return 0;
        }
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }

    HWND m_hWnd;
};

} // namespace

TEST(DownloadRows, ListLoadsAndRefreshesSendTheUserDownloads)
{
    SetTrafficMode(TrafficStopped);
    std::string folder = ScratchFolder("rows");
    std::string listPath = folder + "list.twl";
    {
        // The first downloader only produces the list file: it is stopped and gone before the
        // second one reads the same path.
        CTestDownloader maker(listPath);
        IDownloadItem* a = AddTestDownload(maker.Get(), "http://example.invalid/a.bin", folder);
        IDownloadItem* b = AddTestDownload(maker.Get(), "http://example.invalid/b.bin", folder);
        ASSERT_TRUE(a && b);
        a->Release();
        b->Release();
        maker.Stop();
    }

    CFakePage page;
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    // Registered before the second downloader starts, so the page is already there when the list
    // has loaded.
    ASSERT_TRUE(registry->RegisterService(SID_DownloadsPage, &page));
    {
        CTestDownloader downloader(listPath);
        ASSERT_TRUE(page.WaitForRows(10000));
        EXPECT_EQ((std::vector<std::string>{"http://example.invalid/a.bin", "http://example.invalid/b.bin"}),
                  page.m_rowSets.back());

        // A third download under another client: GetCount rises to 3, while the refreshed row set
        // must still hold 2.
        CDownloadParams* search = new CDownloadParams;
        search->m_csOriginalURL = "http://example.invalid/found.html";
        search->SetURL(search->m_csOriginalURL);
        search->m_csLocalFolder = folder.c_str();
        search->m_iClientID = ClientSearch;
        IDownloadItem* hidden = nullptr;
        downloader->AddDownload(search, nullptr, &hidden);
        ASSERT_NE(nullptr, hidden);
        hidden->Release();
        EXPECT_EQ(3, downloader->GetCount());
        downloader->RefreshView();
        ASSERT_TRUE(page.WaitForRows(10000));
        EXPECT_EQ(2u, page.m_rowSets.back().size());
        downloader.Stop();
    }
    // The registry must not keep a pointer to the page once it leaves the stack.
    registry->UnregisterService(SID_DownloadsPage);
    SetTrafficMode(TrafficFast);
}

TEST(DownloadRows, APageThatComesLaterStillGetsTheFirstRows)
{
    SetTrafficMode(TrafficStopped);
    std::string folder = ScratchFolder("rows-late");
    // There is no such list file, so the downloader starts with no downloads, and the set expected
    // below is empty but still sent.
    CTestDownloader downloader(folder + "missing.twl");
    ASSERT_TRUE(downloader->HasList());   // the downloader did not wait for the page
    CFakePage page;
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    ASSERT_TRUE(registry->RegisterService(SID_DownloadsPage, &page));
    ASSERT_TRUE(page.WaitForRows(10000));   // the next timer tick
    EXPECT_TRUE(page.m_rowSets.back().empty());
    // Locals go in reverse order, the page before the downloader, so the downloader is stopped by
    // hand while the page still exists.
    downloader.Stop();
    registry->UnregisterService(SID_DownloadsPage);
    SetTrafficMode(TrafficFast);
}
