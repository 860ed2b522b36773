/*
 * Frees an element's subtree and looks up its attributes, with the href read once from the raw
 * tokens and then kept.
 */
#include "engine/HtmlScanner.h"

CHtmlElement::~CHtmlElement() {
  // Pages nest as deep as they like: delete the subtree with a list of its own instead of recursion.
  std::vector<CHtmlElement*> pending;
  pending.swap(m_children);
  while (!pending.empty()) {
    CHtmlElement* element = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), element->m_children.begin(), element->m_children.end());
    // The grandchildren are already in pending. Without this clear, the child's own destructor
    // would delete them a second time.
    element->m_children.clear();
    delete element;
  }
}

CString CHtmlElement::GetAttribute(const char* pszName) const {
  if (!pszName || !*pszName)
    return CString();
  for (int i = 0; i < m_attributes.GetSize(); i++) {
    const CString& token = m_attributes[i];
    int eq = token.Find('=');
    CString name = eq >= 0 ? token.Left(eq) : token;
    // The first token with the name decides, even when it has no "=" and so yields an empty value.
    if (name.CompareNoCase(pszName) != 0)
      continue;
    if (eq < 0)
      return CString();
    CString value = token.Mid(eq + 1);
    int n = value.GetLength();
    if (n >= 2 && value[0] == '"' && value[n - 1] == '"')
      value = value.Mid(1, n - 2);
    return value;
  }
  return CString();
}

const CString& CHtmlElement::GetHref() {
  if (!m_bHrefCached) {
    m_csHref = GetAttribute("href");
    m_bHrefCached = true;
  }
  return m_csHref;
}
