// twget: downloads one URL with the download engine (socket engine and downloader on their own threads,
// registered in the service registry) and prints what it took.
//   twget URL FOLDER [SECTIONS [QUOTA]]
// Runs in the Fast traffic mode with the given sections per download and transfer quota (bytes/s).
// Output: one line "twget: bytes=N ms=N peak_kb=N status=TEXT".
#include <winsock2.h>
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/TrafficMode.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"

namespace {

// Exit code: 0 when the download finished, 1 when the downloader, the download or its start
// failed, 2 for missing arguments or a URL that SetURL refuses.
int Run(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: twget URL FOLDER [SECTIONS [QUOTA]]\n");
        return 2;
    }
    std::string url = argv[1], folder = argv[2];
    DWORD sections = argc > 3 ? (DWORD)strtoul(argv[3], nullptr, 10) : 5;
    DWORD quota = argc > 4 ? (DWORD)strtoul(argv[4], nullptr, 10) : 2147483647u;
    // The list path below is made by plain concatenation, so the folder must end in a backslash:
    // "C:\dl" becomes "C:\dl\" and the list "C:\dl\twget.twl".
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';

    WSADATA data;
    WSAStartup(MAKEWORD(2, 0), &data);
    SetTrafficModePresets();
    CTrafficMode fast;
    // Replaces the preset Fast values with the command line's sections and quota before Fast is
    // made the current mode, and before either engine starts.
    fast.Set(3, 10240, sections, quota);
    SetTrafficModeInfo(TrafficFast, fast);
    SetTrafficMode(TrafficFast);

    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    IEngine* sockets = StartSocketEngine();
    registry->RegisterService(SID_SocketEngine, sockets);
    IEngine* engine = StartDownloaderWithList((folder + "twget.twl").c_str());
    if (!engine || !registry->RegisterService(SID_Downloader, engine)) {
        fprintf(stderr, "twget: the downloader did not start\n");
        return 1;
    }
    IDownloader* downloader = nullptr;
    engine->QueryInterface(IID_IDownloader, (void**)&downloader);
    // Waits at most 10 seconds for the list and then goes on either way. The unsigned subtraction
    // stays right when the tick count wraps to 0.
    DWORD waitStart = GetTickCount();
    while (!downloader->HasList() && GetTickCount() - waitStart < 10000)
        Sleep(5);

    // Timing starts here, so starting the engines and waiting for the list are not in the printed
    // milliseconds.
    DWORD start = GetTickCount();
    CDownloadParams* params = new CDownloadParams;
    params->m_csOriginalURL = url.c_str();
    if (!params->SetURL(url.c_str())) {
        fprintf(stderr, "twget: not an http or ftp URL: %s\n", url.c_str());
        return 2;
    }
    params->m_csLocalFolder = folder.c_str();
    params->m_iClientID = ClientUser;
    params->m_iStartMode = StartNormal;
    IDownloadItem* item = nullptr;
    int id = -1;
    downloader->AddDownload(params, &id, &item);
    if (!item) {
        fprintf(stderr, "twget: the download was not added\n");
        return 1;
    }
    // An error alone does not end the wait: the item must also have stopped being active. There is
    // no time limit, and the 5 ms poll adds a little to the measured time.
    while (!item->IsFinished() && !(item->HasError() && !item->IsActive()))
        Sleep(5);
    DWORD ms = GetTickCount() - start;

    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    printf("twget: bytes=%lu ms=%lu peak_kb=%lu status=%s\n", (unsigned long)item->GetBytesDone(),
           (unsigned long)ms, (unsigned long)(memory.PeakWorkingSetSize / 1024),
           (const char*)FormatDownloadStatus(item));
    // Flushed before the shutdown below, so the result line is already out if stopping the engine
    // takes long or fails.
    fflush(stdout);
    // Read while the item is still held; it must not be used after the Release.
    bool ok = item->IsFinished() != FALSE;
    item->Release();

    registry->UnregisterService(SID_Downloader);
    engine->Stop();
    downloader->Release();
    engine->Release();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (...) {
        fprintf(stderr, "twget: failed\n");
        return 1;
    }
}
