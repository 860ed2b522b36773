// The FTP browser engine's faces: IFTPEngine (the service under SID_FTPEngine) and IFTPLogSink (where the
// session's log lines go), with the command codes, command types and statuses they use.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "classlib/String.h"

class CFTPCommand;

// {5C63A755-F46B-4007-BD08-68B1A1F73671}
inline const IID IID_IFTPEngine =
    {0x5C63A755, 0xF46B, 0x4007, {0xBD, 0x08, 0x68, 0xB1, 0xA1, 0xF7, 0x36, 0x71}};
// {3AF49C75-E07C-4B2B-B9C8-3EE0A2031965}
inline const IID IID_IFTPLogSink =
    {0x3AF49C75, 0xE07C, 0x4B2B, {0xB9, 0xC8, 0x3E, 0xE0, 0xA2, 0x03, 0x19, 0x65}};

// Commands of the FTP engine (IEngine::PostCommand).
enum EFTPEngineCommand
{
    CmdQueueFTPCommand = 701,      // object CFTPCommand*, posted with wait; the engine takes the command
    CmdFTPCommandDone = 702,       // object CFTPCommand*
    CmdFTPHostResolved = 703,      // object CFTPResolveResult* (FTPSession.h), freed by the engine
    CmdStartNextFTPCommand = 704,
    CmdCancelFTPCommand = 705,     // param the command's id
};

enum EFTPCommandType
{
    FTPCommandDelete = 1,
    FTPCommandRename = 2,
    FTPCommandList = 3,
    FTPCommandCreateFolder = 5,
    FTPCommandUpload = 6,
};

enum EFTPCommandStatus
{
    FTPStatusUnknown = 0,      // GetCommandStatus: no command has that id; a command: new
    FTPStatusRunning = 1,      // waiting or running
    FTPStatusDone = 2,
    FTPStatusFailed = 3,       // the result text says why
    FTPStatusCancelled = 4,
    FTPStatusNoPermission = 5,
};

struct IFTPLogSink : public IUnknown
{
    // One log line; nType is a log entry type (core/LogTypes.h). FTP engine thread.
    virtual void STDMETHODCALLTYPE WriteLog(const char* pszText, int nType) = 0;
};

struct IFTPEngine : public IUnknown
{
    // Hands the command to the engine (command 701, waiting for it) and returns the id it was given. The
    // engine owns the command from then on, also when it cannot take it (the engine has stopped): the
    // command is then deleted and -1 returned. Interface thread (any thread but the FTP engine's).
    virtual int STDMETHODCALLTYPE QueueCommand(CFTPCommand* pCommand) = 0;
    // Cancels the command with that id (command 705, no wait).
    virtual void STDMETHODCALLTYPE CancelCommand(int nId) = 0;
    // A finished command gives its final status, result text and percent done; a running one 1 and its
    // percent; a waiting one 1; an unknown id 0. Either out pointer may be null. Any thread.
    virtual int STDMETHODCALLTYPE GetCommandStatus(int nId, CString* pResult, int* pPercent) = 0;
    // Posts command 702 (no wait); called by CFTPCommand::Finish.
    virtual void STDMETHODCALLTYPE OnCommandDone(CFTPCommand* pCommand) = 0;
};
