// The reading step of a URL list import: the file's bytes, in blocks of any size, split into the lines that
// may hold a URL. Platform-free; one reader per import, no locking.
//
// CR and LF both end a line (CR LF, LF and CR files read alike). A line is taken trimmed of blanks; empty
// lines and lines longer than MaxLineLength (no URL fills one: dropped whole) are not taken. Whether a
// line is a URL the downloader accepts is its caller's decision.
#pragma once

#include "classlib/Collections.h"
#include "classlib/String.h"

class CUrlListReader
{
public:
    enum { MaxLineLength = 8192 };

    CUrlListReader() : m_bOverlong(false), m_iNext(0) {}

    // Adds the next block of the file; the lines it completes can then be taken.
    void Add(const char* data, int length);
    // The end of the file: a last line without a line end is taken as well.
    void Finish();
    // The next line taken, in file order; FALSE when none is waiting.
    BOOL TakeLine(CString& line);

private:
    void EndLine();

    CString m_csLine;
    bool m_bOverlong;
    CStringArray m_arrLines;
    int m_iNext;
};
