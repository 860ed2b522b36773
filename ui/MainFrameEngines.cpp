// The main frame's start of the back end: each engine is made suspended by its starter, registered with the
// service registry under its service id (which starts its thread) and left to the registry, which holds its
// only reference from then on. The order is fixed: the ordered shutdown stops them in reverse, so the
// socket engine, which every other engine's connections use, stops last.
#include <winsock2.h>
#include <windows.h>

#include "core/IEngine.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/DialUpEngine.h"
#include "engine/DialUpLoginPrompt.h"
#include "engine/FileRelocator.h"
#include "engine/IDialUpEngine.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"
#include "ftpbrowser/FTPEngine.h"
#include "scheduler/SchedulerEngine.h"
#include "search/SearchEngine.h"
#include "ui/DialUpDlg.h"
#include "ui/MainFrame.h"
#include "ui/ServiceLookUp.h"

namespace {

// Registers the engine (starting it) and drops the creation reference. A refused engine is released too:
// its thread never ran.
void RegisterEngine(IServiceRegistry* pRegistry, REFGUID sid, IEngine* pEngine)
{
    if (!pEngine)
        return;
    pRegistry->RegisterService(sid, pEngine);
    pEngine->Release();
}

}  // namespace

void CMainFrame::StartEngines()
{
    if (!GetServiceRegistry(&m_pRegistry) || !m_pRegistry)
        return;
    RegisterEngine(m_pRegistry, SID_SocketEngine, StartSocketEngine());
    RegisterEngine(m_pRegistry, SID_FileRelocator, StartFileRelocator());
    RegisterEngine(m_pRegistry, SID_Downloader, StartDownloader());
    m_pDownloader = LookUpService<IDownloader>(m_pRegistry, SID_Downloader, IID_IDownloader);
    WaitForDownloadList();
    // The dial-up engine asks for a missing login with the Dial-Up dialog, on its own thread.
    SetDialUpLoginPrompt(GetDialUpDlgPrompt());
    RegisterEngine(m_pRegistry, SID_DialUpEngine, StartDialUpEngine());
    m_pDialer = LookUpService<IDialUpEngine>(m_pRegistry, SID_DialUpEngine, IID_IDialUpEngine);
    CWinThread* pScheduler = StartSchedulerEngine();
    RegisterEngine(m_pRegistry, SID_SchedulerEngine,
                   pScheduler ? static_cast<CEngine*>(pScheduler)->GetEngineFace() : nullptr);
    RegisterEngine(m_pRegistry, SID_FTPEngine, StartFTPEngine());
    RegisterEngine(m_pRegistry, SID_SearchEngine, StartSearchEngine());
}
