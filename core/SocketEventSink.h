// What the engine loop needs to deliver a socket event (command CmdSocketEvent) to its client.
//
// The socket engine raises events on its own thread; a proxy turns each into a CSocketNotification
// posted to the owner engine, whose loop calls the client's operation for the kind on the owner's thread.
// IEngineSocket itself belongs to the socket engine (engine/); here it is only passed through.
#pragma once

#include <windows.h>
#include <unknwn.h>

struct IEngineSocket;

// {EECE3139-083B-4B69-855E-4E1A08EC486D}
inline const GUID IID_ISocketEvents = { 0xEECE3139, 0x083B, 0x4B69, { 0x85, 0x5E, 0x4E, 0x1A, 0x08, 0xEC, 0x48, 0x6D } };
// {42FA4F4D-8FCE-4BDF-B982-3E9336B2D368}: the transfer connection's face. The engine loop only queries
// it to keep a connection alive while it handles an event; the interface is the download engine's.
inline const GUID IID_ITransferConnection = { 0x42FA4F4D, 0x8FCE, 0x4BDF, { 0xB9, 0x82, 0x3E, 0x93, 0x36, 0xB2, 0xD3, 0x68 } };

// Implemented by socket clients. Each operation takes the socket first; the result is ignored.
struct ISocketEvents : public IUnknown
{
    virtual BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket* pSocket, BOOL bOk) = 0;
    virtual BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket* pSocket) = 0;
    virtual BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* pSocket) = 0;
    virtual BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* pSocket) = 0;
    virtual BOOL STDMETHODCALLTYPE OnData(IEngineSocket* pSocket, const char* pData, int nLength) = 0;
    // nCode: one of ESocketError.
    virtual BOOL STDMETHODCALLTYPE OnError(IEngineSocket* pSocket, int nCode) = 0;
};

enum ESocketError
{
    SocketErrorEvents = 0,   // the network events could not be read
    SocketErrorRead = 1,     // a read failed
    SocketErrorClosed = 2,   // the close came with an error (the peer reset the connection); raised before
                             // the data still waiting is read and before OnClose
};

enum ESocketNotification
{
    SocketNotifyConnect = 0,   // m_dwValue: success flag (low byte)
    SocketNotifyAccept = 1,
    SocketNotifyClose = 2,
    SocketNotifyWritable = 3,
    SocketNotifyData = 4,      // m_pData / m_nLength: heap copy of the bytes, owned by the record
    SocketNotifyError = 5,     // m_dwValue: error code
};

// One socket event on its way to the owner engine. The record owns a counted reference to its client
// and, for SocketNotifyData, the block m_pData (allocated with new[]); deleting the record frees both.
// The socket half (the socket's reference and its pending-notification count) is the socket engine's:
// it derives its record from this one and gives those up in its own destructor. The owner engine deletes
// the record after dispatching it (or when it drops it unexecuted).
class CSocketNotification
{
public:
    CSocketNotification(int nType, ISocketEvents* pClient, IEngineSocket* pSocket)
        : m_nType(nType), m_pClient(pClient), m_pSocket(pSocket), m_dwValue(0), m_pData(nullptr), m_nLength(0)
    {
        if (m_pClient != nullptr)
            m_pClient->AddRef();
    }
    virtual ~CSocketNotification()
    {
        delete[] m_pData;
        if (m_pClient != nullptr)
            m_pClient->Release();
    }

    int m_nType;                // ESocketNotification
    ISocketEvents* m_pClient;   // counted
    IEngineSocket* m_pSocket;   // counted by the socket engine's derived record
    DWORD m_dwValue;
    char* m_pData;
    int m_nLength;

private:
    CSocketNotification(const CSocketNotification&) = delete;
    CSocketNotification& operator=(const CSocketNotification&) = delete;
};
