// The batch file that removes the program file and its folder once the program has ended.
#pragma once

#include "classlib/String.h"

extern const char kSelfDeletingBatchName[];   // "DeleteTW.bat"

// How often the batch tries to delete the program file, a second apart, before it gives up.
const int kBatchDeleteAttempts = 60;

// The batch's text: it retries deleting the program file with a delay and a limit, then removes the folder
// when it is empty (never with its contents) and deletes itself. Every path is quoted.
CString MakeSelfDeletingBatch(const char* pszProgramPath, const char* pszFolder, const char* pszBatchPath);

// Writes the batch into the temporary folder and starts it hidden at idle priority. pszFolder empty: the
// folder is left alone. FALSE when it could not be written or started.
bool StartSelfDeletingBatch(const char* pszProgramPath, const char* pszFolder);
