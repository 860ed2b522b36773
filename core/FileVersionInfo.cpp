/*
 * Reads a file's whole version block into one heap buffer during construction; the getters then
 * look strings up in that buffer without opening the file again. A failed load leaves m_pData
 * null, and the getters return empty text.
 */
#include "core/FileVersionInfo.h"

#include <new>

#include "core/FileUtils.h"

CFileVersionInfo::CFileVersionInfo() : m_csFile(GetModulePath()), m_dwSize(0), m_pData(nullptr)
{
    Load();
}

CFileVersionInfo::CFileVersionInfo(const char* pszFile) : m_csFile(pszFile), m_dwSize(0), m_pData(nullptr)
{
    Load();
}

CFileVersionInfo::~CFileVersionInfo()
{
    delete[] static_cast<BYTE*>(m_pData);
}

void CFileVersionInfo::Load()
{
    if (m_csFile.IsEmpty())
        return;
    DWORD dwHandle = 0;
    DWORD dwSize = ::GetFileVersionInfoSizeA(m_csFile, &dwHandle);
    if (dwSize == 0)
        return;
    BYTE* p = new (std::nothrow) BYTE[dwSize];
    if (p == nullptr)
        return;
    if (!::GetFileVersionInfoA(m_csFile, 0, dwSize, p))
    {
        delete[] p;
        return;
    }
    // Set only once the block has been read, so a non-null m_pData is a filled one.
    m_pData = p;
    m_dwSize = dwSize;
}

CString CFileVersionInfo::QueryString(const char* pszName) const
{
    if (m_pData == nullptr)
        return CString();
    // Only the 040904B0 table is asked; strings that stand only under another language or code
    // page give empty text.
    CString key = CString("\\StringFileInfo\\040904B0\\") + pszName;
    void* pValue = nullptr;
    UINT nLen = 0;
    if (!::VerQueryValueA(m_pData, key, &pValue, &nLen) || pValue == nullptr || nLen == 0)
        return CString();
    // nLen counts characters, the terminating NUL included when there is one.
    const char* psz = static_cast<const char*>(pValue);
    int n = 0;
    while ((UINT)n < nLen && psz[n] != '\0')
        ++n;
    // pValue points into m_pData, so the text is copied to outlive this object.
    return CString(psz, n);
}

CString CFileVersionInfo::GetProductName() const
{
    return QueryString("ProductName");
}

CString CFileVersionInfo::GetProductVersion() const
{
    return NormalizeVersionText(QueryString("ProductVersion"));
}

CString CFileVersionInfo::NormalizeVersionText(const char* pszText)
{
    CString s(pszText);
    s.Remove(' ');
    s.Replace(',', '.');
    return s;
}
