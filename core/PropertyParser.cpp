/*
 * Reads the text form into a node tree, one character at a time, with a small state machine that
 * calls itself for nested groups. All levels share the cursor m_p, so a parent goes on right after
 * its child's closing brace. ParseDocument adds a second pass that decodes the values when the
 * marker leaf comes first.
 */
#include "core/PropertyParser.h"

#include <memory>
#include <string>

#include "core/PropertyNode.h"
#include "core/PropertyWriter.h"

namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool CPropertyParser::ParseGroup(CPropertyNode& node, int nDepth) {
  enum { kBetween, kInName, kInValue } state = kBetween;
  CString pendingName;
  CString valueName;
  std::string value;
  for (;;) {
    // The NUL is tested before the cursor moves, so no level reads past the end. A value cut off
    // by it adds no leaf.
    char c = *m_p;
    if (c == '\0')
      return true;  // unclosed groups are accepted; the cursor stays on the NUL for the callers
    m_p++;
    if (m_pProgress)
      m_pProgress->Advance(1);

    // Lets a brace after blanks and one directly after a name, as in "Item{", share the group
    // handling below; inside a value it stays false.
    bool bBrace = false;
    switch (state) {
      case kBetween:
        if (IsNameChar(c)) {
          pendingName += c;
          state = kInName;
        } else if (c == '|') {
          valueName = pendingName;
          pendingName.Empty();
          value.clear();
          state = kInValue;
        } else {
          bBrace = (c == '{' || c == '}');
        }
        break;
      case kInName:
        if (IsNameChar(c)) {
          pendingName += c;
        } else if (c == ':') {
          if (pendingName.IsEmpty())
            return false;
          valueName = pendingName;
          pendingName.Empty();
        } else {
          state = kBetween;
          bBrace = (c == '{' || c == '}');
        }
        break;
      case kInValue:
        // Only "|" ends a value; braces and line ends inside it are part of it.
        if (c == '|') {
          if (valueName.IsEmpty())
            return false;
          node.AddChild(std::make_unique<CPropertyNode>(FALSE, valueName, value.c_str()));
          valueName.Empty();
          value.clear();
          state = kBetween;
        } else {
          value += c;
        }
        break;
    }
    if (!bBrace)
      continue;
    if (c == '}')
      return true;
    if (pendingName.IsEmpty())
      return false;
    if (pendingName == "TW") {
      // The file's outer group maps onto the node being read; a group of that name further in has its
      // children read into its parent, which keeps its own name.
      if (nDepth == 0)
        node.m_csName = "TW";
    } else {
      // Tested before the child is created, so a group that is too deep leaves no empty node
      // behind.
      if (nDepth >= kMaxDepth)
        return false;
      // Attached before it is read, so its children read before an error stay in the tree.
      CPropertyNode* child = node.AddChild(std::make_unique<CPropertyNode>(TRUE, pendingName));
      if (!ParseGroup(*child, nDepth + 1))
        return false;
    }
    // Names are built by appending, so a name left here would run into the next one.
    pendingName.Empty();
    valueName.Empty();
  }
}

bool CPropertyParser::ParseDocument(const char* pszText, CPropertyNode& root, IPropertyTreeProgress* pProgress) {
  CPropertyParser parser(pszText ? pszText : "", pProgress);
  if (!parser.ParseInto(root))
    return false;
  if (root.GetChildCount() > 0) {
    const CPropertyNode* first = root.GetChild(0);
    // The marker has to go before the decoding pass, and only the first child counts. Without it,
    // a literal "%41" stays three characters.
    if (!first->m_bGroup && first->m_csName == CPropertyWriter::kEscapeMarkerName) {
      root.RemoveChild(0);
      UnescapeTree(root);
    }
  }
  return true;
}

void CPropertyParser::UnescapeTree(CPropertyNode& node) {
  // Names are left undecoded. The depth is bounded, since the parser built the tree under
  // kMaxDepth.
  for (int i = 0; i < node.GetChildCount(); i++) {
    CPropertyNode* child = node.GetChild(i);
    if (child->m_bGroup)
      UnescapeTree(*child);
    else
      child->m_csValue = UnescapeValue(child->m_csValue);
  }
}

CString CPropertyParser::UnescapeValue(const CString& value) {
  const std::string& in = value.Str();
  if (in.find('%') == std::string::npos)
    return value;
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); i++) {
    // "%7C" gives 7 * 16 + 12 = 124, the "|" that cannot stand raw inside a value. Decoded bytes
    // are not scanned again, so "%2541" becomes "%41".
    if (in[i] == '%' && i + 2 < in.size()) {
      int hi = HexValue(in[i + 1]);
      int lo = HexValue(in[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += in[i];
  }
  return CString(out);
}
