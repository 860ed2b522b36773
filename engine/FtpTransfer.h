// CFtpTransfer: the transfer connection that fetches a file, or one byte range of it, from an FTP server,
// directly or through an FTP proxy that takes the target server in the user name. The first socket is the
// control connection (login, binary type, passive or active data connection, restart offset, retrieve);
// the second is the data connection, connected (passive) or listening and then accepted (active).
//
// The first connection of a download (range 0..0) only learns the size: from the "(N bytes)" of the
// transfer reply, else from SIZE; a server that tells neither gets one whole-file transfer. Ranged
// connections write their bytes at their range and end with it.
//
// Threads: downloader's thread only.
#pragma once

#include "engine/FtpReply.h"
#include "engine/TransferConnection.h"

class CFtpTransfer : public CTransferConnection
{
public:
    CFtpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd);

    BOOL STDMETHODCALLTYPE IsReplyPending() override { return m_bReplyPending; }
    // Leaves the logged-in host list.
    void STDMETHODCALLTYPE OnRemoved() override;

    BOOL STDMETHODCALLTYPE OnConnect(IEngineSocket* socket, BOOL ok) override;
    BOOL STDMETHODCALLTYPE OnAccept(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnWritable(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnData(IEngineSocket* socket, const char* data, int length) override;
    BOOL STDMETHODCALLTYPE OnClose(IEngineSocket* socket) override;
    BOOL STDMETHODCALLTYPE OnError(IEngineSocket* socket, int code) override;

    // The commands of the dialogue, in the order they go out.
    enum ECommand { CmdNone, CmdUser, CmdPass, CmdType, CmdPasv, CmdPort, CmdRest, CmdRetr, CmdSize };

private:
    // What this connection fetches.
    enum EMode
    {
        ModeProbe,      // range 0..0: learns the size, then closes
        ModeRange,      // one byte range
        ModeWholeFile,  // the whole file in one transfer (size unknown, or the download asks for it)
    };

    bool IsControl(IEngineSocket* socket) const { return !m_sockets.empty() && socket == m_sockets[0]; }
    bool IsData(IEngineSocket* socket) const { return m_sockets.size() > 1 && socket == m_sockets[1]; }

    // Sends the command that follows the last one, when a reply allowed it.
    void SendNextCommand();
    BOOL SendCommand(ECommand command, const CString& text);
    void HandleReply(const CString& text);
    void HandleCode(int code, const CFtpReply& reply);
    // 125 or 150 to RETR: the transfer starts.
    void OnTransferStarting(const CFtpReply& reply);
    // The size reply (213 or a refusal) of a probe.
    void OnSizeReply(int code, const CFtpReply& reply);
    // 227: the data connection goes to the control connection's peer at the given port.
    void OpenPassiveData(const CFtpReply& reply);
    // 530 and 421: too many connections, a busy server or a login needed.
    void OnRefused(int code);
    // The probe learnt nothing: the download fetches the file in one whole-file transfer.
    void FallBackToWholeFile();
    void WriteFileData(const char* data, int length);
    // The whole-file transfer of unknown size ended: data closed and the server confirmed the end.
    void CheckWholeFileEnd();
    void DropDataSocket();
    void Fail(DWORD status);

    BOOL m_bReplyPending;     // the data connection is not open yet
    BOOL m_bRequestSent;
    ECommand m_eLastCommand;
    BOOL m_bReady;            // a reply allows the next command
    BOOL m_bPasswordWanted;   // 331 to USER
    BOOL m_bDataOpen;         // the passive data connection is connected
    EMode m_eMode;
    BOOL m_bPassive;
    BOOL m_bTransferring;     // 125 or 150 came: data flows
    BOOL m_bAwaitingEnd;      // the probe dropped its data connection and waits for the transfer's end reply
    BOOL m_bWantSize;         // the probe asks SIZE next
    BOOL m_bDataClosed;       // the server closed the data connection
    BOOL m_bTransferDone;     // 226 (or 250) after the transfer
    CFtpReplyReader m_reader;
};

// The connection factory's FTP half: a new FTP connection for the range (0, 0: the first connection,
// which learns the size), already connecting. Returns it with one reference for the caller. When its
// socket could not be created, GetState() is 0: the caller closes and releases it.
ITransferConnection* CreateFtpTransfer(IDownloadItem* item, DWORD rangeStart, DWORD rangeEnd);
