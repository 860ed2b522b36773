/*
 * Handles the header part of an HTTP reply in two independent steps. CHttpReplyCollector takes
 * bytes as they arrive and finds the empty line that ends the header, even when it is split
 * between pieces. CHttpResponse::Parse cuts a header text into lines, with the status line at
 * index 0, and the Get methods search those lines on each call, so Parse has to run first.
 */
#include "engine/HttpReply.h"

#include <cctype>

namespace
{

bool StartsWithNoCase(const CString& text, const char* prefix)
{
    int i = 0;
    for (; prefix[i]; i++)
    {
        if (i >= text.GetLength())
            return false;
        // The casts matter: tolower is undefined for the negative values a plain char can hold.
        if (tolower(static_cast<unsigned char>(text[i])) != tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool AllDigits(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); i++)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Reads a decimal number of at most 18 digits at text[pos]; pos moves past it.
bool ReadNumber(const CString& text, int& pos, ULONGLONG& value)
{
    int start = pos;
    value = 0;
    while (pos < text.GetLength() && text[pos] >= '0' && text[pos] <= '9')
    {
        // A 19th digit makes the read fail instead of letting the value grow. Eighteen digits also
        // fit a signed 64-bit number, which the cast of the total in GetContentRange relies on.
        if (pos - start >= 18)
            return false;
        value = value * 10 + static_cast<ULONGLONG>(text[pos] - '0');
        pos++;
    }
    return pos > start;
}

void SkipBlanks(const CString& text, int& pos)
{
    while (pos < text.GetLength() && (text[pos] == ' ' || text[pos] == '\t'))
        pos++;
}

} // namespace

CHttpResponse::CHttpResponse() : m_iStatus(0), m_iHeaderLength(0), m_bParsed(FALSE)
{
}

void CHttpResponse::Parse(const char* data, int length)
{
    m_csText.Empty();
    m_iStatus = 0;
    m_iHeaderLength = 0;
    m_arrLines.RemoveAll();
    m_bParsed = FALSE;
    if (!data || length < 4)
        return;
    if (!StartsWithNoCase(CString(data, 4), "HTTP"))
        return;

    CString line;
    int i = 0;
    for (; i < length; i++)
    {
        char ch = data[i];
        if (ch == '\r')
            continue;
        if (ch == '\n')
        {
            if (line.IsEmpty())
            {
                // Stepping past the final line feed makes m_iHeaderLength the offset of the first
                // body byte. Without an empty line, all of the data counts as header.
                i++;
                break;
            }
            m_arrLines.Add(line);
            line.Empty();
            continue;
        }
        line += ch;
    }
    if (!line.IsEmpty())
        m_arrLines.Add(line);
    m_iHeaderLength = i;
    m_csText = CString(data, i);

    if (m_arrLines.GetSize() > 0 && m_arrLines[0].GetLength() >= 8)
    {
        const CString& first = m_arrLines[0];
        // The number is looked for after the eight characters of "HTTP/1.1": "HTTP/1.1 206 Partial
        // Content" gives 206. If none is found, the status stays 0 although the reply counts as
        // parsed.
        int pos = 8;
        SkipBlanks(first, pos);
        ULONGLONG code = 0;
        if (ReadNumber(first, pos, code) && code < 1000)
            m_iStatus = static_cast<int>(code);
        m_bParsed = TRUE;
    }
}

BOOL CHttpResponse::GetHeader(const char* name, CString& value) const
{
    if (!name || !*name)
        return FALSE;
    int nameLength = CString(name).GetLength();
    // The search starts at 1 to skip the status line. The first line with the name and a non-empty
    // value wins; value is left alone when FALSE is returned.
    for (int n = 1; n < m_arrLines.GetSize(); n++)
    {
        const CString& line = m_arrLines[n];
        if (line.GetLength() <= nameLength || !StartsWithNoCase(line, name))
            continue;
        int pos = nameLength;
        SkipBlanks(line, pos);
        // Only this header: a longer name that merely begins with the same letters is another header.
        if (pos >= line.GetLength() || line[pos] != ':')
            continue;
        pos++;
        SkipBlanks(line, pos);
        if (pos >= line.GetLength())
            continue;
        value = line.Mid(pos);
        return TRUE;
    }
    return FALSE;
}

BOOL CHttpResponse::GetHeaderNumber(const char* name, int& value) const
{
    ULONGLONG size = 0;
    // A size above the int range is refused here, since the cast would change its value.
    if (!GetHeaderSize(name, size) || size > 0x7FFFFFFF)
        return FALSE;
    value = static_cast<int>(size);
    return TRUE;
}

BOOL CHttpResponse::GetHeaderSize(const char* name, ULONGLONG& value) const
{
    CString text;
    // ReadNumber alone would stop at the first other character and take "12abc" as 12, so the
    // whole text must be digits.
    if (!GetHeader(name, text) || !AllDigits(text) || text.GetLength() > 18)
        return FALSE;
    int pos = 0;
    return ReadNumber(text, pos, value) ? TRUE : FALSE;
}

// For "bytes 0-499/1234" first is 0, last is 499 and total is 1234; a "*" in place of the size
// gives a total of -1. Both ends are inclusive, hence last must be below total. Use total only
// after TRUE, because it is written before the check for trailing text.
BOOL CHttpResponse::GetContentRange(ULONGLONG& first, ULONGLONG& last, LONGLONG& total) const
{
    CString text;
    if (!GetHeader("Content-Range", text) || !StartsWithNoCase(text, "bytes"))
        return FALSE;
    int pos = 5;
    SkipBlanks(text, pos);
    if (pos < text.GetLength() && text[pos] == '=')
        pos++;
    SkipBlanks(text, pos);
    ULONGLONG a = 0, b = 0, t = 0;
    if (!ReadNumber(text, pos, a) || pos >= text.GetLength() || text[pos] != '-')
        return FALSE;
    pos++;
    if (!ReadNumber(text, pos, b) || pos >= text.GetLength() || text[pos] != '/' || b < a)
        return FALSE;
    pos++;
    if (pos < text.GetLength() && text[pos] == '*')
    {
        total = -1;
        pos++;
    }
    else
    {
        if (!ReadNumber(text, pos, t) || b >= t)
            return FALSE;
        total = static_cast<LONGLONG>(t);
    }
    SkipBlanks(text, pos);
    if (pos != text.GetLength())
        return FALSE;
    first = a;
    last = b;
    return TRUE;
}

BOOL CHttpResponse::IsHtml() const
{
    CString type;
    if (!GetHeader("Content-Type", type))
        return FALSE;
    type.MakeLower();
    // A substring search also accepts a type with parameters, such as "text/html; charset=utf-8".
    return type.Find("text/html") >= 0 ? TRUE : FALSE;
}

CString CHttpResponse::FileNameFromDisposition(const CString& value)
{
    CString text = value;
    text.MakeLower();
    int pos = text.Find("filename=");
    if (pos < 0)
        return CString();
    // The name is cut from the lower-case copy, so 'attachment; filename="A.zip"' gives a.zip.
    CString name = text.Mid(pos + 9);
    int end = name.Find(';');
    if (end >= 0)
        name = name.Left(end);
    name.Remove('"');
    return name;
}

CHttpReplyCollector::CHttpReplyCollector() : m_eState(NeedMore), m_iLineLength(0)
{
}

void CHttpReplyCollector::Reset()
{
    m_csText.Empty();
    m_eState = NeedMore;
    m_iLineLength = 0;
}

CHttpReplyCollector::EResult CHttpReplyCollector::Add(const char* data, int length, int& bodyOffset)
{
    bodyOffset = 0;
    // A final result sticks until Reset: further data is ignored, and bodyOffset is then 0.
    if (m_eState != NeedMore)
        return m_eState;
    if (!data || length <= 0)
        return m_eState;
    static const char kPrefix[] = "HTTP";
    for (int i = 0; i < length; i++)
    {
        char ch = data[i];
        int at = m_csText.GetLength();
        // The first four characters are checked as they come, so a reply that is not HTTP is told
        // at its first wrong byte, without waiting for a line end.
        if (at < 4 && tolower(static_cast<unsigned char>(ch)) != tolower(static_cast<unsigned char>(kPrefix[at])))
        {
            m_eState = NotHttp;
            return m_eState;
        }
        if (at >= MaxHeaderLength)
        {
            m_eState = TooLong;
            return m_eState;
        }
        m_csText += ch;
        if (ch == '\r')
            continue;
        if (ch == '\n')
        {
            // m_iLineLength leaves out carriage returns, so both "\r\n\r\n" and "\n\n" end the
            // header. It is a member because a line may continue in the next piece.
            if (m_iLineLength == 0)
            {
                // The offset counts within this piece, not within the whole reply; it equals
                // length when no body byte came along.
                bodyOffset = i + 1;
                m_eState = Complete;
                return m_eState;
            }
            m_iLineLength = 0;
            continue;
        }
        m_iLineLength++;
    }
    return m_eState;
}
