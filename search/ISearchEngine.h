// ISearchEngine: the Internet file search service, found in the service registry under SID_SearchEngine
// (core/ServiceIds.h). Its IEngine face takes the commands below.
#pragma once

#include <windows.h>
#include <unknwn.h>

class CSearchParams;
class CSearchSession;

// {584E9CB6-4CC9-4BA8-B3C7-D8D6A45E389D}
inline const IID IID_ISearchEngine =
    {0x584E9CB6, 0x4CC9, 0x4BA8, {0xB3, 0xC7, 0xD8, 0xD6, 0xA4, 0x5E, 0x38, 0x9D}};

// Commands of the search engine (IEngine::PostCommand).
enum ESearchEngineCommand
{
    CmdStartSearch = 501,          // object CSearchParams* (the new session takes it); see StartSearch
    CmdSearchDownloadEvent = 502,  // object: the event code; param: IDownloadItem* with a reference that
                                   // the command releases
    CmdStopSearch = 503,           // object CSearchSession*; param 1 sets the stop flag (the user stopped),
                                   // 0 ends it as finished. Nothing when the session is not running.
};

struct ISearchEngine : public IUnknown
{
    // Starts a search from the parameters, which the new session takes over (also on failure they are
    // not the caller's any more). Waits until the engine has made the session, serving messages sent to
    // the calling thread meanwhile, and stores it in out: the caller owns it from then on and destroys
    // it (see SearchSession.h). FALSE, out null, when the engine does not run or params is null.
    virtual BOOL StartSearch(CSearchParams* params, CSearchSession** out) = 0;
};
