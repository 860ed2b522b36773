// A one-line picture of a property tree for comparisons in tests: groups as name{...}, leaves as name=value,
// children separated by commas.
#pragma once

#include <string>

#include "core/PropertyNode.h"

inline std::string DumpTree(const CPropertyNode& node) {
  if (!node.m_bGroup)
    return node.m_csName.Str() + "=" + node.m_csValue.Str();
  std::string out = node.m_csName.Str() + "{";
  for (int i = 0; i < node.GetChildCount(); i++) {
    if (i) out += ",";
    out += DumpTree(*node.GetChild(i));
  }
  return out + "}";
}
