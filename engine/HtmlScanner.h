// CHtmlScanner: a small, forgiving HTML reader. It is fed a page's text and builds a tree of CHtmlElement
// nodes (tag name, raw attribute tokens, text), a flat list of the elements in document order, and finds
// the target of a meta refresh. Unknown or unbalanced markup only changes the tree's shape; nothing is an
// error. Platform-free. Not thread-safe: one scanner per page, used by one thread.
#pragma once

#include <vector>

#include "classlib/Collections.h"
#include "classlib/String.h"
#include "classlib/Types.h"

class CHtmlElement {
public:
  CHtmlElement() = default;
  // Deletes the children (and theirs), without recursion.
  ~CHtmlElement();
  CHtmlElement(const CHtmlElement&) = delete;
  CHtmlElement& operator=(const CHtmlElement&) = delete;

  // Lower case; empty for the root and for comments.
  const CString& GetTagName() const { return m_csTagName; }
  // The content text read before the element's next markup (runs of white space collapsed to one blank).
  const CString& GetText() const { return m_csText; }
  CHtmlElement* GetParent() const { return m_pParent; }
  // The parent's last child at the time this element was added; null for a first child.
  CHtmlElement* GetPrevSibling() const { return m_pPrevSibling; }
  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  CHtmlElement* GetChild(int i) const { return m_children[static_cast<size_t>(i)]; }
  // Raw tokens of the start tag after the name, such as name=value or name="value" (quotes kept).
  const CStringArray& GetAttributes() const { return m_attributes; }

  // The value of the first attribute token whose name (the part before "=", or the whole token) equals
  // pszName without regard to case: the part after the first "=", without its surrounding double quotes.
  // Empty when there is none.
  CString GetAttribute(const char* pszName) const;
  // The "href" attribute, or its resolved form after ResolveHref.
  const CString& GetHref();
  // Makes the href absolute against the URL of the page it was read from, and keeps it (ResolveLink).
  void ResolveHref(const char* pszPageUrl);

  // Resolves a link found on a page: a link that begins with "http" or "ftp" stays as it is; "//host/..."
  // takes the page's scheme; "/path" goes under the page's scheme, server and port; anything else is
  // relative to the page's folder, each leading "../" going one folder up (never above the server). The
  // page URL's query and fragment play no part.
  static CString ResolveLink(const char* pszHref, const char* pszPageUrl);

private:
  friend class CHtmlScanner;

  std::vector<CHtmlElement*> m_children;  // owned
  CHtmlElement* m_pParent = nullptr;
  CHtmlElement* m_pPrevSibling = nullptr;
  CStringArray m_attributes;
  CString m_csTagName;
  CString m_csText;
  CString m_csHref;
  bool m_bHrefCached = false;
};

typedef CArray<CHtmlElement*> CHtmlElementArray;

class CHtmlScanner {
public:
  // At most this many characters of a page are read; the rest is ignored (IsTruncated).
  static constexpr int kMaxPageLength = 4 * 1024 * 1024;
  // At most this many elements are made; reading stops at the next one (IsTruncated).
  static constexpr int kMaxElements = 100000;

  CHtmlScanner();
  ~CHtmlScanner();
  CHtmlScanner(const CHtmlScanner&) = delete;
  CHtmlScanner& operator=(const CHtmlScanner&) = delete;

  // Feeds nLength characters, or up to a NUL; may be called again with more of the page.
  void Parse(const char* pszText, int nLength);
  // Part of the page was not read because of the bounds above.
  bool IsTruncated() const { return m_bTruncated; }

  // Moves every element named "a" from the flat list into links (appended; the elements stay owned by
  // the scanner and live as long as it does); elements with an empty name stay in the flat list, every
  // other element leaves it.
  void CollectLinks(CHtmlElementArray& links);
  // Sets the refresh URL from the meta elements with http-equiv "refresh" whose content names a target
  // ("url=" after the delay); the last one in document order wins. One without "url=" gives none.
  void FindMetaRefresh();
  const CString& GetRefreshURL() const { return m_csRefreshURL; }

  CHtmlElement* GetRoot() { return &m_root; }
  // Every element made so far and not moved out by CollectLinks, in creation order.
  const std::vector<CHtmlElement*>& GetElements() const { return m_flat; }

private:
  enum EState { kStartTag = 0, kEndTag = 1, kContent = 2, kOutside = 3, kComment = 4 };

  void Feed(char c);
  void HandleInState(char c);
  void AppendText(char c);
  void OpenElement(int nState, char c);
  void CloseElements(const CString* pName);
  void EndToken();
  int GetState() const { return m_states.empty() ? kOutside : m_states.back(); }

  CHtmlElement m_root;
  bool m_bInQuote = false;
  bool m_bTruncated = false;
  int m_nFed = 0;
  CString m_csText;
  CString m_csMarkup;
  std::vector<CHtmlElement*> m_stack;
  std::vector<int> m_states;
  CHtmlElement* m_pCurrent;
  std::vector<CHtmlElement*> m_flat;
  int m_nElements = 0;
  CString m_csRefreshURL;
};
