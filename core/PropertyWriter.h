// Text form of a property tree, as written to disk:
//   name
//   {
//   <tab>leaf : |value|
//   }
// one tab of indent per level, every line ended by CR CR LF (the bytes the program's text stream has
// always produced). Files written here escape their values and carry a marker leaf first in the root group
// so that the reader decodes them; files without the marker are read as they stand.
// Platform-free; not thread-safe (one writer per save).
#pragma once

#include "classlib/String.h"
#include "classlib/Types.h"

class CPropertyNode;

class CPropertyWriter {
public:
  // Name and value of the leaf that marks a file whose values are escaped.
  static const char kEscapeMarkerName[];
  static const char kEscapeMarkerValue[];
  // The line end on disk.
  static const char kLineEnd[];

  explicit CPropertyWriter(BOOL bEscapeValues) : m_bEscape(bEscapeValues) {}

  // The whole file text of a tree whose root is given: escaped values and the marker leaf.
  static CString FormatTree(const CPropertyNode& root);

  // "%" becomes "%25"; "|", "{", "}", CR, LF and NUL become their %XX forms; everything else is kept.
  static CString EscapeValue(const CString& value);

  void WriteLine(int nDepth, const char* pszText);
  void WriteLeaf(int nDepth, const char* pszName, const CString& value);

  const CString& GetText() const { return m_text; }

private:
  void Indent(int nDepth);

  BOOL m_bEscape;
  CString m_text;
};
