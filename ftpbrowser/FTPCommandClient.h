// CFTPCommandClient: the part of each FTP node that queues the node's commands with the FTP engine and
// answers for the last of them. Interface thread.
#pragma once

#include <windows.h>

#include "classlib/String.h"

class CFTPCommand;
struct IFTPEngine;
struct IFTPLogSink;

// The FTP engine's interface from the service registry, with a reference. With bWait it retries every 1 ms
// until the engine is registered; without, *ppEngine is left unchanged when it is not there.
void QueryFTPEngine(IFTPEngine** ppEngine, BOOL bWait);

class CFTPCommandClient
{
public:
    CFTPCommandClient(HWND hOwnerWnd, IFTPLogSink* pLogSink);
    CFTPCommandClient(const CFTPCommandClient& other);
    ~CFTPCommandClient();
    CFTPCommandClient& operator=(const CFTPCommandClient&) = delete;

    // Looks the FTP engine up (without waiting) when it is not held yet; FALSE when it is not there.
    BOOL EnsureEngine();
    // Gives the command the log sink, queues it and keeps its id; FALSE (and the command deleted) without
    // an engine or when the engine refuses it.
    BOOL Queue(CFTPCommand* pCommand);
    // The last command's status; 3 (failed) when no engine is found.
    int GetStatus(CString* pResult, int* pPercent);
    // Cancels the last command, when there is one.
    void Cancel();

    HWND GetOwnerWnd() const { return m_hOwnerWnd; }
    IFTPLogSink* GetLogSink() const { return m_pLogSink; }
    int GetLastId() const { return m_nLastId; }

private:
    IFTPEngine* m_pEngine;      // counted
    HWND m_hOwnerWnd;
    volatile LONG m_nLastId;    // -1 before any command
    IFTPLogSink* m_pLogSink;    // counted: the browser window's log
};
