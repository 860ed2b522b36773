/*
 * Fills an OPENFILENAMEA once in the constructor and, in DoModal, passes it to the system's open
 * or save dialog and keeps the chosen path.
 */
#include "classlib/FileDialog.h"

#include <cstring>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, HWND hParent)
    : m_ofn{}, m_bOpen(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : ""), m_szFile{}
{
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // "Text|*.txt||" becomes Text, NUL, *.txt, NUL, NUL; the double NUL ends the list.
        m_strFilter.Replace('|', '\0');
    }
    if (lpszFileName)
        lstrcpynA(m_szFile, lpszFileName, MAX_PATH);
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = hParent;
    m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : static_cast<const char*>(m_strFilter);
    m_ofn.nFilterIndex = 1;
    // m_ofn points into this object's own members, so a member-wise copy would still refer to the
    // original's buffer.
    m_ofn.lpstrFile = m_szFile;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : static_cast<const char*>(m_strDefExt);
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal()
{
    BOOL ok = m_bOpen ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    // Cancelling and a failed call both end here, and m_strPath keeps its former value.
    if (!ok)
        return IDCANCEL;
    m_strPath = m_szFile;
    return IDOK;
}
