// One node of a property tree: a named group of child nodes or a named text value.
// Not thread-safe; a tree belongs to the thread that builds or reads it.
#pragma once

#include <memory>
#include <vector>

#include "classlib/String.h"
#include "classlib/Types.h"

class CPropertyWriter;

// Progress of a long file load. Start is called once with a caption string id and the range, Advance with
// counts that add up to at most that range, Close once at the end. Called on the loading thread.
class IPropertyTreeProgress {
public:
  virtual void Start(UINT nCaptionID, DWORD dwRange) = 0;
  virtual void Advance(DWORD dwCount) = 0;
  virtual void Close() = 0;

protected:
  ~IPropertyTreeProgress() = default;
};

class CPropertyNode;
// Children in insertion order, owned by their parent.
typedef std::vector<std::unique_ptr<CPropertyNode>> CPropertyNodeArray;

class CPropertyNode {
public:
  // A group (bGroup TRUE) has children and no value; a leaf has a value and no children. A null value
  // gives an empty one.
  CPropertyNode(BOOL bGroup, const char* pszName, const char* pszValue = nullptr);
  virtual ~CPropertyNode();

  CPropertyNode(const CPropertyNode&) = delete;
  CPropertyNode& operator=(const CPropertyNode&) = delete;

  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  // The i-th child (0 <= i < GetChildCount()), owned by this node.
  CPropertyNode* GetChild(int i) const { return m_children[static_cast<size_t>(i)].get(); }
  // Appends the node, which this node then owns; returns it.
  CPropertyNode* AddChild(std::unique_ptr<CPropertyNode> child);
  // Deletes the i-th child and its subtree.
  void RemoveChild(int i);
  void RemoveAllChildren();
  // Moves every child of other (and its name) into this node, replacing this node's children.
  void TakeChildrenFrom(CPropertyNode& other);

  // Appends the node and its subtree at the given depth (tabs of indent) to the writer's text.
  void Write(CPropertyWriter& writer, int nDepth) const;

  // Reads children into this node from NUL-terminated text; the cursor is left after the character that
  // ended the read (a closing brace, or the NUL). Returns false on a syntax error or when groups nest
  // deeper than CPropertyParser::kMaxDepth; what was read before the error stays in the node. The progress
  // object, when given, is advanced by one per character.
  bool Parse(const char*& pszCursor, IPropertyTreeProgress* pProgress);

  CString m_csName;
  CString m_csValue;
  BOOL m_bGroup;

private:
  CPropertyNodeArray m_children;
};
