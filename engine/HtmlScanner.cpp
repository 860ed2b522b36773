/*
 * Reads a page one character at a time with two stacks: m_stack holds the open elements, m_states
 * what the reader is inside of. Feed recognises the start of tags and comments in m_csMarkup and
 * leaves other characters to HandleInState. m_csText gathers the current name, attribute or text
 * until EndToken or a '<' stores it. Elements are owned by their parents in the tree under m_root;
 * m_flat, m_stack and m_pCurrent merely point to them.
 */
#include "engine/HtmlScanner.h"

#include <cstring>

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Position just past "url" followed by optional blanks and "=", searching from nFrom; -1 when none.
int FindUrlAssignment(const CString& lower, int nFrom) {
  // A "url" without "=" after it is passed over and the search goes on. In "0; url=next.html" the
  // match is at 3 and the "=" at 6, so the result is 7, where the target begins.
  for (int at = lower.Find("url", nFrom); at >= 0; at = lower.Find("url", at + 1)) {
    int i = at + 3;
    while (i < lower.GetLength() && IsBlank(lower[i]))
      i++;
    if (i < lower.GetLength() && lower[i] == '=')
      return i + 1;
  }
  return -1;
}

}  // namespace

CHtmlScanner::CHtmlScanner() : m_pCurrent(&m_root) { m_stack.push_back(&m_root); }

CHtmlScanner::~CHtmlScanner() = default;

void CHtmlScanner::Parse(const char* pszText, int nLength) {
  if (!pszText)
    return;
  for (int i = 0; i < nLength && pszText[i] != '\0'; i++) {
    // m_nFed counts across calls, so the bound holds for the page as a whole and not for one piece
    // of it.
    if (m_nFed >= kMaxPageLength) {
      m_bTruncated = true;
      return;
    }
    m_nFed++;
    Feed(pszText[i]);
    if (m_bTruncated)
      return;
  }
}

void CHtmlScanner::AppendText(char c) {
  if (IsWhite(c)) {
    if (m_csText.IsEmpty() || IsWhite(m_csText[m_csText.GetLength() - 1]))
      return;
  }
  m_csText += c;
}

void CHtmlScanner::Feed(char c) {
  if (c == '\r' || c == '\n') {
    m_csMarkup.Empty();
    return;
  }
  // Inside quotes, '<', '>' and blanks are plain text, which keeps a value such as "0; url=a" in
  // one token.
  if (m_bInQuote) {
    AppendText(c);
    if (c == '"')
      m_bInQuote = false;
    return;
  }
  if (!m_csMarkup.IsEmpty()) {
    m_csMarkup += c;
    const CString& m = m_csMarkup;
    if (m == "<!--") {
      OpenElement(kComment, c);
      return;
    }
    if (m == "-->") {
      CloseElements(nullptr);
      return;
    }
    if (m == "</") {
      m_csText.Empty();
      m_states.push_back(kEndTag);
      return;
    }
    if (m == "<!" || m == "<!-")
      return;
    if ((m.GetLength() == 2 && m[0] == '<' && IsAlnum(c)) ||
        (m.GetLength() == 3 && m[0] == '<' && m[1] == '!' && IsAlnum(c))) {
      OpenElement(kStartTag, c);
      return;
    }
  }
  HandleInState(c);
}

void CHtmlScanner::HandleInState(char c) {
  int state = GetState();
  // Quotes group attribute values; in text they are only characters.
  if (state == kStartTag && c == '"') {
    m_bInQuote = true;
    AppendText(c);
    return;
  }
  switch (state) {
    case kStartTag:
      if (IsBlank(c)) {
        EndToken();
      } else if (c == '<') {
        m_csMarkup = c;
      } else if (c == '>') {
        EndToken();
        // These two have no end tag, so they are closed at once; otherwise the elements after them
        // would become their children.
        if (m_pCurrent->m_csTagName == "meta" || m_pCurrent->m_csTagName == "doctype")
          CloseElements(nullptr);
        else
          m_states.push_back(kContent);
      } else {
        AppendText(c);
      }
      break;
    case kEndTag:
      if (c == '<') {
        m_csMarkup = c;
      } else if (c == '>') {
        CString name = m_csText;
        name.Trim();
        CloseElements(&name);
      } else {
        AppendText(c);
      }
      break;
    case kContent:
      if (c == '<') {
        m_csMarkup = c;
        // A later run of text replaces an earlier one: in "<p>one<b>two</b>three</p>" the p
        // element ends up with "three".
        if (!m_csText.IsEmpty())
          m_pCurrent->m_csText = m_csText;
      } else {
        AppendText(c);
      }
      break;
    case kOutside:
      if (c == '<')
        m_csMarkup = c;
      break;
    case kComment:
      if (IsWhite(c))
        m_csMarkup.Empty();
      else if (m_csMarkup.IsEmpty())
        m_csMarkup = c;
      break;
  }
}

