// What the engine tests share: the run's environment variables, polling with a time limit, and the socket
// engine started once for the test program, as the program keeps it for its whole life.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/TrafficMode.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"
#include "support/FaultPattern.h"
#include "support/WaitUntil.h"

// An environment variable of the test run ("" when not set).
inline std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Starts Winsock and the socket engine once per process, registered under SID_SocketEngine until the
// process ends, with the traffic mode presets in place; false when the engine could not be started.
inline bool EnsureSocketEngine()
{
    static bool s_running = false;
    if (s_running)
        return true;
    IServiceRegistry* registry = nullptr;
    if (!GetServiceRegistry(&registry))
        return false;
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 0), &data);
    IEngine* engine = StartSocketEngine();
    if (engine == nullptr)
        return false;
    s_running = registry->RegisterService(SID_SocketEngine, engine);
    engine->Release();
    SetTrafficModePresets();
    return s_running;
}

// Returns once the downloader has handled every command posted to it so far: it handles them in order, and
// a lookup waits for its answer.
inline void WaitForQueuedCommands(IDownloader* downloader)
{
    IDownloadItem* none = nullptr;
    downloader->FindByID(-1, &none);
    if (none)
        none->Release();
}

// Asks the downloader for a scheduling pass and returns once it has run: whatever the pass starts or stops
// has been decided by then.
inline void WaitForSchedulePass(IDownloader* downloader)
{
    downloader->Schedule();
    WaitForQueuedCommands(downloader);
}
