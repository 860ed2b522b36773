// CEngineSocket: one non-blocking TCP socket of the socket engine, signalling through an event object of its
// own that is selected for read, write, out-of-band, accept, connect and close.
//
// Creation never throws and never fails outright: a socket whose creation, connect or listen failed exists
// with IsValid FALSE. Every object counts in GetOpenSocketCount from its construction to its destruction.
// Reference counted (starts at 1); the last Release deletes it.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "classlib/Sync.h"
#include "core/IEngine.h"
#include "engine/ISocketEngine.h"

class CEngineSocket final : public IEngineSocket
{
public:
    // A socket connecting to address. A receiveBuffer above 0 is given to the socket as its receive buffer
    // size before it connects.
    explicit CEngineSocket(const sockaddr_in& address, int receiveBuffer = 0);
    // A socket listening on any address and a free port, written to *port (host order).
    explicit CEngineSocket(WORD* port);

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    void STDMETHODCALLTYPE GetPeerAddress(sockaddr_in* out) override;
    CString STDMETHODCALLTYPE GetLocalAddressText() override;
    BOOL STDMETHODCALLTYPE Accept() override;
    BOOL STDMETHODCALLTYPE IsValid() override { return m_bValid; }
    void STDMETHODCALLTYPE Kick() override;
    DWORD STDMETHODCALLTYPE GetIdleSeconds() override;
    int STDMETHODCALLTYPE Receive(char* buffer, int size) override;
    BOOL STDMETHODCALLTYPE Send(const char* data, int length) override;
    BOOL STDMETHODCALLTYPE GetClient(ISocketEvents** out) override;
    HANDLE STDMETHODCALLTYPE GetEventHandle() override { return m_hEvent; }
    BOOL STDMETHODCALLTYPE EnumEvents(WSANETWORKEVENTS* out) override;
    BOOL STDMETHODCALLTYPE HasPendingData() override;
    BOOL STDMETHODCALLTYPE IsConnected() override { return m_bConnected; }
    void STDMETHODCALLTYPE Detach() override;
    BOOL STDMETHODCALLTYPE IsFirstRead() override { return m_bNoDataYet; }
    BOOL STDMETHODCALLTYPE RegisterEvent() override;
    BOOL STDMETHODCALLTYPE IsEventUnregistered() override { return m_bNotRegistered; }
    void STDMETHODCALLTYPE AddPendingNotification() override;
    void STDMETHODCALLTYPE RemovePendingNotification() override;
    int STDMETHODCALLTYPE GetPendingNotificationCount() override;
    void STDMETHODCALLTYPE SetLimited(BOOL limited) override { m_bLimited = limited ? 1 : 0; }
    BOOL STDMETHODCALLTYPE IsLimited() override { return m_bLimited; }
    void STDMETHODCALLTYPE SetTimeoutEnabled(BOOL enabled) override { m_bTimeoutEnabled = enabled ? 1 : 0; }
    BOOL STDMETHODCALLTYPE IsTimeoutEnabled() override { return m_bTimeoutEnabled; }

    // Sets the client (a reference is taken; the old one released). Called by the engine's factories.
    void SetClient(ISocketEvents* client);

private:
    ~CEngineSocket();
    void Init();
    bool MakeEvent();

    LONG m_nRefCount;
    HANDLE m_hEvent;
    SOCKET m_hSocket;
    volatile BYTE m_bValid;
    volatile BYTE m_bNotRegistered;
    volatile DWORD m_dwLastActivity;
    sockaddr_in m_peer;
    volatile BYTE m_bNoDataYet;
    LONG m_nPending;
    volatile BYTE m_bLimited;
    volatile BYTE m_bTimeoutEnabled;
    volatile BYTE m_bConnected;
    ISocketEvents* m_pClient;
    CCriticalSection m_clientLock;   // the client is dropped on the owner's thread while the engine reads it
};
