// CFileDialog: the system's open or save dialog for one file. The filter is in the "name|pattern|...||"
// form, "|" standing for the separating NULs. User-interface thread; DoModal blocks until the user closes
// the dialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "classlib/String.h"

class CFileDialog
{
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                HWND hParent = nullptr);
    // IDOK when the user chose a file, IDCANCEL otherwise.
    INT_PTR DoModal();
    CString GetPathName() const { return m_strPath; }

    OPENFILENAMEA m_ofn;

private:
    BOOL m_bOpen;
    CString m_strDefExt;
    CString m_strFilter;   // NUL-separated
    char m_szFile[MAX_PATH];
    CString m_strPath;
};
