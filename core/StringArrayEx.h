// The class library's string array with the list operations the settings use: search, unique append and
// the registry form of a list (string values "0", "1", ... in a subkey of their own).
#pragma once

#include <windows.h>

#include "classlib/Collections.h"
#include "classlib/String.h"

class CStringArrayEx : public CStringArray {
public:
  // Index of the first element equal to the text (exactly, or ignoring letter case when bCaseSensitive is
  // FALSE); -1 when none or for a null text.
  int Find(const char* pszText, BOOL bCaseSensitive) const;
  // Appends the text when Find does not find it; true when appended. An element already present stays
  // where it is.
  bool AddUnique(const char* pszText, BOOL bCaseSensitive);
  // Appends the string values "0", "1", ... of the subkey in that order until the first one that is missing
  // or not a string. Nothing when the subkey cannot be opened; the array is not emptied first.
  void LoadFromRegistry(HKEY hParent, const char* pszSubKey);
  // Deletes the subkey tree, creates it again and writes element i as the plain string value named i.
  void SaveToRegistry(HKEY hParent, const char* pszSubKey) const;
  // Removes every empty element, keeping the order of the others.
  void RemoveEmpty();
};
