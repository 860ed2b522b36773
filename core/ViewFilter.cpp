/*
 * Keeps the list of view filters and moves it between memory and the registry. A filter is stored
 * as one subkey, its values flattened to text by FormatInfo and read back by ParseInfo. Save
 * numbers the filters by index, and Load sorts by that number to bring the order back. Threads
 * share the list from GetFilters; CopyFilters and SetFilters hold the settings lock while they
 * copy it.
 */
#include "core/ViewFilter.h"

#include "core/RegistryKey.h"
#include "core/SettingsLock.h"

void CViewFilter::Copy(const CViewFilter& source) {
  if (&source == this) return;
  m_csName = source.m_csName;
  m_iType = source.m_iType;
  m_aValues.Copy(source.m_aValues);
}

// Appends without clearing, so Load empties the array first. "3,12" adds 3 and 12; "-5" adds 5,
// since the sign is just a separator. A number above 32 bits wraps.
void CViewFilter::ParseInfo(const char* pszInfo, CDWordArray& values) {
  if (pszInfo == NULL) return;
  const char* p = pszInfo;
  while (*p) {
    if (*p < '0' || *p > '9') {
      ++p;
      continue;
    }
    DWORD value = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<DWORD>(*p - '0');
      ++p;
    }
    values.Add(value);
  }
}

CString CViewFilter::FormatInfo() const {
  CString info;
  for (int i = 0; i < m_aValues.GetSize(); ++i) {
    if (i > 0) info += ',';
    info.AppendFormat("%lu", static_cast<unsigned long>(m_aValues[i]));
  }
  return info;
}

void CViewFilter::Save(HKEY hParent) const {
  CRegistryKey key;
  if (!CRegistryKey::IsValidKeyName(m_csName) || !key.Create(hParent, m_csName)) return;
  key.WriteInt("type", m_iType);
  key.WriteString("info", FormatInfo());
  key.WriteInt("num", m_iNum);
}

bool CViewFilter::Load(HKEY hParent, const char* pszSubKey) {
  CRegistryKey key;
  if (!key.Open(hParent, pszSubKey)) return false;
  m_csName = pszSubKey;
  // Defaults go in before the reads, so that nothing of an earlier filter survives in a reused
  // object.
  m_iType = ViewFilterAll;
  m_iNum = -1;
  key.ReadInt("type", &m_iType);
  key.ReadInt("num", &m_iNum);
  m_aValues.RemoveAll();
  CString info;
  if (key.ReadString("info", &info)) ParseInfo(info, m_aValues);
  return true;
}

bool CViewFilter::HasCategory(int iIndex) const {
  return m_iType == ViewFilterCategories && iIndex >= 0 && m_aValues.Find(static_cast<DWORD>(iIndex)) >= 0;
}

bool CViewFilter::RemoveCategory(int iIndex) {
  if (m_iType != ViewFilterCategories) return false;
  // Runs backwards so that RemoveAt does not shift values still to be visited. Removing 3 from {1,
  // 3, 5} gives {1, 4}.
  for (int i = m_aValues.GetSize() - 1; i >= 0; --i) {
    DWORD v = m_aValues[i];
    if (iIndex >= 0 && v == static_cast<DWORD>(iIndex))
      m_aValues.RemoveAt(i);
    else if (iIndex >= 0 && v > static_cast<DWORD>(iIndex))
      m_aValues[i] = v - 1;
  }
  return m_aValues.IsEmpty();
}

void CViewFilterArray::Copy(const CViewFilterArray& source) {
  if (&source == this) return;
  for (CViewFilter* p : source) {
    if (p == NULL) continue;
    CViewFilter* copy = new CViewFilter;
    copy->Copy(*p);
    // CViewFilter::Copy leaves the position out, so it is carried over here.
    copy->m_iNum = p->m_iNum;
    Add(copy);
  }
}

void CViewFilterArray::Load(HKEY hFilters) {
  if (hFilters == NULL) return;
  for (const CString& name : GetSubKeyNames(hFilters)) {
    CViewFilter* filter = new CViewFilter;
    if (filter->Load(hFilters, name))
      Add(filter);
    else
      delete filter;
  }
  SortByNum();
}

void CViewFilterArray::SortByNum() {
  for (int i = 0; i < GetSize(); ++i) {
    // Positions 2, 0, 1 become 0, 2, 1 after the first pass and 0, 1, 2 after the second. Filters
    // at -1 come first; null entries stay put.
    for (int j = i + 1; j < GetSize(); ++j) {
      CViewFilter* a = m_items[i];
      CViewFilter* b = m_items[j];
      if (a != NULL && b != NULL && b->m_iNum < a->m_iNum) {
        m_items[i] = b;
        m_items[j] = a;
      }
    }
  }
}

void CViewFilterArray::Save(HKEY hFilters) {
  for (int i = 0; i < GetSize(); ++i) {
    CViewFilter* f = GetAt(i);
    if (f == NULL) continue;
    f->m_iNum = i;
    f->Save(hFilters);
  }
}

CViewFilterArray* GetFilters() {
  static CViewFilterArray filters(true);
  return &filters;
}

void CopyFilters(CViewFilterArray& out) {
  CSettingsLock lock;
  out.Copy(*GetFilters());
}

bool SetFilters(const CViewFilterArray& source) {
  CViewFilterArray* list = GetFilters();
  // Without this test RemoveAll would empty the source before it is copied.
  if (&source == list) return true;
  // Names are checked before anything is cleared, so a refusal leaves the old list intact.
  for (CViewFilter* p : source)
    if (p != NULL && !CRegistryKey::IsValidKeyName(p->m_csName)) return false;
  // One lock spans clearing and refilling; CopyFilters thus cannot catch the list half filled.
  CSettingsLock lock;
  list->RemoveAll();
  list->Copy(source);
  return true;
}
