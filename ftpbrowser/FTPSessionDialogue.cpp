// The FTP browser session's dialogue: the next protocol command, the replies, the data connection.
#include "ftpbrowser/FTPSession.h"

#include <cstring>

#include "core/LogTypes.h"
#include "core/UrlText.h"
#include "engine/FtpReplyValues.h"
#include "engine/ISocketEngine.h"
#include "engine/SocketEventProxy.h"
#include "ftpbrowser/FTPCommand.h"
#include "ftpbrowser/FTPSessionOptions.h"
#include "ftpbrowser/IFTPListSink.h"

namespace {

const int UploadBlockSize = 2048;

}  // namespace

BOOL CFTPSession::DecodeCommandPath(const CString& csIn, CString* pOut)
{
    CString s = csIn;
    UrlDecode(s);
    if ((int)std::strlen(s) != s.GetLength() || s.FindOneOf("\r\n") >= 0)
        return FALSE;
    if (pOut != nullptr)
        *pOut = s;
    return TRUE;
}

BOOL CFTPSession::SendCommand(const CString& csCommand)
{
    CString logged = csCommand;
    if (csCommand.Left(5).CompareNoCase("PASS ") == 0)
        logged = "PASS ****";
    WriteLog(logged, LogTypeSent);
    if (m_pControl == nullptr)
        return FALSE;
    CString line = csCommand + "\r\n";
    if (!m_pControl->Send(line, line.GetLength()))
        return FALSE;
    m_csLastCommand = csCommand.Left(4);
    m_csLastCommand.TrimRight();   // "RMD x" gives "RMD"
    m_csLastCommand.MakeUpper();
    return TRUE;
}

BOOL STDMETHODCALLTYPE CFTPSession::OnWritable(IEngineSocket* pSocket)
{
    if (pSocket == nullptr)
        return TRUE;
    if (pSocket == m_pData)
    {
        if (m_pCurrent != nullptr && m_pCurrent->m_nType == FTPCommandUpload && m_bDataReady)
            SendFileBlock();
    }
    else if (pSocket == m_pControl)
    {
        if (m_pCurrent != nullptr && !m_bWaiting)
            SendNextCommand();
    }
    return TRUE;
}

void CFTPSession::SendNextCommand()
{
    CFTPCommand* pCommand = m_pCurrent;
    CString out;
    if (m_csLastCommand.IsEmpty())
    {
        CFTPSessionOptions options = GetFTPSessionOptions();
        if (options.bProxyServer)
            out.Format("USER %s@%s", (const char*)pCommand->m_csUser, (const char*)m_csHost);
        else
            out.Format("USER %s", (const char*)pCommand->m_csUser);
    }
    else if (LastIs("USER"))
        out.Format("PASS %s", (const char*)pCommand->m_csPassword);
    else if (LastIs("PASS"))
        out = "TYPE I";
    else if (LastIs("TYPE"))
    {
        if (!BuildOperation(&out))
            return;
    }
    else if (LastIs("PORT") || LastIs("PASV"))
    {
        if (pCommand->m_nType == FTPCommandList)
        {
            CString path;
            if (!DecodeCommandPath(static_cast<CFTPListCommand*>(pCommand)->m_csPath, &path))
            {
                Finish(3, "Invalid file name");
                return;
            }
            out = "LIST";
            if (!path.IsEmpty())
                out += " " + path;
        }
        else if (pCommand->m_nType == FTPCommandUpload)
        {
            CString name;
            if (!DecodeCommandPath(static_cast<CFTPUploadCommand*>(pCommand)->m_csRemoteName, &name))
            {
                Finish(3, "Invalid file name");
                return;
            }
            out.Format("STOR %s", (const char*)name);
        }
        else
            return;
    }
    else if (LastIs("RNFR"))
    {
        CString path;
        if (!DecodeCommandPath(static_cast<CFTPRenameCommand*>(pCommand)->m_csNewPath, &path))
        {
            Finish(3, "Invalid file name");
            return;
        }
        out.Format("RNTO %s", (const char*)path);
    }
    else
        return;
    if (out.IsEmpty())
        return;
    if (!SendCommand(out))
    {
        // The connection is gone: log in again on a new one for this command (Step connects).
        WriteLog("Control connection closed", LogTypeConnectionClosed);
        OnControlLost();
        return;
    }
    m_bWaiting = 1;
    m_bReplyPending = 1;
}

