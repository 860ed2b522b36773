// CFTPSession: carries out the FTP engine's commands over one FTP control connection, kept open (and logged
// in) between commands to the same site. It resolves the site, connects, logs in (USER, PASS, TYPE I) and for
// each command sends its protocol commands, opens the data connection (passive or active), receives a listing
// or sends a file, and finishes the command with a status. Its sockets come from the socket engine; their
// events reach it on the FTP engine thread through a socket event proxy. Every step goes to the current
// command's log sink.
//
// Threads: everything runs on the FTP engine thread, except OnHostResolved (socket engine thread), which only
// posts the result to the FTP engine (command 703); the result is applied there (OnHostResolvedHere).
//
// Data connections belong to the control connection's host only: a passive one goes there whatever address
// the 227 names (only its port is used), an active one is refused when it comes from anywhere else.
//
// The control connection is dropped (and the next command logs in anew) whenever a command ends while a
// reply to it is still outstanding (cancel, time-out, a local failure mid-transfer) or a login is refused,
// so that a late reply can never be taken for the answer to the next command.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "classlib/String.h"
#include "core/SocketEventSink.h"
#include "engine/FtpReply.h"
#include "engine/HostLookup.h"
#include "ftpbrowser/FTPListParser.h"

class CFTPCommand;
class CFTPSession;
class CSocketEventProxy;
struct IEngineSocket;
struct IFTPLogSink;

// A finished host lookup on its way to the FTP engine thread (command 703).
struct CFTPResolveResult
{
    CFTPResolveResult(CFTPSession* pSession, const CHostResolveRequest& request);
    ~CFTPResolveResult();
    CFTPResolveResult(const CFTPResolveResult&) = delete;
    CFTPResolveResult& operator=(const CFTPResolveResult&) = delete;

    CFTPSession* m_pSession;   // counted
    CString m_csHost;
    int m_iResult;             // 1 resolved
    sockaddr_in m_address;
};

class CFTPSession final : public ISocketEvents, public IHostResolveSink
{
public:
    // One reference, the creator's (the FTP engine).
    CFTPSession();

    // IUnknown: IUnknown and ISocketEvents give the first face, IHostResolveSink the second.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // A command is current.
    BOOL IsBusy() const { return m_bBusy; }
    // Makes the command current (status 1). A command for another site, port or login first resets the
    // session fully. Nothing when a command is current or the argument is null.
    void Start(CFTPCommand* pCommand);
    // 100 ms: starts the name lookup, or connects once the address is known.
    void Step();
    // 1000 ms: a data connection idle longer than the transfer time-out, a control connection that does not
    // connect within the connect time-out or leaves a reply outstanding longer than the transfer time-out,
    // fails the current command with "Timeout expired".
    void CheckTimeout();
    // Drops every connection and detaches the proxy (the engine stops). The current command is left to the
    // engine.
    void Close();
    // Cancels the current command when it has that id ("<name> cancelled", ABOR for an upload, status 4).
    void Cancel(int nId);
    // Ends the current command with the status (and the text as its result, when given).
    void Finish(int nStatus, const char* pszText = nullptr);

    // IHostResolveSink: socket engine thread; posts the result to the FTP engine.
    void STDMETHODCALLTYPE OnHostResolved(CHostResolveRequest* pRequest) override;
    // FTP engine thread: a lookup result for the current host.
    void OnHostResolvedHere(const CFTPResolveResult& result);

    // ISocketEvents (FTP engine thread, through the proxy). Events of sockets that are no longer the
    // session's are ignored.
    BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket* pSocket, BOOL bOk) override;
    BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket* pSocket) override;
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* pSocket) override;
    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* pSocket) override;
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket* pSocket, const char* pData, int nLength) override;
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket* pSocket, int nCode) override;

    void WriteLog(const char* pszText, int nType);
    // Logs the line (a password left out), sends it with CR LF on the control connection and keeps its first
    // four characters as the last command. FALSE without a control connection or when the send fails.
    BOOL SendCommand(const CString& csCommand);

    // %XX-decodes a path or name from a command; FALSE when the result holds CR, LF or NUL.
    static BOOL DecodeCommandPath(const CString& csIn, CString* pOut);

private:
    ~CFTPSession();

    void Reset(bool bFull);
    void DropControl();
    void DropData();
    void DetachProxy();
    void Connect();
    void SetLogSink(IFTPLogSink* pSink);
    void SendNextCommand();
    BOOL BuildOperation(CString* pOut);
    BOOL OpenActiveData(CString* pOut);
    void OpenPassiveData(const CString& csReply);
    void SendFileBlock();
    void HandleReply(const CString& csReply);
    void HandleReplyLine(int nCode, const CString& csReply);
    void HandleListLine(const CString& csLine);
    bool LastIs(const char* pszCommand) const { return m_csLastCommand == pszCommand; }
    // 226 (or 250 to LIST): the transfer is complete.
    void OnTransferEndReply(const CString& csReply);
    // After a final reply: the command goes on (a next command follows, or its data connection is open).
    bool AwaitsMore() const;
    void OnControlLost();
    void TimeOut();

    volatile LONG m_nRefCount;
    IEngineSocket* m_pControl;          // counted
    IEngineSocket* m_pData;             // counted
    sockaddr_in m_address;
    int m_nLookupState;                 // 0 not resolved, 1 looking up, 2 resolved
    CString m_csHost;
    WORD m_nPort;
    CString m_csUser;                   // the login of the control connection
    CString m_csPassword;
    CFtpListLineSplitter m_listing;
    CFtpReplyReader m_replies;
    CString m_csLastCommand;            // first four characters of the last command sent; empty before login
    BYTE m_bWaiting;                    // a reply is awaited: no command may be sent
    BYTE m_bReplyPending;               // a command was sent and its final (non-1xx) reply has not come
    BYTE m_bTransferComplete;           // 226 has come for the current command
    CString m_csTransferEndReply;       // its text, the command's result when the data connection closes last
    BYTE m_bLoggedIn;
    BYTE m_bDataReady;                  // an upload's 125/150 has come: the file may be sent
    CSocketEventProxy* m_pProxy;        // counted
    BOOL m_bBusy;
    CFTPCommand* m_pCurrent;            // owned by the engine
    IFTPLogSink* m_pLogSink;            // counted
    int m_nConnectAttempts;             // control connections made for the current command
    LONGLONG m_llFileSize;              // upload
    LONGLONG m_llFileSent;
};
