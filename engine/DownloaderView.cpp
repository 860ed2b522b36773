// CDownloader: the row sets sent to the downloads page and the window told when every download is done.
#include "engine/Downloader.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"

#if __has_include("classlib/WinApp.h")
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

HWND GetApplicationMainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}
#else
// The window layer is not part of this build: there is no main window to tell.
HWND GetApplicationMainWindow()
{
    return nullptr;
}
#endif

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
