// The single-instance marker: a named mutex held by the running program (and by its set-up wizard while it
// runs). It is never waited on; its existence is the test. The handle is kept in one process-wide variable.
// User-interface thread.
#pragma once

#include <windows.h>

extern const char kInstanceMutexName[];

// TRUE when the named mutex exists (it can be opened with full access); the handle opened for the test is
// closed again.
BOOL IsInstanceRunning();
// Creates the mutex initially owned and keeps the handle; nothing when a handle is already kept. Creating is
// the single-instance test itself, so two starts close together cannot both pass it: FALSE when the mutex
// already existed (or exists out of reach), and then no handle is kept. TRUE also when the mutex could not be
// made for any other reason, so a failing system call never keeps the program from running.
BOOL CreateInstanceMutex();
// Closes and forgets the handle; FALSE when there is none.
BOOL CloseInstanceMutex();
