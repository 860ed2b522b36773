// The process-wide list of FTP download connections that are logged in, each with the server name under
// which it logged in. A refused login (530) asks it whether another connection is logged in to the same
// server: then the server is only busy, otherwise a login is needed.
//
// Threads: used from the downloader's thread; a lock guards it all the same, so any thread may call.
// Ownership: the list holds one reference to each listed connection until it is removed (the connection
// removes itself when it is marked closed or closed).
#pragma once

#include <winsock2.h>
#include <windows.h>

struct ITransferConnection;

// Lists the connection under server; ignored for a null argument or a connection already listed.
void AddLoggedIn(ITransferConnection* connection, const char* server);
// Takes the connection out of the list (nothing when it is not listed).
void RemoveLoggedIn(ITransferConnection* connection);
// A connection is listed under server (server names compared without regard to case).
BOOL IsLoggedIn(const char* server);
// The number of listed connections (for tests).
int GetLoggedInCount();
