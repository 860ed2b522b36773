// Stands in for the downloader service (register it under SID_Downloader): records the scheduling passes
// and the Notify calls that other parts send to the downloader. Everything else does nothing
// (CIdleDownloader); its lifetime is the test's (AddRef and Release count nothing).
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "core/IEngine.h"
#include "engine/IDownloader.h"
#include "support/IdleDownloader.h"

class CRecordingDownloader : public IEngine, public CIdleDownloader
{
public:
    int schedules = 0;
    std::vector<std::pair<int, DWORD_PTR>> events;   // event, first argument

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
            return E_INVALIDARG;
        *ppv = NULL;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEngine))
            *ppv = static_cast<IEngine*>(this);
        else if (IsEqualIID(riid, IID_IDownloader))
            *ppv = static_cast<IDownloader*>(this);
        else
            return E_NOINTERFACE;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    BOOL STDMETHODCALLTYPE Start() override { return TRUE; }
    BOOL STDMETHODCALLTYPE PostCommand(int, void*, DWORD, BOOL) override { return TRUE; }
    void STDMETHODCALLTYPE Stop() override {}
    BOOL STDMETHODCALLTYPE AddHandle(HANDLE, DWORD) override { return TRUE; }
    void STDMETHODCALLTYPE RemoveHandle(HANDLE, BOOL) override {}

    void Schedule() override { ++schedules; }
    void Notify(int event, DWORD_PTR arg1, DWORD_PTR) override { events.push_back({event, arg1}); }
};
