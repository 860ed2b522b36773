/*
 * Cuts FTP control text into lines and finds where one reply ends in a byte stream. Both parts
 * judge a line by the same three-digit code test. The reader appends bytes to a buffer, and each
 * TakeReply call removes at most one reply, so callers repeat it until it returns FALSE.
 */
#include "engine/FtpReply.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The line's code, or -1.
int LineCode(const char* p, size_t n) {
  // The length is tested first, so a shorter line is never read past its end.
  if (n < 3 || !IsDigit(p[0]) || !IsDigit(p[1]) || !IsDigit(p[2]))
    return -1;
  return (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
}

}  // namespace

CFtpReply::CFtpReply(const char* pszText) : m_csText(pszText) { Split(); }

CFtpReply::CFtpReply(const char* pData, int nLength) : m_csText(pData, nLength) { Split(); }

void CFtpReply::Split() {
  const std::string& text = m_csText.Str();
  size_t start = 0;
  // The index runs one past the last character so that a final line without a line end is kept
  // too.
  for (size_t i = 0; i <= text.size(); i++) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      if (i > start)
        m_lines.Add(CString(text.substr(start, i - start)));
      start = i + 1;
    }
  }
}

int CFtpReply::GetCode(int i) const {
  if (i < 0 || i >= GetCount())
    return -1;
  const CString& line = m_lines[i];
  return LineCode(line.GetString(), static_cast<size_t>(line.GetLength()));
}

bool CFtpReply::IsContinuation(int i) const {
  // A code of 0 or more also proves that the index is in range, so the line can be read directly.
  return GetCode(i) >= 0 && m_lines[i].GetLength() > 3 && m_lines[i][3] == '-';
}

void CFtpReplyReader::Append(const char* pData, int nLength) {
  if (pData && nLength > 0)
    m_buffer.append(pData, static_cast<size_t>(nLength));
}

BOOL CFtpReplyReader::TakeReply(CString* pReply) {
  if (!pReply)
    return FALSE;
  // Lines before m_scanned were looked at by an earlier call; none of them ended a reply.
  size_t pos = m_scanned;
  while (pos < m_buffer.size()) {
    char c = m_buffer[pos];
    if (c == '\r' || c == '\n') {
      pos++;
      continue;
    }
    size_t eol = m_buffer.find_first_of("\r\n", pos);
    // The line has no end yet; pos stays at its start so the next call reads it whole.
    if (eol == std::string::npos)
      break;
    const char* line = m_buffer.data() + pos;
    size_t length = eol - pos;
    int code = LineCode(line, length);
    bool ends;
    if (m_openCode < 0) {
      ends = !(code >= 0 && length > 3 && line[3] == '-');
      if (!ends)
        m_openCode = code;
    } else {
      // After "230-Hello", a line "230-More" or "220 x" goes on and "230 Done" ends the reply. A
      // matching code means at least three characters, so line[3] is read only when it exists.
      ends = code == m_openCode && (length == 3 || line[3] == ' ');
    }
    pos = eol;
    if (ends) {
      // If CR arrives without its LF, the late LF is skipped as an empty line by the next call.
      while (pos < m_buffer.size() && (m_buffer[pos] == '\r' || m_buffer[pos] == '\n'))
        pos++;
      *pReply = CString(m_buffer.substr(0, pos));
      m_buffer.erase(0, pos);
      m_scanned = 0;
      m_openCode = -1;
      return TRUE;
    }
  }
  m_scanned = pos;
  if (m_buffer.size() > static_cast<size_t>(kMaxPending)) {
    *pReply = CString(m_buffer);
    Reset();
    return TRUE;
  }
  return FALSE;
}