BOOL CFTPSession::BuildOperation(CString* pOut)
{
    CFTPCommand* pCommand = m_pCurrent;
    CString path;
    switch (pCommand->m_nType)
    {
    case FTPCommandDelete:
    {
        CFTPDeleteCommand* p = static_cast<CFTPDeleteCommand*>(pCommand);
        if (!DecodeCommandPath(p->m_csPath, &path))
            break;
        pOut->Format("%s %s", p->m_bFile ? "DELE" : "RMD", (const char*)path);
        return TRUE;
    }
    case FTPCommandRename:
        if (!DecodeCommandPath(static_cast<CFTPRenameCommand*>(pCommand)->m_csOldPath, &path))
            break;
        pOut->Format("RNFR %s", (const char*)path);
        return TRUE;
    case FTPCommandList:
    case FTPCommandUpload:
        if (GetFTPSessionOptions().bPassive)
        {
            *pOut = "PASV";
            return TRUE;
        }
        return OpenActiveData(pOut);
    case FTPCommandCreateFolder:
    {
        CFTPCreateFolderCommand* p = static_cast<CFTPCreateFolderCommand*>(pCommand);
        const CString& name = p->m_csFolderName;
        if (!DecodeCommandPath(p->m_csParentPath, &path) || (int)std::strlen(name) != name.GetLength() ||
            name.FindOneOf("\r\n") >= 0)
            break;
        if (path.IsEmpty() || path[path.GetLength() - 1] != '/')
            path += '/';
        pOut->Format("MKD %s%s", (const char*)path, (const char*)name);
        return TRUE;
    }
    default:
        Finish(3, "Unknown command");
        return FALSE;
    }
    Finish(3, "Invalid file name");
    return FALSE;
}

BOOL CFTPSession::OpenActiveData(CString* pOut)
{
    WriteLog("Opening data connection", LogTypeConnecting);
    ISocketEngine* pSockets = nullptr;
    CString address = m_pControl->GetLocalAddressText();
    if (m_pProxy != nullptr && !address.IsEmpty() && QuerySocketEngine(&pSockets) && pSockets != nullptr)
    {
        WORD nPort = 0;
        IEngineSocket* pSocket = nullptr;
        pSockets->CreateListening(m_pProxy->GetEventsFace(), &nPort, &pSocket);
        pSockets->Release();
        DropData();
        m_pData = pSocket;
        if (m_pData != nullptr && m_pData->IsValid() && m_pData->RegisterEvent())
        {
            pOut->Format("PORT %s,%d,%d", (const char*)address, nPort / 256, nPort % 256);
            return TRUE;
        }
    }
    Finish(3, "Could not establish connection");
    return FALSE;
}

void CFTPSession::OpenPassiveData(const CString& csReply)
{
    BYTE address[4];
    WORD nPort = 0;
    if (!ParseFtpPassiveReply(csReply, address, &nPort) || nPort == 0)
    {
        Finish(3, "Invalid PASV format");
        return;
    }
    // Only the port of the reply is used: the data connection goes to the host the control connection
    // talks to, so a reply can never send the session to another host (and a server behind address
    // translation that names an address it cannot be reached at still works).
    if (m_pControl == nullptr)
    {
        Finish(3, "Could not establish connection");
        return;
    }
    sockaddr_in target;
    std::memset(&target, 0, sizeof(target));
    m_pControl->GetPeerAddress(&target);
    target.sin_family = AF_INET;
    target.sin_port = htons(nPort);
    WriteLog("Opening listening connection", LogTypeConnecting);
    ISocketEngine* pSockets = nullptr;
    if (m_pProxy != nullptr && QuerySocketEngine(&pSockets) && pSockets != nullptr)
    {
        IEngineSocket* pSocket = nullptr;
        pSockets->CreateConnected(m_pProxy->GetEventsFace(), target, &pSocket, FALSE);
        pSockets->Release();
        DropData();
        m_pData = pSocket;
        if (m_pData != nullptr && m_pData->IsValid() && m_pData->RegisterEvent())
            return;
    }
    Finish(3, "Could not establish connection");
}

