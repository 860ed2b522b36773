// FTP browser commands: one file operation (delete, rename, list, create folder, upload) for the FTP engine's
// queue. The item model builds a command, the engine takes it with IFTPEngine::QueueCommand and keeps it
// until the engine is destroyed (so that its status stays readable); the session runs it and ends it with
// Finish.
//
// Threads: built on the interface thread; after QueueCommand only the FTP engine thread changes it (status,
// result, percent, references), while GetCommandStatus reads it under the engine's lock.
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "ftpbrowser/IFTPEngine.h"

struct IFTPListSink;

class CFTPCommand
{
public:
    virtual ~CFTPCommand();
    // "delete", "rename", "list", "create folder", "upload"; empty for the base class.
    virtual CString GetName() const;
    // Called by Finish once the status is stored (the upload closes its local file).
    virtual void OnFinish();

    // Stores the final status, calls OnFinish and tells the FTP engine (SID_FTPEngine) through
    // IFTPEngine::OnCommandDone. FTP engine thread.
    void Finish(int nStatus);

    // Counted references; either may be null.
    void SetOwner(IFTPListSink* pOwner);
    void ReleaseOwner();
    void SetLogSink(IFTPLogSink* pSink);

    CString m_csUser;
    CString m_csPassword;
    int m_nType;                 // EFTPCommandType
    volatile LONG m_nStatus;     // EFTPCommandStatus
    CString m_csResult;          // the server's reply or the session's message
    CString m_csSite;            // server name
    WORD m_nPort;                // server port (21 unless the URL names another)
    IFTPListSink* m_pOwner;      // counted: the node that receives results
    IFTPLogSink* m_pLogSink;     // counted
    int m_nId;                   // -1 until queued
    volatile LONG m_nPercent;    // uploads

protected:
    explicit CFTPCommand(int nType);

private:
    CFTPCommand(const CFTPCommand&) = delete;
    CFTPCommand& operator=(const CFTPCommand&) = delete;
};

class CFTPDeleteCommand : public CFTPCommand
{
public:
    CFTPDeleteCommand() : CFTPCommand(FTPCommandDelete), m_bFile(1) {}
    CString GetName() const override;

    CString m_csPath;   // %XX-encoded
    BYTE m_bFile;       // 1 file (DELE), 0 folder (RMD)
};

class CFTPRenameCommand : public CFTPCommand
{
public:
    CFTPRenameCommand() : CFTPCommand(FTPCommandRename) {}
    CString GetName() const override;

    CString m_csOldPath;   // %XX-encoded
    CString m_csNewPath;   // %XX-encoded
};

class CFTPListCommand : public CFTPCommand
{
public:
    CFTPListCommand() : CFTPCommand(FTPCommandList) {}
    CString GetName() const override;

    CString m_csPath;   // %XX-encoded; empty lists the login folder
};

class CFTPCreateFolderCommand : public CFTPCommand
{
public:
    CFTPCreateFolderCommand() : CFTPCommand(FTPCommandCreateFolder) {}
    CString GetName() const override;

    CString m_csParentPath;   // %XX-encoded
    CString m_csFolderName;   // as typed (not decoded)
};

class CFTPUploadCommand : public CFTPCommand
{
public:
    CFTPUploadCommand() : CFTPCommand(FTPCommandUpload), m_hFile(INVALID_HANDLE_VALUE) {}
    ~CFTPUploadCommand() override;
    CString GetName() const override;
    void OnFinish() override;

    CString m_csLocalPath;
    CString m_csRemoteName;   // %XX-encoded full remote path
    HANDLE m_hFile;           // opened by the session on first need
};
