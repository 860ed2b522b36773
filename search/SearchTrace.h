// The search trace file "SearchTrace.log" in the program's folder, written while the DWORD setting
// "bTraceSearch" under the settings root is present and not 0. One object per session, used on the search
// engine's thread only.
#pragma once

#include <windows.h>

#include "classlib/String.h"

extern const char kSearchTraceFileName[];   // "SearchTrace.log"

class CSearchTrace
{
public:
    CSearchTrace();
    ~CSearchTrace();   // closes the file
    CSearchTrace(const CSearchTrace&) = delete;
    CSearchTrace& operator=(const CSearchTrace&) = delete;

    // Reads the setting; when it is on, creates (truncates) the file in the program's folder. Tracing stays
    // off when the file cannot be made. TRUE when tracing is on.
    BOOL Open();
    // The same with the file at the given path, whatever the setting says (tools and tests).
    BOOL OpenAt(LPCSTR path);
    BOOL IsOn() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // One line: label, a blank, the text and CR LF; an empty label writes the text alone. Nothing while off.
    void Write(LPCSTR label, LPCSTR text);
    void Close();

    // "bTraceSearch" is present under the settings root and not 0.
    static BOOL IsEnabledInSettings();
    // The program's folder followed by the file name.
    static CString GetDefaultPath();

private:
    HANDLE m_hFile;
};
