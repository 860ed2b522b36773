// Reader of the property-tree text form (see PropertyWriter.h for the layout).
// Names are runs of letters, digits and "_"; a leaf is a name, blanks, ":" or " : ", then the value between
// two "|"; a group is a name followed by braces holding its children. Blanks, tabs, line ends and other
// punctuation between tokens are skipped. The outer group named "TW" maps onto the node being read.
// Platform-free; one parser per read, on the caller's thread.
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

class CPropertyNode;
class IPropertyTreeProgress;

class CPropertyParser {
public:
  // Groups nested deeper than this below the node being read fail the parse (outside input must not
  // drive the recursion without end).
  static constexpr int kMaxDepth = 64;

  CPropertyParser(const char* pszText, IPropertyTreeProgress* pProgress)
      : m_p(pszText), m_pProgress(pProgress) {}

  // Reads children into the node until its closing brace or the NUL; false on a syntax error.
  bool ParseInto(CPropertyNode& node) { return ParseGroup(node, 0); }
  const char* GetCursor() const { return m_p; }

  // Reads a whole file text into root (which should be a fresh group). When the first child read is the
  // escape marker leaf, it is removed and every value of the tree is decoded (UnescapeValue); otherwise the
  // values stay as they were read. Returns false on a syntax error.
  static bool ParseDocument(const char* pszText, CPropertyNode& root, IPropertyTreeProgress* pProgress);

  // Every "%" followed by two hexadecimal digits becomes the byte they give; anything else is kept.
  static CString UnescapeValue(const CString& value);

private:
  bool ParseGroup(CPropertyNode& node, int nDepth);
  static void UnescapeTree(CPropertyNode& node);

  const char* m_p;
  IPropertyTreeProgress* m_pProgress;
};
