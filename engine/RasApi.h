// The Remote Access Service calls of the program, behind one small interface.
//
// The dial-up engine and the Dial-Up options page never call rasapi32.dll directly: they go through
// GetRasApi(), which normally answers the process-wide object that loads rasapi32.dll at run time (the
// program does not link it, and a system without dial-up networking simply gets failures). Tests put a
// stand-in in its place with SetRasApi.
//
// Every operation returns the service's own result: 0 on success, an error code otherwise (a missing
// library or entry point gives ERROR_PROC_NOT_FOUND). The phone book is always the default one. The
// structures are the platform's; callers set their dwSize members as the service expects.
#pragma once

#include <windows.h>
#include <ras.h>
#include <raserror.h>

#include "classlib/String.h"
#include "classlib/Collections.h"

class IRasApi
{
public:
    virtual ~IRasApi() {}

    // Starts dialing asynchronously; the notifier (type 1, RASDIALFUNC1) is called on a thread of the
    // service for every state change and for the final result. *phConn receives the connection handle,
    // which must be hung up even when dialing fails.
    virtual DWORD Dial(RASDIALPARAMSA* pParams, RASDIALFUNC1 pfnNotify, HRASCONN* phConn) = 0;
    virtual DWORD HangUp(HRASCONN hConn) = 0;
    // pConns[0].dwSize must be set; *pcb is the buffer size in bytes.
    virtual DWORD EnumConnections(RASCONNA* pConns, DWORD* pcb, DWORD* pcConnections) = 0;
    // pEntries[0].dwSize must be set; *pcb is the buffer size in bytes.
    virtual DWORD EnumEntries(RASENTRYNAMEA* pEntries, DWORD* pcb, DWORD* pcEntries) = 0;
    // pEntry->dwSize must be set; *pcbEntry is the buffer size in bytes and receives the size needed.
    virtual DWORD GetEntryProperties(const char* pszEntry, RASENTRYA* pEntry, DWORD* pcbEntry) = 0;
    // pParams->szEntryName names the entry; fills in the stored user name and password.
    virtual DWORD GetEntryDialParams(RASDIALPARAMSA* pParams, BOOL* pbPasswordStored) = 0;
};

// The interface in use (never null). Any thread.
IRasApi* GetRasApi();

// Replaces the interface in use (null restores the one backed by rasapi32.dll) and returns the previous
// one. The caller keeps ownership of what it passes. For tests: call it while no engine is using RAS.
IRasApi* SetRasApi(IRasApi* pApi);

// Looks for an active connection whose entry name equals pszEntry (case-insensitive), with room for 100
// connections. TRUE when found, with its handle in *phConn; otherwise FALSE and *phConn = 0 (also for an
// empty name or a failed enumeration).
BOOL FindRasConnection(IRasApi* pApi, const char* pszEntry, HRASCONN* phConn);

// Appends the names of the phone book's entries to names; FALSE when the enumeration fails.
BOOL EnumRasEntryNames(IRasApi* pApi, CStringArray& names);
