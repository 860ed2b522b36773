#include "engine/QueryDownloader.h"

#include "core/ServiceIds.h"
#include "core/ServiceRegistry.h"
#include "engine/IDownloader.h"

namespace {

BOOL LookUpDownloader(IServiceRegistry* pRegistry, IDownloader** ppDownloader)
{
    IEngine* pEngine = nullptr;
    if (!pRegistry->GetService(SID_Downloader, &pEngine) || !pEngine)
        return FALSE;
    IDownloader* pDownloader = nullptr;
    HRESULT hr = pEngine->QueryInterface(IID_IDownloader, (void**)&pDownloader);
    pEngine->Release();
    if (FAILED(hr) || !pDownloader)
        return FALSE;
    *ppDownloader = pDownloader;
    return TRUE;
}

}  // namespace

BOOL QueryDownloader(IDownloader** ppDownloader, BOOL bWait, DWORD dwTimeoutMs)
{
    if (!ppDownloader)
        return FALSE;
    IServiceRegistry* pRegistry = nullptr;
    if (!GetServiceRegistry(&pRegistry) || !pRegistry)
        return FALSE;
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        if (LookUpDownloader(pRegistry, ppDownloader))
            return TRUE;
        if (!bWait || !pRegistry->IsRunning() || ::GetTickCount() - dwStart >= dwTimeoutMs)
            return FALSE;
        ::Sleep(1);
    }
}
