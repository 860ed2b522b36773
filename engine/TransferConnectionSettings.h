// The settings and shared helpers that the socket engine and the transfer connections read, gathered in one
// place. Any thread.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "classlib/String.h"

// Bytes per second that all limited sockets together may read (the current traffic mode's quota).
DWORD GetNetTransferQuota();

// Idle limits of a connection, in seconds: while connecting, and once the request is sent.
void GetNetTimeouts(DWORD& connectSeconds, DWORD& transferSeconds);

// The HTTP proxy when one is set and in use.
BOOL GetNetHttpProxy(CString& host, int& port);

// "user:password" in Base64, on one line.
CString EncodeBasicCredentials(const CString& user, const CString& password);

// "%d.%d.%d.%d" (network order), with ":port" (host order) when withPort.
CString FormatNetAddress(const sockaddr_in& address, BOOL withPort);

// The URL most likely leads to a web page rather than a file.
BOOL IsNetWebPageUrl(const char* url);

// Tests only: fixed values in place of the settings store (quota 0 and timeouts 0 leave the store's).
void SetNetSettingsForTest(DWORD quota, DWORD connectSeconds, DWORD transferSeconds);
