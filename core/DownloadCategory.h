// Download categories: which folder a download goes to, by its file extension. The process keeps one list,
// ordered by position; it is changed on the user-interface thread and read by the downloader's thread, so
// every access below takes the settings lock and hands out copies.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/String.h"

class CDownloadCategory {
public:
  CDownloadCategory() : m_iNum(0) {}
  // The extension list is kept in lower case.
  CDownloadCategory(const char* pszName, const char* pszFolder, const char* pszExtList);

  // Reads "csName", "csFolder", "csExtList" and "iNum" from the subkey; all four must be present and iNum
  // must lie in 0..kMaxCategoryNum. The name is taken from the subkey's name. FALSE otherwise.
  bool Load(HKEY hParent, const char* pszSubKey);
  // Creates the subkey named after the category and writes the four values; nothing for a name that is not
  // a valid key name (CRegistryKey::IsValidKeyName).
  void Save(HKEY hParent) const;

  static bool IsExtSeparator(char c) { return c == ',' || c == ' '; }
  // The extension (without its dot) is a whole word of the extension list, ignoring case. An empty or null
  // extension never matches; no wildcards.
  bool HasExtension(const char* pszExt) const;
  void SetExtList(const char* pszExtList);

  CString m_csName;
  CString m_csFolder;
  CString m_csExtList;  // extensions without dots, separated by commas or blanks, lower case
  int m_iNum;           // position 0..kMaxCategoryNum, written on save as the index in the list
};

// Positions above this do not load back, so the list holds at most kMaxCategoryNum + 1 categories.
const int kMaxCategoryNum = 50;

int GetCategoryCount();
// A copy of category i; an empty category outside the list.
CDownloadCategory GetCategory(int iIndex);
// Stores a copy at the index, growing the list with empty places when needed (they are dropped by the next
// load). FALSE, nothing stored, for an index outside 0..kMaxCategoryNum or a name that cannot be a registry
// key name (empty, over 255 characters or holding "\").
bool SetCategory(int iIndex, const CDownloadCategory& category);
void RemoveAllCategories();
// Replaces the whole list at once (positions set to the indexes), so that a reader on another thread sees
// either the old list or the new one. Entries past kMaxCategoryNum are dropped. FALSE, nothing stored, when
// a name cannot be a registry key name (as for SetCategory).
bool SetCategories(const std::vector<CDownloadCategory>& categories);
// A consistent copy of the whole list (empty places left out).
void CopyCategories(std::vector<CDownloadCategory>& out);
// Index of the first category whose extension list has the extension, -1 when none; with pOut, a copy of
// that category.
int FindCategoryByExtension(const char* pszExt, CDownloadCategory* pOut = NULL);

// "Categories" below the settings root: every subkey that loads is stored at its iNum (a later one with the
// same iNum replaces the earlier), then empty places are closed. Nothing when the key is missing.
void LoadCategories();
// Rewrites "Categories" from scratch, each category with iNum set to its index.
void SaveCategories();

// The built-in categories: Music, Movies, Pictures, Software, Documents.
int GetDefaultCategoryCount();
// Category i of the built-in table with folder = base folder + "\" + name. pIconFile receives the row's
// icon file under the same base folder (used by the post-install set-up).
CDownloadCategory MakeDefaultCategory(int iIndex, const char* pszBaseFolder, CString* pIconFile = NULL);

// Number of occurrences of the character; 0 for a null text or a zero character.
int CountChar(const char* pszText, char c);
