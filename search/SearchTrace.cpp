/*
 * Writes lines to a log file whose handle is the only state: Open checks the setting and passes
 * the default path to OpenAt, and Write does nothing unless a file is open. Each line goes out in
 * its own write call.
 */
#include "search/SearchTrace.h"

#include "core/FileUtils.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"

const char kSearchTraceFileName[] = "SearchTrace.log";

CSearchTrace::CSearchTrace() : m_hFile(INVALID_HANDLE_VALUE) {}

CSearchTrace::~CSearchTrace()
{
    Close();
}

BOOL CSearchTrace::IsEnabledInSettings()
{
    CRegistryKey root;
    if (!OpenRegistryRoot(root, TRUE))
        return FALSE;
    DWORD value = 0;
    return root.ReadDWord("bTraceSearch", &value) && value != 0;
}

CString CSearchTrace::GetDefaultPath()
{
    CString folder = GetProgramFolder();
    // A folder that is a drive's root already ends in a backslash and gets no second one.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += '\\';
    return folder + kSearchTraceFileName;
}

BOOL CSearchTrace::Open()
{
    if (!IsEnabledInSettings())
        return FALSE;
    return OpenAt(GetDefaultPath());
}

BOOL CSearchTrace::OpenAt(LPCSTR path)
{
    // An earlier file is closed first, even when the new path is null.
    Close();
    if (!path)
        return FALSE;
    m_hFile = ::CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr);
    return IsOn();
}

void CSearchTrace::Write(LPCSTR label, LPCSTR text)
{
    if (!IsOn())
        return;
    CString line;
    if (label && *label) {
        line = label;
        line += ' ';
    }
    line += text ? text : "";
    line += "\r\n";
    DWORD written = 0;
    ::WriteFile(m_hFile, line.GetString(), (DWORD)line.GetLength(), &written, nullptr);
}

void CSearchTrace::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hFile);
        // IsOn and a repeated Close rely on this reset.
        m_hFile = INVALID_HANDLE_VALUE;
    }
}
