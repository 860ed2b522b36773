// View filters: which downloads the downloads page shows (all, by categories, by status). The process keeps
// one list (GetFilters). It is changed on the user-interface thread and copied on the downloader's thread,
// so it is read and replaced under the settings lock (CSettingsLock, or CopyFilters / SetFilters).
#pragma once

#include <windows.h>

#include "classlib/String.h"
#include "core/DWordArrayEx.h"
#include "core/OwningArrays.h"

enum EViewFilterType { ViewFilterAll = 0, ViewFilterCategories = 1, ViewFilterStatus = 2 };

class CViewFilter {
public:
  CViewFilter() : m_iType(ViewFilterAll), m_iNum(-1) {}
  CViewFilter(const char* pszName, int iType) : m_csName(pszName), m_iType(iType), m_iNum(-1) {}

  // Name, type and values (not the position).
  void Copy(const CViewFilter& source);
  // Creates the subkey named after the filter and writes "type", "info" (the values in decimal joined by
  // ",") and "num"; nothing for a name that is not a valid key name (CRegistryKey::IsValidKeyName).
  void Save(HKEY hParent) const;
  // A filter read from the subkey: named after it, "type" and "num" read (0 and -1 when missing), values
  // parsed from "info". FALSE when the subkey cannot be opened.
  bool Load(HKEY hParent, const char* pszSubKey);

  // TRUE only for a category filter whose values hold the index.
  bool HasCategory(int iIndex) const;
  // For a category filter: removes the index and moves every larger index down by one; TRUE when no value
  // is left. Other types: FALSE, nothing changed.
  bool RemoveCategory(int iIndex);

  // Values from an "info" text: runs of decimal digits are values, any other character ends a run.
  static void ParseInfo(const char* pszInfo, CDWordArray& values);
  CString FormatInfo() const;

  CString m_csName;
  int m_iType;  // EViewFilterType
  CDWordArrayEx m_aValues;
  int m_iNum;   // position; -1 for a new filter
};

// A pointer array of filters; when it owns them (the default) it deletes them when cleared or destroyed.
class CViewFilterArray : public COwningPtrArray<CViewFilter> {
public:
  explicit CViewFilterArray(bool bOwner = true) : COwningPtrArray<CViewFilter>(bOwner) {}

  // Appends deep copies of every filter of the source (positions included).
  void Copy(const CViewFilterArray& source);
  // Appends the filters of the subkeys of hFilters (those that open), then sorts by position.
  void Load(HKEY hFilters);
  // Sets each filter's position to its index and saves it.
  void Save(HKEY hFilters);
  // Ascending by position: a selection sort that swaps an element forward whenever it has a smaller
  // position than the one at the current place.
  void SortByNum();
};

// Appends the default filters: "All", one per category (in category order), "Active", "Finished",
// "Paused", "Failed".
void MakeDefaultViewFilters(CViewFilterArray& filters);

// The process-wide filter list. The pointer stays valid for the process; its contents are changed on the
// user-interface thread under the settings lock. Other threads use CopyFilters.
CViewFilterArray* GetFilters();
// Appends deep copies of the list to out, under the lock.
void CopyFilters(CViewFilterArray& out);
// Replaces the list with deep copies of the source, under the lock. FALSE, nothing stored, when a filter's
// name cannot be a registry key name (empty, over 255 characters or holding "\").
bool SetFilters(const CViewFilterArray& source);
