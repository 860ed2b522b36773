/*
 * Keeps a tree in which a parent owns its children through unique_ptr, so dropping a child frees
 * its whole subtree. Writing walks the tree recursively; reading is handed to a CPropertyParser
 * that fills the node in place.
 */
#include "core/PropertyNode.h"

#include "core/PropertyParser.h"
#include "core/PropertyWriter.h"

CPropertyNode::CPropertyNode(BOOL bGroup, const char* pszName, const char* pszValue)
    : m_csName(pszName), m_csValue(pszValue), m_bGroup(bGroup) {}

CPropertyNode::~CPropertyNode() = default;

CPropertyNode* CPropertyNode::AddChild(std::unique_ptr<CPropertyNode> child) {
  m_children.push_back(std::move(child));
  return m_children.back().get();
}

void CPropertyNode::RemoveChild(int i) {
  if (i >= 0 && i < GetChildCount())
    m_children.erase(m_children.begin() + i);
}

void CPropertyNode::RemoveAllChildren() { m_children.clear(); }

// m_csValue and m_bGroup are not taken over.
void CPropertyNode::TakeChildrenFrom(CPropertyNode& other) {
  m_csName = other.m_csName;
  m_children = std::move(other.m_children);
  // Move assignment leaves the source vector unspecified, so the clear makes sure it ends up
  // empty.
  other.m_children.clear();
}

void CPropertyNode::Write(CPropertyWriter& writer, int nDepth) const {
  if (!m_bGroup) {
    writer.WriteLeaf(nDepth, m_csName, m_csValue);
    return;
  }
  writer.WriteLine(nDepth, m_csName);
  writer.WriteLine(nDepth, "{");
  for (const auto& child : m_children)
    child->Write(writer, nDepth + 1);
  writer.WriteLine(nDepth, "}");
}

bool CPropertyNode::Parse(const char*& pszCursor, IPropertyTreeProgress* pProgress) {
  CPropertyParser parser(pszCursor, pProgress);
  bool ok = parser.ParseInto(*this);
  // Copied back after a failure too, so the caller can see where reading stopped.
  pszCursor = parser.GetCursor();
  return ok;
}
