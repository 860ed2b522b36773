// CDownloader: the row sets sent to the downloads page and the window told when every download is done.
#include "engine/Downloader.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"

HWND GetApplicationMainWindow()
{
    return nullptr;
}

void CDownloader::TrySendRows()
{
    if (!m_bRowsPending)
        return;
    IServiceRegistry* registry = nullptr;
    IEngine* page = nullptr;
    if (!GetServiceRegistry(&registry) || !registry->GetService(SID_DownloadsPage, &page))
        return;   // the page is not there yet: the rows go out on a later tick
    page->Release();
    m_bRowsPending = false;
}
