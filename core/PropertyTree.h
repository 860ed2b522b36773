// CPropertyTree: an in-memory property tree (root group "TW") with a cursor for building and reading it,
// its text form and its file load and save. Node names are the owning file's; they should be runs of
// letters, digits and "_" (other names do not read back).
// Not thread-safe: one thread builds or reads a tree at a time.
#pragma once

#include <vector>

#include "classlib/String.h"
#include "classlib/Types.h"
#include "core/PropertyNode.h"

class CPropertyTree {
public:
  // Caption string id given to the progress object of a long load ("Loading file").
  static constexpr UINT kLoadingFileCaption = 63334;
  // Files longer than this get a progress object started (when one is given).
  static constexpr DWORD kProgressThreshold = 30720;

  CPropertyTree();
  ~CPropertyTree();
  CPropertyTree(const CPropertyTree&) = delete;
  CPropertyTree& operator=(const CPropertyTree&) = delete;

  CPropertyNode* GetRoot() { return &m_root; }
  const CPropertyNode* GetRoot() const { return &m_root; }

  // Building. The current group is the top of the stack of open groups; the root is always at its bottom.
  CPropertyNode* GetCurrentGroup() const { return m_stack.back(); }
  // Appends a group to the current group and makes it current; always true.
  bool BeginGroup(const char* pszName);
  // Appends a leaf holding the number in decimal; false for a null or empty name.
  bool AddNumber(const char* pszName, UINT nValue);
  // Appends a leaf holding the text (in scrambled form when bScrambled); false for a null or empty name,
  // a null text, or a text that cannot be scrambled.
  bool AddString(const char* pszName, const char* pszText, BOOL bScrambled = FALSE);
  // Makes the enclosing group current; false and nothing changed at the root.
  bool EndGroup();

  // Reading, in the current group.
  // The first child with exactly this name (case-sensitive), group or leaf; null when none.
  CPropertyNode* FindChild(const char* pszName) const;
  // The value of FindChild(name); false when there is none, or with bScrambled when the value is not in
  // scrambled form (out unchanged then).
  bool GetString(const char* pszName, CString* pOut, BOOL bScrambled = FALSE) const;
  // A value of decimal digits only, kept to 32 bits (so any AddNumber value reads back); false, out
  // unchanged, for a missing, empty or non-decimal value.
  bool GetNumber(const char* pszName, int* pOut) const;
  // Makes the first group of the current group with exactly this name current (leaves of that name are
  // passed over); false when there is none.
  bool EnterGroup(const char* pszName);
  // Makes the node (a child group met while walking the current group) current; false for null or a leaf.
  bool PushGroup(CPropertyNode* pNode);

  // Text form. FormatText gives the file text (values escaped, marker leaf first in the root). LoadText
  // reads a file text: on success the tree holds exactly what it read and the root is current; on a syntax
  // error it returns false and the tree is left as it was.
  CString FormatText() const;
  bool LoadText(const char* pszText, IPropertyTreeProgress* pProgress = nullptr);

  // Files (PropertyTreeFile.cpp). SaveToFile writes the text to "<path>.tmp", checks every write and the
  // close, then replaces the file at path with it; on any failure the old file stays as it was, the
  // temporary file is removed and the result is false. LoadFromFile reads the whole file and parses it as
  // LoadText does; false (tree unchanged) when it cannot be opened, fully read or parsed. Both block on
  // the disk.
  bool SaveToFile(const char* pszPath) const;
  bool LoadFromFile(const char* pszPath, IPropertyTreeProgress* pProgress = nullptr);

private:
  static bool ScrambleValue(const char* pszText, CString* pOut);
  static bool UnscrambleValue(const char* pszText, CString* pOut);

  CPropertyNode m_root;
  std::vector<CPropertyNode*> m_stack;
};
