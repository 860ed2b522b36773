// An engine registered under SID_Downloader in place of the downloader: it records what the dial-up
// engine tells the downloader (log entries, the connected event) and answers NeedsConnection as told.
// Everything else of IDownloader does nothing (CIdleDownloader).
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Guid.h"
#include "engine/IDownloader.h"
#include "support/IdleDownloader.h"

// Keeps a list of the notifications it receives, which tests read back as a copy or as counts.
// Notify may arrive on one thread while a test reads on another, so a mutex guards the list and
// the NeedsConnection answer is atomic. Both bases share CEngine's reference count, so a pointer
// obtained as IDownloader keeps the whole engine alive.
class CDownloaderStandIn : public CEngine, public CIdleDownloader
{
    DECLARE_DYNCREATE(CDownloaderStandIn)

public:
    struct Event
    {
        int event;
        std::string text;
        int type;
        DWORD tick;
    };

    static CDownloaderStandIn* Create()
    {
        return (CDownloaderStandIn*)AfxBeginThread(RUNTIME_CLASS(CDownloaderStandIn), THREAD_PRIORITY_NORMAL, 0,
                                                   CREATE_SUSPENDED);
    }

    std::atomic<bool> m_bNeedsConnection{false};

    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    int CountLogs(int type)
    {
        int n = 0;
        for (const Event& e : Events())
            n += e.event == EventLog && e.type == type;
        return n;
    }
    int CountEvents(int event)
    {
        int n = 0;
        for (const Event& e : Events())
            n += e.event == event;
        return n;
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        // The cast picks the IDownloader base, whose address can differ from that of the CEngine
        // base. A null ppv falls through to CEngine.
        if (ppv && IsSameGuid(riid, IID_IDownloader)) {
            *ppv = static_cast<IDownloader*>(this);
            AddRef();
            return S_OK;
        }
        return CEngine::QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return CEngine::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CEngine::Release(); }

    void Notify(int event, DWORD_PTR arg1, DWORD_PTR arg2) override
    {
        Event e = {event, std::string(), 0, ::GetTickCount()};
        if (event == EventLog) {
            // Only a log event's arguments are read: arg1 is the text, copied so that the record
            // does not depend on the caller's buffer, and arg2 the type. Other events keep empty
            // text and type 0.
            e.text = arg1 ? (const char*)arg1 : "";
            e.type = (int)arg2;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(e);
    }
    BOOL NeedsConnection() override { return m_bNeedsConnection.load() ? TRUE : FALSE; }

private:
    std::mutex m_mutex;
    std::vector<Event> m_events;
};
