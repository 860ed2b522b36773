// The service registry's implementation. The program uses the one static instance behind
// GetServiceRegistry; tests may make registries of their own and put one in its place.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/Sync.h"
#include "core/IServiceRegistry.h"

struct CServiceEntry
{
    GUID m_sid;
    IEngine* m_pService;   // counted while the entry is in the table

    CServiceEntry(REFGUID sid, IEngine* pService);
    CServiceEntry(const CServiceEntry& other);
    CServiceEntry& operator=(const CServiceEntry& other);
    ~CServiceEntry();
};

class CServiceRegistry : public IServiceRegistry, public IServiceStopSink
{
public:
    CServiceRegistry();
    ~CServiceRegistry();

    // IUnknown of both faces: IUnknown and IServiceRegistry give the primary face, IServiceStopSink the
    // second; E_INVALIDARG for a null out pointer.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    bool STDMETHODCALLTYPE IsRunning() override;
    bool STDMETHODCALLTYPE GetService(REFGUID sid, IEngine** ppService) override;
    bool STDMETHODCALLTYPE RegisterService(REFGUID sid, IEngine* pService) override;
    bool STDMETHODCALLTYPE UnregisterService(REFGUID sid) override;
    void STDMETHODCALLTYPE Shutdown(HWND hWnd) override;

    void STDMETHODCALLTYPE Reserved1(void*, void*, void*, void*) override {}
    void STDMETHODCALLTYPE Reserved2(void*, void*) override {}
    void STDMETHODCALLTYPE OnServiceStopped(IEngine* pReporter) override;

    // Tests only: makes GetServiceRegistry answer with pRegistry (null: the process's own again).
    // Returns the registry it answered with before. Not to be called while engines run.
    static CServiceRegistry* ReplaceInstance(CServiceRegistry* pRegistry);

private:
    int Find(REFGUID sid) const;
    void StopServiceAt(int nIndex);
    void Finish();

    std::vector<CServiceEntry> m_entries;
    HWND m_hNotifyWnd;
    int m_nShutdownIndex;
    CCriticalSection m_lock;
    bool m_bRunning;
};
