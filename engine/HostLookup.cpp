/*
 * Runs gethostbyname on a worker thread, so the caller does not wait for it, and carries the
 * outcome in one heap request. Ownership of the request moves along with the work:
 * ResolveHostAsync, then LookupThread, then the posted command, and last DeliverHostResolve, which
 * frees it. A failed lookup travels the same way, with m_iResult still 0.
 */
#include "engine/HostLookup.h"

#include <new>

#include "core/IEngine.h"
#include "engine/ISocketEngine.h"

CHostResolveRequest::CHostResolveRequest(const sockaddr_in& address, const char* host, IHostResolveSink* sink)
    : m_csHost(host), m_address(address), m_iResult(0), m_pSink(sink)
{
    // This reference keeps the sink alive while the lookup runs, even if the requester lets go of
    // it meanwhile.
    if (m_pSink)
        m_pSink->AddRef();
}

CHostResolveRequest::~CHostResolveRequest()
{
    if (m_pSink)
        m_pSink->Release();
}

namespace
{

DWORD WINAPI LookupThread(LPVOID param)
{
    CHostResolveRequest* request = (CHostResolveRequest*)param;
    if (!request)
        return 0;
    hostent* entry = gethostbyname(request->m_csHost);
    if (entry && entry->h_addrtype == AF_INET && entry->h_length == 4 && entry->h_addr_list && entry->h_addr_list[0])
    {
        memcpy(&request->m_address.sin_addr, entry->h_addr_list[0], 4);
        request->m_iResult = 1;
    }
    else
    {
        WSASetLastError(WSAEINVAL);
    }
    ISocketEngine* engine = nullptr;
    IEngine* face = nullptr;
    if (QuerySocketEngine(&engine))
    {
        if (SUCCEEDED(engine->QueryInterface(IID_IEngine, (void**)&face)) && face)
        {
            // Once the command is accepted, the engine may free the request at any moment, so the
            // pointer is cleared and the delete below does nothing.
            if (face->PostCommand(CmdDeliverResolve, request, 0, FALSE))
                request = nullptr;
            face->Release();
        }
        engine->Release();
    }
    delete request;   // no socket engine (shutting down): the result is dropped
    return 0;
}

} // namespace

BOOL ResolveHostAsync(const sockaddr_in& address, const char* host, IHostResolveSink* sink)
{
    CHostResolveRequest* request = new (std::nothrow) CHostResolveRequest(address, host ? host : "", sink);
    if (!request)
        return FALSE;
    HANDLE thread = CreateThread(nullptr, 0, LookupThread, request, 0, nullptr);
    if (!thread)
    {
        delete request;
        return FALSE;
    }
    CloseHandle(thread);
    return TRUE;
}

void DeliverHostResolve(CHostResolveRequest* request)
{
    if (!request)
        return;
    if (request->m_pSink)
        request->m_pSink->OnHostResolved(request);
    delete request;
}
