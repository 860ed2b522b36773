#include "core/StringArrayEx.h"

#include "core/RegTable.h"
#include "core/RegistryKey.h"

int CStringArrayEx::Find(const char* pszText, BOOL bCaseSensitive) const {
  if (pszText == NULL) return -1;
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) {
    const CString& s = GetAt(i);
    if (bCaseSensitive ? s.Compare(pszText) == 0 : s.CompareNoCase(pszText) == 0) return i;
  }
  return -1;
}

bool CStringArrayEx::AddUnique(const char* pszText, BOOL bCaseSensitive) {
  if (pszText == NULL || Find(pszText, bCaseSensitive) >= 0) return false;
  Add(CString(pszText));
  return true;
}

void CStringArrayEx::LoadFromRegistry(HKEY hParent, const char* pszSubKey) {
  CRegistryKey key;
  if (!key.Open(hParent, pszSubKey)) return;
  for (int i = 0;; ++i) {
    CString name;
    name.Format("%d", i);
    CString value;
    if (!key.ReadString(name, &value, FALSE)) break;
    Add(value);
  }
}

void CStringArrayEx::SaveToRegistry(HKEY hParent, const char* pszSubKey) const {
  DeleteRegKeyTree(hParent, pszSubKey);
  CRegistryKey key;
  if (!key.Create(hParent, pszSubKey)) return;
  for (int i = 0; i < static_cast<int>(GetSize()); ++i) {
    CString name;
    name.Format("%d", i);
    key.WriteString(name, GetAt(i), 0);
  }
}

void CStringArrayEx::RemoveEmpty() {
  for (int i = static_cast<int>(GetSize()) - 1; i >= 0; --i)
    if (GetAt(i).IsEmpty()) RemoveAt(i);
}