void CFTPSession::SendFileBlock()
{
    CFTPUploadCommand* pCommand = static_cast<CFTPUploadCommand*>(m_pCurrent);
    if (pCommand->m_hFile == INVALID_HANDLE_VALUE)
    {
        pCommand->m_hFile = ::CreateFileA(pCommand->m_csLocalPath, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (pCommand->m_hFile == INVALID_HANDLE_VALUE)
        {
            Finish(3, "Can't open file");
            return;
        }
        LARGE_INTEGER size;
        m_llFileSize = ::GetFileSizeEx(pCommand->m_hFile, &size) ? size.QuadPart : 0;
        m_llFileSent = 0;
    }
    char buffer[UploadBlockSize];
    DWORD dwRead = 0;
    if (!::ReadFile(pCommand->m_hFile, buffer, sizeof(buffer), &dwRead, nullptr))
    {
        Finish(3, "Can't read file");
        return;
    }
    if (dwRead == 0)
    {
        WriteLog("Data transfer is complete", LogTypeDownloadCompleted);
        DropData();   // the server's 226 ends the command
        return;
    }
    if (!m_pData->Send(buffer, (int)dwRead))
    {
        Finish(3, "Can't send file");
        return;
    }
    m_llFileSent += dwRead;
    // Position x 100 / size without overflow for any 63-bit size.
    LONGLONG llPercent = 100;
    if (m_llFileSize > 0)
        llPercent = (LONGLONG)((double)m_llFileSent * 100.0 / (double)m_llFileSize);
    if (llPercent > 100)
        llPercent = 100;
    ::InterlockedExchange(&pCommand->m_nPercent, (LONG)llPercent);
    // One block per service; ask for the next service at once rather than at the next timer kick.
    m_pData->Kick();
}

BOOL STDMETHODCALLTYPE CFTPSession::OnData(IEngineSocket* pSocket, const char* pData, int nLength)
{
    if (pSocket == nullptr || pData == nullptr || nLength <= 0)
        return TRUE;
    if (pSocket == m_pData)
    {
        CStringArray lines;
        m_listing.Append(pData, nLength, lines);
        for (int i = 0; i < lines.GetSize(); ++i)
            HandleListLine(lines[i]);
        return TRUE;
    }
    if (pSocket != m_pControl)
        return TRUE;
    WriteLog(CString(pData, nLength), LogTypeReceived);
    m_replies.Append(pData, nLength);
    CString reply;
    while (m_pControl == pSocket && m_replies.TakeReply(&reply))
    {
        if (m_pCurrent == nullptr)
            continue;   // nothing is asked: an unrequested notice
        HandleReply(reply);
    }
    return TRUE;
}

void CFTPSession::HandleListLine(const CString& csLine)
{
    if (m_pCurrent == nullptr || m_pCurrent->m_nType != FTPCommandList || m_pCurrent->m_pOwner == nullptr)
        return;
    CFtpListEntry entry(csLine);
    if (entry.GetKind() == CFtpListEntry::kindFolder)
        m_pCurrent->m_pOwner->AddFolder(entry.GetName());
    else
    {
        ULONGLONG size = (ULONGLONG)entry.GetSize();
        m_pCurrent->m_pOwner->AddFile(entry.GetName(), (DWORD)(size & 0xFFFFFFFF), (DWORD)(size >> 32),
                                      entry.GetDate());
    }
}

void CFTPSession::HandleReply(const CString& csReply)
{
    CFtpReply reply(csReply);
    // The final reply to the command sent has come (1xx replies are preliminary).
    for (int i = 0; i < reply.GetCount(); ++i)
    {
        int nCode = reply.GetCode(i);
        if (nCode >= 200 && !reply.IsContinuation(i))
            m_bReplyPending = 0;
    }
    bool bAnswered = false;
    int nFinalCode = -1;
    for (int i = 0; i < reply.GetCount() && m_pCurrent != nullptr; ++i)
    {
        int nCode = reply.GetCode(i);
        if (nCode < 0 || reply.IsContinuation(i))
            continue;
        bAnswered = true;
        if (nCode >= 200)
            nFinalCode = nCode;
        HandleReplyLine(nCode, csReply);
    }
    // Text without a reply code answers nothing: the next command still waits for the real answer.
    if (m_pCurrent == nullptr || !bAnswered)
        return;
    m_bWaiting = 0;
    // A final reply after which nothing is sent and no data is awaited ends the command: left current, it
    // would hold the queue for good (nothing would ever time it out either).
    if (nFinalCode >= 0 && !m_bReplyPending && !AwaitsMore())
        Finish(nFinalCode < 300 ? 2 : 3, csReply);
}

void CFTPSession::OnTransferEndReply(const CString& csReply)
{
    m_bTransferComplete = 1;
    m_csTransferEndReply = csReply;
    // A listing ends once its data connection has closed as well (OnClose), in either order.
    if ((LastIs("LIST") && m_pData == nullptr) || LastIs("STOR"))
        Finish(2, csReply);
}

bool CFTPSession::AwaitsMore() const
{
    // The login and the first step of each operation lead to a next command (see SendNextCommand).
    if (m_csLastCommand.IsEmpty() || LastIs("USER") || LastIs("PASS") || LastIs("TYPE") || LastIs("PORT") ||
        LastIs("PASV") || LastIs("RNFR"))
        return true;
    // A listing or upload still has its data connection to finish.
    return (LastIs("LIST") || LastIs("STOR")) && m_pData != nullptr;
}

void CFTPSession::HandleReplyLine(int nCode, const CString& csReply)
{
    switch (nCode)
    {
    case 421:
        // The server closes the connection: the next command opens a new one.
        DropControl();
        Finish(3, csReply);
        return;
    case 120: case 202: case 425: case 426: case 450: case 451:
    case 500: case 501: case 502: case 503: case 504:
        Finish(3, csReply);
        return;
    case 125:
    case 150:
        if (LastIs("STOR"))
        {
            m_bDataReady = 1;
            if (m_pData != nullptr)
                m_pData->Kick();
        }
        return;
    case 225:
    case 331:
    case 220:
    case 350:
        return;
    case 200:
    case 250:
        // Some servers end a listing with 250 instead of 226.
        if (nCode == 250 && LastIs("LIST"))
            OnTransferEndReply(csReply);
        else if (LastIs("DELE") || LastIs("RMD") || LastIs("RNTO") || LastIs("STOR"))
            Finish(2, csReply);
        return;
    case 226:
        OnTransferEndReply(csReply);
        return;
    case 227:
        if (LastIs("PASV"))
            OpenPassiveData(csReply);
        return;
    case 230:
        if (LastIs("USER") || LastIs("PASS"))
        {
            m_bLoggedIn = 1;
            // Logged in without a password: the next command is TYPE I.
            if (LastIs("USER"))
                m_csLastCommand = "PASS";
        }
        return;
    case 257:
        Finish(2, csReply);
        return;
    case 530:
    case 550:
        if (!m_bLoggedIn)
        {
            // A refused login: the next command starts on a new connection.
            DropControl();
        }
        Finish(5, "No permission");
        return;
    default:
        Finish(3, "Unknown command");
        return;
    }
}
