// FTP control replies: one reply split into its lines and their codes, and the reader that collects whole
// replies from the bytes of a control connection. Platform-free; plain values, one reader per connection.
#pragma once

#include <string>

#include "classlib/Collections.h"
#include "classlib/String.h"
#include "classlib/Types.h"

// One received reply block, cut into lines at every CR and every LF; empty lines are dropped.
class CFtpReply {
public:
  explicit CFtpReply(const char* pszText);
  CFtpReply(const char* pData, int nLength);

  // The block as received.
  const CString& GetText() const { return m_csText; }
  int GetCount() const { return m_lines.GetSize(); }
  const CString& GetLine(int i) const { return m_lines[i]; }
  // The number formed by the line's first three characters when they are decimal digits, else -1.
  int GetCode(int i) const;
  // The line has a code followed by "-": a line of a multi-line reply that more lines follow.
  bool IsContinuation(int i) const;

private:
  void Split();

  CString m_csText;
  CStringArray m_lines;
};

// Collects the bytes of a control connection and hands them out one whole reply at a time: a reply ends
// with its last line's line end; a multi-line reply ("123-" first) ends with the line that starts with the
// same code and a blank ("123 ...") or is that code alone. A line without a code outside a multi-line
// reply is a reply of its own. A reply cut mid-line or mid-reply is held until the rest arrives, but never
// more than kMaxPending bytes: past that, what is held is handed out as it stands.
class CFtpReplyReader {
public:
  static constexpr int kMaxPending = 65536;

  void Append(const char* pData, int nLength);
  // Moves the first whole reply (with its line ends) to *pReply; FALSE when there is none yet.
  BOOL TakeReply(CString* pReply);
  int GetPendingLength() const { return static_cast<int>(m_buffer.size()); }
  void Reset() {
    m_buffer.clear();
    m_scanned = 0;
    m_openCode = -1;
  }

private:
  std::string m_buffer;
  size_t m_scanned = 0;  // start of the first line not yet known to be whole
  int m_openCode = -1;   // code of the multi-line reply being read, -1 outside one
};
