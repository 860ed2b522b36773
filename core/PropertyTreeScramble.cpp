// The scrambled form of values (the login record's password).
#include "core/PropertyTree.h"

#include "core/Scramble.h"

bool CPropertyTree::ScrambleValue(const char* pszText, CString* pOut) {
  if (pszText == nullptr || pOut == nullptr) return false;
  ScrambleString(pszText, pOut, 1);
  return true;
}

bool CPropertyTree::UnscrambleValue(const char* pszText, CString* pOut) {
  return UnscrambleString(pszText, pOut) != FALSE;
}
