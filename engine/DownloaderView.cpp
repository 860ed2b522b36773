// CDownloader: the row sets sent to the downloads page and the window told when every download is done.
#include "engine/Downloader.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/ViewFilter.h"
#include "engine/IDownloadsView.h"

#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

HWND GetApplicationMainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

void CDownloader::TrySendRows()
{
    if (!m_bRowsPending || !m_pList)
        return;
    IServiceRegistry* registry = nullptr;
    IEngine* page = nullptr;
    if (!GetServiceRegistry(&registry) || !registry->GetService(SID_DownloadsPage, &page))
        return;   // the page is not there yet: the rows go out on a later tick, the downloader never waits
    IDownloadsView* view = nullptr;
    HRESULT hr = page->QueryInterface(IID_IDownloadsView, (void**)&view);
    page->Release();
    if (FAILED(hr) || !view)
        return;
    m_bRowsPending = false;
    HWND window = view->GetWindow();
    CViewFilterArray* filters = view->GetFilters();
    CDownloadItemArray* rows = new CDownloadItemArray;
    for (int i = 0; i < m_pList->GetCount(); ++i) {
        IDownloadItem* item = m_pList->ItemAt(i);
        if (item->GetClientID() == ClientUser && item->MatchesFilter(filters))
            rows->Add(item);
    }
    delete filters;
    view->Release();
    if (!window || !::PostMessageA(window, MsgDownloadRows, (WPARAM)rows, 0))
        delete rows;
}
