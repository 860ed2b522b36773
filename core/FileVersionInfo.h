// The version resource of a file, loaded whole when the object is made.
#pragma once

#include <windows.h>

#include "classlib/String.h"

class CFileVersionInfo
{
public:
    // The running program's own file.
    CFileVersionInfo();
    explicit CFileVersionInfo(const char* pszFile);
    virtual ~CFileVersionInfo();

    bool HasData() const { return m_pData != nullptr; }
    // "\StringFileInfo\040904B0\ProductName"; empty without a version block.
    CString GetProductName() const;
    // "\StringFileInfo\040904B0\ProductVersion" with every blank removed and every "," made "."
    CString GetProductVersion() const;

    // The version text as GetProductVersion gives it ("2, 1, 0, 5" -> "2.1.0.5").
    static CString NormalizeVersionText(const char* pszText);

    CString m_csFile;
    DWORD m_dwSize;
    void* m_pData;

private:
    CFileVersionInfo(const CFileVersionInfo&) = delete;
    CFileVersionInfo& operator=(const CFileVersionInfo&) = delete;
    void Load();
    CString QueryString(const char* pszName) const;
};
