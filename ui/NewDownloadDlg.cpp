#include "ui/NewDownloadDlg.h"

// Stand-in until the dialog exists.
void OpenNewDownloadDialog(BOOL, const char*, INewDownloadCallback*) {}
BOOL IsNewDownloadDialogOpen() { return FALSE; }
