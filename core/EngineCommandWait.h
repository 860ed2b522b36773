// Waiting for an engine command from a window's thread. The engine may be sending that thread a message
// while it runs the command (a search's results are sent to their window), so the wait serves the messages
// sent to the thread meanwhile: the command is posted and waited for on a short-lived thread of its own.
#pragma once

#include "core/IEngine.h"

// Posts the command and returns once the engine has run it. FALSE when it could not be posted.
BOOL PostCommandServingSentMessages(IEngine* pEngine, int nType, void* pObject, DWORD dwParam);
