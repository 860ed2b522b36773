/*
 * Add gathers bytes across blocks, EndLine queues each finished line and TakeLine drains the
 * queue.
 */
#include "engine/UrlListReader.h"

void CUrlListReader::Add(const char* data, int length)
{
    if (!data)
        return;
    for (int i = 0; i < length; ++i) {
        char c = data[i];
        if (c == '\n' || c == '\r')
            EndLine();
        else if (m_csLine.GetLength() < MaxLineLength)
            m_csLine += c;
        else
            m_bOverlong = true;
    }
}

void CUrlListReader::Finish()
{
    EndLine();
}

void CUrlListReader::EndLine()
{
    m_csLine.Trim();
    // CR LF gets here twice; the second time the line is empty and is dropped.
    if (!m_bOverlong && !m_csLine.IsEmpty())
        m_arrLines.Add(m_csLine);
    m_csLine.Empty();
    m_bOverlong = false;
}

BOOL CUrlListReader::TakeLine(CString& line)
{
    if (m_iNext >= m_arrLines.GetSize()) {
        // Cleared only once drained, so taking a line moves no others.
        m_arrLines.RemoveAll();
        m_iNext = 0;
        return FALSE;
    }
    line = m_arrLines[m_iNext++];
    return TRUE;
}
