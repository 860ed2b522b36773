// The New Download dialog: one modeless, ownerless instance at a time.
#pragma once

#include <windows.h>

struct INewDownloadCallback;

// Opens the dialog, or only activates the open one (the arguments of that call are then dropped).
// url may be null; callback may be null and is AddRef'd while the dialog lives.
void OpenNewDownloadDialog(BOOL bSchedule, const char* url, INewDownloadCallback* callback);
BOOL IsNewDownloadDialogOpen();
