// A registered service's interface, found through the service registry.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "core/IEngine.h"
#include "core/IServiceRegistry.h"

// The service's interface iid, with a reference; null when the service or the interface is absent.
template <class I>
I* LookUpService(IServiceRegistry* pRegistry, REFGUID sid, REFIID iid)
{
    IEngine* pEngine = nullptr;
    if (!pRegistry || !pRegistry->GetService(sid, &pEngine) || !pEngine)
        return nullptr;
    I* pInterface = nullptr;
    if (FAILED(pEngine->QueryInterface(iid, reinterpret_cast<void**>(&pInterface))))
        pInterface = nullptr;
    pEngine->Release();
    return pInterface;
}
