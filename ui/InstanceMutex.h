// The single-instance marker: a named mutex held by the running program (and by its set-up wizard while it
// runs). It is never waited on; its existence is the test. The handle is kept in one process-wide variable.
// User-interface thread.
#pragma once

#include <windows.h>

extern const char kInstanceMutexName[];

// TRUE when the named mutex exists (it can be opened with full access); the handle opened for the test is
// closed again.
BOOL IsInstanceRunning();
// Creates the mutex initially owned and keeps the handle; nothing when a handle is already kept.
void CreateInstanceMutex();
// Closes and forgets the handle; FALSE when there is none.
BOOL CloseInstanceMutex();
