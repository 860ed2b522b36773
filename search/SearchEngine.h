// CSearchEngine: the engine thread of the Internet file search. Every search session, its page scanners,
// queue and lists live on this thread: the window's requests come as commands 501 and 503, the events of
// the search's own page downloads (ClientID 3) as command 502. It has no timer.
//
// Start: StartSearchEngine creates it suspended; the main frame registers it under SID_SearchEngine, which
// starts the thread. On start it subscribes to the downloader's events (the downloader should be registered
// before); on stop it ends the sessions still running (their page downloads are deleted) and unsubscribes.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <vector>

#include "core/Engine.h"
#include "engine/DownloadEvents.h"
#include "search/ISearchEngine.h"

struct IDownloader;
struct IDownloadItem;
class CSearchSession;

class CSearchEngine : public CEngine, public ISearchEngine, public IDownloadEvents
{
    DECLARE_DYNCREATE(CSearchEngine)

public:
    CSearchEngine();
    ~CSearchEngine() override;

    // IUnknown and IEngine answer with the engine face; ISearchEngine and IDownloadEvents with theirs.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // ISearchEngine
    BOOL StartSearch(CSearchParams* params, CSearchSession** out) override;

    // IDownloadEvents, on the downloader's thread: status, super status and relocation events of ClientID-3
    // downloads are posted as command 502 (with a reference on the download); others are ignored.
    void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;

    // Engine thread: a session that finished by itself leaves the running list (it is not destroyed).
    void OnSessionFinished(CSearchSession* session);
    // Engine thread: asks for command 503 with the session (no wait).
    void PostStop(CSearchSession* session, BOOL setFlag);
    // Sessions in the running list (engine thread; tests read it once the engine is idle).
    int GetRunningCount() const { return (int)m_sessions.size(); }

protected:
    void OnStart() override;
    void OnStop() override;
    void OnCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnDiscardCommand(int nType, void* pObject, DWORD dwParam) override;

private:
    void ExecuteStart(CSearchParams* params);
    void ExecuteDownloadEvent(int event, IDownloadItem* download);
    void ExecuteStop(CSearchSession* session, BOOL setFlag);
    bool IsRunning(CSearchSession* session) const;
    void Forget(CSearchSession* session);

    std::vector<CSearchSession*> m_sessions;   // not owned
    IDownloader* m_pDownloader;                // held between start and stop
};

// Creates the search engine thread suspended. Returns its IEngine face with the creator's reference (to be
// registered under SID_SearchEngine and then released), or null.
IEngine* StartSearchEngine();
