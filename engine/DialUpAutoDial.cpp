/*
 * Decides on each tick whether a dial is needed and, if so, queues one without waiting for its
 * outcome.
 */
#include "engine/DialUpAutoDial.h"

#include <new>

#include "engine/DialUpSettings.h"
#include "engine/IDialUpEngine.h"
#include "engine/IDownloader.h"

BOOL AutoDialTick(IDialUpEngine* pDialer, IDownloader* pDownloader)
{
    if (!pDialer || !pDownloader)
        return FALSE;
    // A held request counts as busy even between its attempts, when the dial state is idle.
    if (pDialer->IsConnected() || pDialer->HasDialRequest() || pDialer->GetDialState() != DialStateIdle)
        return FALSE;
    if (!pDownloader->NeedsConnection())
        return FALSE;
    int nTimes = 0, nSec = 0;
    GetAutoDialValues(nTimes, nSec);
    CDialRequest* pRequest = new (std::nothrow) CDialRequest(nTimes, nSec);
    if (!pRequest)
        return FALSE;
    // The dialler owns the request from here on.
    pDialer->Dial(pRequest);
    return TRUE;
}
