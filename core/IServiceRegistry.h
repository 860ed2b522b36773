// The process-wide service registry: maps service identifiers (core/ServiceIds.h) to running services and
// stops them in order at shutdown.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "core/IEngine.h"

// {AB56C7AC-D4BB-40E4-8570-9EA460BF9A5F}
inline const GUID IID_IServiceRegistry = { 0xAB56C7AC, 0xD4BB, 0x40E4, { 0x85, 0x70, 0x9E, 0xA4, 0x60, 0xBF, 0x9A, 0x5F } };
// {6ABF660D-D581-4A2D-9C5B-4D0437BBED47}
inline const GUID IID_IServiceStopSink = { 0x6ABF660D, 0xD581, 0x4A2D, { 0x9C, 0x5B, 0x4D, 0x04, 0x37, 0xBB, 0xED, 0x47 } };

// Posted (wParam 0, lParam 0) to the window given to Shutdown once the last service has reported its stop.
const UINT MsgServicesStopped = 0x8066;

// AddRef and Release of the registry do nothing and return 1; a caller may release what it got or not.
// Every operation takes the registry's re-entrant lock; none waits for a service.
struct IServiceRegistry : public IUnknown
{
    // FALSE once the last service has reported its stop at the end of the shutdown.
    virtual bool STDMETHODCALLTYPE IsRunning() = 0;
    // The service registered under sid, with a reference added for the caller. FALSE for a null out
    // pointer or an unknown identifier (*ppService is then left as it was). Any thread.
    virtual bool STDMETHODCALLTYPE GetService(REFGUID sid, IEngine** ppService) = 0;
    // Appends the pair with a reference on the service, then calls its Start. FALSE, and nothing done,
    // for a null service, an identifier already present or a registry that has shut down.
    // User-interface thread.
    virtual bool STDMETHODCALLTYPE RegisterService(REFGUID sid, IEngine* pService) = 0;
    // Releases and removes the entry. FALSE when there is none, and while a shutdown is under way (the
    // relay keeps its table until the end).
    virtual bool STDMETHODCALLTYPE UnregisterService(REFGUID sid) = 0;
    // Starts the ordered shutdown: the services are stopped one at a time, last registered first, each
    // after the previous one has reported through IServiceStopSink; then MsgServicesStopped is posted to
    // hWnd. Ignored for a null window and while a shutdown is under way. User-interface thread.
    virtual void STDMETHODCALLTYPE Shutdown(HWND hWnd) = 0;
};

// Second face of the registry, obtained by QueryInterface on it.
struct IServiceStopSink : public IUnknown
{
    virtual void STDMETHODCALLTYPE Reserved1(void*, void*, void*, void*) = 0;
    virtual void STDMETHODCALLTYPE Reserved2(void*, void*) = 0;
    // The report of the service that was last told to stop (the argument is not used: the reporter is
    // taken to be that service). Ignored when no service is stopping. Called from the service's own thread,
    // or from inside its Stop for components that stop at once.
    virtual void STDMETHODCALLTYPE OnServiceStopped(IEngine* pReporter) = 0;
};

// Stores the address of the one registry in *ppRegistry and returns TRUE (FALSE for a null out pointer).
// No reference is taken.
BOOL GetServiceRegistry(IServiceRegistry** ppRegistry);
