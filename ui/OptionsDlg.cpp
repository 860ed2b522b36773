#include "ui/OptionsDlg.h"

// Stand-ins until the dialog exists.
void ShowOptionsDialog(int) {}
BOOL IsOptionsDialogOpen() { return FALSE; }
int GetOptionsPageCount() { return 14; }
UINT GetOptionsPageTitleID(int) { return 0; }
COptionsPage* CreateOptionsPage(CWnd*, int) { return nullptr; }
void ApplyOptions() {}
