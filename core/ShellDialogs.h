// The shell's folder dialog and the open-file dialog for choosing files. User-interface thread; both are
// modal and block until the user closes them.
#pragma once

#include <windows.h>

#include "classlib/Collections.h"
#include "classlib/String.h"

// "Select the folder to add", file-system folders only; empty when cancelled.
CString BrowseForFolder(HWND hOwner);
// Explorer-style open dialog with multiple selection and the read-only box hidden; on OK every chosen
// path is appended to out and the result is TRUE. The filter is in the dialog's "name|pattern|" form
// with "|" for the NULs.
bool BrowseForFiles(const char* pszFilter, CStringArray& out, HWND hOwner = nullptr);
