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
#include "engine/ISocketEngine.h"
#include "support/WaitUntil.h"

// The bytes the fault server (server-fault) serves from offset start on.
inline std::string FaultPatternBytes(size_t start, size_t length)
{
    std::string out(length, '\0');
    for (size_t i = 0; i < length; i++)
    {
        size_t k = start + i;
        out[i] = (char)((k * 7 + k / 251) % 251);
    }
    return out;
}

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
