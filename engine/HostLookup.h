// Asynchronous host-name lookup: a short-lived thread per request calls gethostbyname and hands the result
// back through the socket engine (command 203), which calls the requester's IHostResolveSink on the socket
// engine thread. Sinks only store the result (or post it to their own thread); they create no sockets there.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <unknwn.h>

#include "classlib/String.h"

// {C2930904-A7F9-4130-A733-68DA79697685}
inline const IID IID_IHostResolveSink =
    {0xC2930904, 0xA7F9, 0x4130, {0xA7, 0x33, 0x68, 0xDA, 0x79, 0x69, 0x76, 0x85}};

class CHostResolveRequest;

struct IHostResolveSink : public IUnknown
{
    // Socket engine thread. The request belongs to the engine and is freed after the call.
    virtual void STDMETHODCALLTYPE OnHostResolved(CHostResolveRequest* request) = 0;
};

// One lookup.
class CHostResolveRequest
{
public:
    CHostResolveRequest(const sockaddr_in& address, const char* host, IHostResolveSink* sink);
    ~CHostResolveRequest();
    CHostResolveRequest(const CHostResolveRequest&) = delete;
    CHostResolveRequest& operator=(const CHostResolveRequest&) = delete;

    CString m_csHost;
    sockaddr_in m_address;     // the caller's template (family, port); the lookup fills in the address
    int m_iResult;             // 1 resolved, 0 not
    IHostResolveSink* m_pSink; // counted
};

// Starts the lookup of host on a thread of its own; the template's family and port are kept. FALSE when the
// thread could not be started (then no result is delivered). A result is dropped when the socket engine is
// no longer registered.
BOOL ResolveHostAsync(const sockaddr_in& address, const char* host, IHostResolveSink* sink);

// Socket engine thread (command 203): calls the sink, then frees the request.
void DeliverHostResolve(CHostResolveRequest* request);
