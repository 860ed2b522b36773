/*
 * Builds and reads a tree of named groups and leaves through a stack of raw pointers, whose top is
 * the group that additions and lookups work on. Nodes belong to their parents, so a pointer on the
 * stack is good only while its group stays in the tree. BeginGroup, EnterGroup and PushGroup go
 * one level down and EndGroup comes back up. Loading fills a separate tree first, so a parse error
 * cannot disturb this one.
 */
#include "core/PropertyTree.h"

#include <memory>

#include "core/PropertyParser.h"
#include "core/PropertyWriter.h"

CPropertyTree::CPropertyTree() : m_root(TRUE, "TW") { m_stack.push_back(&m_root); }

CPropertyTree::~CPropertyTree() = default;

bool CPropertyTree::BeginGroup(const char* pszName) {
  // The parent takes ownership of the node; the stack keeps only the plain pointer that AddChild
  // hands back.
  CPropertyNode* group = GetCurrentGroup()->AddChild(std::make_unique<CPropertyNode>(TRUE, pszName));
  m_stack.push_back(group);
  return true;
}

bool CPropertyTree::AddNumber(const char* pszName, UINT nValue) {
  if (!pszName || !*pszName)
    return false;
  CString text;
  text.Format("%u", nValue);
  GetCurrentGroup()->AddChild(std::make_unique<CPropertyNode>(FALSE, pszName, text));
  return true;
}

bool CPropertyTree::AddString(const char* pszName, const char* pszText, BOOL bScrambled) {
  if (!pszName || !*pszName || !pszText)
    return false;
  CString value(pszText);
  // Scrambling comes before AddChild, so a failure adds no leaf.
  if (bScrambled && !ScrambleValue(pszText, &value))
    return false;
  GetCurrentGroup()->AddChild(std::make_unique<CPropertyNode>(FALSE, pszName, value));
  return true;
}

bool CPropertyTree::EndGroup() {
  // The root entry must stay: GetCurrentGroup calls back() on the stack, which is undefined for an
  // empty vector.
  if (m_stack.size() <= 1)
    return false;
  m_stack.pop_back();
  return true;
}

CPropertyNode* CPropertyTree::FindChild(const char* pszName) const {
  if (!pszName)
    return nullptr;
  const CPropertyNode* group = GetCurrentGroup();
  for (int i = 0; i < group->GetChildCount(); i++) {
    CPropertyNode* child = group->GetChild(i);
    if (child->m_csName.Compare(pszName) == 0)
      return child;
  }
  return nullptr;
}

bool CPropertyTree::GetString(const char* pszName, CString* pOut, BOOL bScrambled) const {
  const CPropertyNode* node = FindChild(pszName);
  if (!node || !pOut)
    return false;
  if (!bScrambled) {
    *pOut = node->m_csValue;
    return true;
  }
  CString plain;
  if (!UnscrambleValue(node->m_csValue, &plain))
    return false;
  *pOut = plain;
  return true;
}

bool CPropertyTree::GetNumber(const char* pszName, int* pOut) const {
  CString text;
  // An empty text has to be refused here, as the loop below would pass it and yield 0.
  if (!pOut || !GetString(pszName, &text, FALSE) || text.IsEmpty())
    return false;
  DWORD value = 0;
  for (char c : text.Str()) {
    if (c < '0' || c > '9')
      return false;
    // Unsigned arithmetic wraps at 32 bits. "4294967295" ends as 0xFFFFFFFF and is handed out as
    // -1, which cast back to UINT is the number AddNumber was given.
    value = value * 10u + static_cast<DWORD>(c - '0');
  }
  *pOut = static_cast<int>(value);
  return true;
}

bool CPropertyTree::EnterGroup(const char* pszName) {
  if (!pszName)
    return false;
  // A leaf of the same name (a damaged or hostile file) is no group: entering it would read the group's
  // values from nothing and make the caller take the group for broken.
  const CPropertyNode* group = GetCurrentGroup();
  for (int i = 0; i < group->GetChildCount(); i++) {
    CPropertyNode* child = group->GetChild(i);
    if (child->m_bGroup && child->m_csName.Compare(pszName) == 0)
      return PushGroup(child);
  }
  return false;
}

bool CPropertyTree::PushGroup(CPropertyNode* pNode) {
  if (!pNode || !pNode->m_bGroup)
    return false;
  m_stack.push_back(pNode);
  return true;
}

CString CPropertyTree::FormatText() const { return CPropertyWriter::FormatTree(m_root); }

bool CPropertyTree::LoadText(const char* pszText, IPropertyTreeProgress* pProgress) {
  CPropertyNode fresh(TRUE, "TW");
  if (!CPropertyParser::ParseDocument(pszText, fresh, pProgress))
    return false;
  m_root.TakeChildrenFrom(fresh);
  // Groups that were open before the load belonged to the old content, so their pointers must go.
  m_stack.assign(1, &m_root);
  return true;
}
