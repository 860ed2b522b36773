// HTTP reply header text: the collector that gathers a header over as many reads as it takes, and the
// parsed header itself. Platform-free (no windows.h); used by the HTTP transfer on the downloader thread.
// Neither class is thread-safe; each belongs to one connection.
#pragma once

#include "classlib/Collections.h"
#include "classlib/String.h"
#include "classlib/Types.h"

// One parsed reply header.
class CHttpResponse
{
public:
    CHttpResponse();

    // Parses the header at the start of data (length bytes). The text must begin with "HTTP" (any case);
    // otherwise nothing is parsed. CR is dropped, LF ends a line, an empty line or the end of the data ends
    // the header. The status code is read from the ninth character of the first line on.
    void Parse(const char* data, int length);

    // The value of the first header line named name (any case): the text after the colon and the blanks
    // that follow it. FALSE when there is no such line or nothing follows the colon.
    BOOL GetHeader(const char* name, CString& value) const;
    // The header value as a number, only when every character of it is a decimal digit and it fits an int.
    BOOL GetHeaderNumber(const char* name, int& value) const;
    // The same for sizes, in 64 bits (at most 18 digits), so that a size of 4 GiB or more is seen as such.
    BOOL GetHeaderSize(const char* name, ULONGLONG& value) const;
    // "Content-Range: bytes FIRST-LAST/TOTAL"; total is -1 for "*". FALSE when absent or malformed.
    BOOL GetContentRange(ULONGLONG& first, ULONGLONG& last, LONGLONG& total) const;
    // A "Content-Type" header that holds "text/html" (any case).
    BOOL IsHtml() const;
    // The file name of a "Content-Disposition" value: the value lower-cased, the text after "filename="
    // up to a ";" or the end, double quotes removed. Empty when there is none.
    static CString FileNameFromDisposition(const CString& value);

    CString m_csText;        // the characters of the header as received
    int m_iStatus;           // status code
    int m_iHeaderLength;     // characters the header took, the LF of the blank line included
    CStringArray m_arrLines; // the non-empty header lines, status line first
    BOOL m_bParsed;          // a status line was found
};

// Collects a reply header that may arrive split over several reads, up to its blank line.
class CHttpReplyCollector
{
public:
    enum EResult
    {
        NeedMore,  // no blank line yet: keep reading
        Complete,  // the header is complete; the body begins at bodyOffset of the block just added
        NotHttp,   // the reply does not begin with "HTTP"
        TooLong,   // no blank line within MaxHeaderLength characters
    };
    enum { MaxHeaderLength = 65536 };

    CHttpReplyCollector();

    // Adds one received block. On Complete, bodyOffset is the index in this block of the first body byte
    // (length when the block holds no body). After Complete, NotHttp or TooLong the collector keeps its
    // answer until Reset.
    EResult Add(const char* data, int length, int& bodyOffset);
    // The header text collected so far (all of it once Complete).
    const CString& GetText() const { return m_csText; }
    BOOL IsEmpty() const { return m_csText.IsEmpty(); }
    void Reset();

private:
    CString m_csText;
    EResult m_eState;
    int m_iLineLength; // characters other than CR in the line being collected
};