void CHtmlScanner::OpenElement(int nState, char c) {
  if (m_nElements >= kMaxElements) {
    m_bTruncated = true;
    return;
  }
  m_nElements++;
  CHtmlElement* element = new CHtmlElement;
  if (!m_stack.empty()) {
    CHtmlElement* parent = m_stack.back();
    element->m_pParent = parent;
    // The sibling must be read before the new element is appended, or it would point to itself.
    element->m_pPrevSibling = parent->m_children.empty() ? nullptr : parent->m_children.back();
    parent->m_children.push_back(element);
  }
  m_stack.push_back(element);
  m_pCurrent = element;
  m_states.push_back(nState);
  m_csMarkup.Empty();
  // The character that completed the markup is already the first letter of the name: after "<a"
  // the text starts as "a".
  m_csText = c;
  m_flat.push_back(element);
}

void CHtmlScanner::CloseElements(const CString* pName) {
  if (m_states.empty())
    return;
  if (pName) {
    // Elements left open inside the named one are popped with it: in "<p>a<br>b</p>" the end tag
    // pops br first, then p.
    while (!m_stack.empty()) {
      CHtmlElement* popped = m_stack.back();
      m_stack.pop_back();
      if (popped->m_csTagName.CompareNoCase(*pName) == 0)
        break;
    }
  } else if (!m_stack.empty()) {
    m_stack.pop_back();
  }
  // A name that matches no open element empties the stack, root included. The root goes back so
  // that m_stack.back() stays valid and later elements have a parent.
  if (m_stack.empty())
    m_stack.push_back(&m_root);
  m_pCurrent = m_stack.back();
  m_states.pop_back();
  m_csText.Empty();
  m_csMarkup.Empty();
}

void CHtmlScanner::EndToken() {
  if (m_csText.IsEmpty())
    return;
  // The first token of a tag is its name; the ones after it are attributes.
  if (m_pCurrent->m_csTagName.IsEmpty()) {
    m_pCurrent->m_csTagName = m_csText;
    m_pCurrent->m_csTagName.MakeLower();
  } else {
    m_pCurrent->m_attributes.Add(m_csText);
  }
  m_csText.Empty();
}

void CHtmlScanner::CollectLinks(CHtmlElementArray& links) {
  std::vector<CHtmlElement*> kept;
  for (CHtmlElement* element : m_flat) {
    // A tag whose name is not finished yet also has an empty name. It stays in the list, so a call
    // after more text has been parsed can still find it.
    if (element->m_csTagName == "a")
      links.Add(element);
    else if (element->m_csTagName.IsEmpty())
      kept.push_back(element);
  }
  m_flat.swap(kept);
}

void CHtmlScanner::FindMetaRefresh() {
  std::vector<CHtmlElement*> pending(1, &m_root);
  while (!pending.empty()) {
    CHtmlElement* element = pending.back();
    pending.pop_back();
    // Children are pushed last to first so that the first is popped next; this gives document
    // order without recursion, and the last match wins.
    for (size_t i = element->m_children.size(); i-- > 0;)
      pending.push_back(element->m_children[i]);
    if (element->m_csTagName != "meta" || element->GetAttribute("http-equiv").CompareNoCase("refresh") != 0)
      continue;
    CString content = element->GetAttribute("content");
    if (content.IsEmpty())
      continue;
    CString lower = content;
    lower.MakeLower();
    int at = FindUrlAssignment(lower, 0);
    if (at < 0)
      continue;
    while (at < content.GetLength() && (IsBlank(content[at]) || content[at] == '\'' || content[at] == '"'))
      at++;
    CString url = content.Mid(at);
    url.TrimRight(" \t'\"");
    if (!url.IsEmpty())
      m_csRefreshURL = url;
  }
}
