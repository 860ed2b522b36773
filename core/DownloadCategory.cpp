/*
 * Keeps the process-wide list of download categories, finds the one for a file extension and moves
 * the list to and from the registry. Callers receive copies, never pointers into the list, because
 * another thread may replace an entry once the settings lock is released. Filling by position can
 * leave null places, so readers test for them, while loading and saving close the gaps.
 */
#include "core/DownloadCategory.h"

#include <memory>
#include <string.h>

#include "core/FormatUtils.h"
#include "core/RegTable.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "core/SettingsLock.h"

namespace {

struct CDefaultCategoryRow {
  const char* pszName;
  const char* pszExtList;
  const char* pszIconFile;
};

const CDefaultCategoryRow kDefaultCategories[] = {
    {"Music", "mp3,wav,wma,vqf,ogg", "DefConfigAudio.ico"},
    {"Movies", "mpeg,mpg,mpe,mpa,avi,asf,wmv", "DefConfigVideo.ico"},
    {"Pictures", "gif,jpg,jpeg,bmp,rle,png,tiff,tif", "DefConfigPicture.ico"},
    {"Software", "exe,com", "DefConfigSoft.ico"},
    {"Documents", "pdf,doc,txt", "DefConfigDoc.ico"},
};

// The list; null entries are places that SetCategory skipped over. Guarded by the settings lock.
std::vector<std::unique_ptr<CDownloadCategory>>& List() {
  static std::vector<std::unique_ptr<CDownloadCategory>> list;
  return list;
}

// The caller must hold the settings lock. Order is kept but later entries move down, so indexes
// taken earlier may no longer fit.
void RemoveEmptyPlaces() {
  auto& list = List();
  std::vector<std::unique_ptr<CDownloadCategory>> kept;
  for (auto& p : list)
    if (p) kept.push_back(std::move(p));
  list.swap(kept);
}

// Changes A to Z alone, whatever the locale; other bytes are compared as they are.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

CDownloadCategory::CDownloadCategory(const char* pszName, const char* pszFolder, const char* pszExtList)
    : m_csName(pszName), m_csFolder(pszFolder), m_iNum(0) {
  SetExtList(pszExtList);
}

void CDownloadCategory::SetExtList(const char* pszExtList) {
  m_csExtList = pszExtList;
  m_csExtList.MakeLower();
}

// Tries each position that starts a word and compares there only if a separator or the end follows
// n characters later. In "mpeg,mpg", "mpg" matches at 5, while "mp" is refused at 0 because "e"
// follows.
bool CDownloadCategory::HasExtension(const char* pszExt) const {
  if (pszExt == NULL) return false;
  int n = static_cast<int>(strlen(pszExt));
  int len = m_csExtList.GetLength();
  if (n == 0 || n > len) return false;
  for (int i = 0; i + n <= len; ++i) {
    if (i > 0 && !IsExtSeparator(m_csExtList[i - 1])) continue;
    if (i + n < len && !IsExtSeparator(m_csExtList[i + n])) continue;
    bool same = true;
    for (int k = 0; k < n && same; ++k) same = LowerAscii(m_csExtList[i + k]) == LowerAscii(pszExt[k]);
    if (same) return true;
  }
  return false;
}

bool CDownloadCategory::Load(HKEY hParent, const char* pszSubKey) {
  CRegistryKey key;
  if (!key.Open(hParent, pszSubKey)) return false;
  CString name, folder, exts;
  int num = -1;
  if (!key.ReadString("csName", &name) || !key.ReadString("csFolder", &folder) ||
      !key.ReadString("csExtList", &exts) || !key.ReadInt("iNum", &num))
    return false;
  if (num < 0 || num > kMaxCategoryNum) return false;
  // Members are assigned only now, after every check, so a failed load leaves the object
  // unchanged.
  m_csName = pszSubKey;
  m_csFolder = folder;
  SetExtList(exts);
  m_iNum = num;
  return true;
}

void CDownloadCategory::Save(HKEY hParent) const {
  CRegistryKey key;
  if (!CRegistryKey::IsValidKeyName(m_csName) || !key.Create(hParent, m_csName)) return;
  key.WriteString("csName", m_csName);
  key.WriteString("csFolder", m_csFolder);
  key.WriteString("csExtList", m_csExtList);
  key.WriteInt("iNum", m_iNum);
}

int GetCategoryCount() {
  CSettingsLock lock;
  return static_cast<int>(List().size());
}

CDownloadCategory GetCategory(int iIndex) {
  CSettingsLock lock;
  auto& list = List();
  if (iIndex < 0 || iIndex >= static_cast<int>(list.size()) || !list[iIndex]) return CDownloadCategory();
  return *list[iIndex];
}

bool SetCategory(int iIndex, const CDownloadCategory& category) {
  if (iIndex < 0 || iIndex > kMaxCategoryNum || !CRegistryKey::IsValidKeyName(category.m_csName)) return false;
  CSettingsLock lock;
  auto& list = List();
  // Setting index 3 in an empty list makes four places, the first three null.
  if (iIndex >= static_cast<int>(list.size())) list.resize(iIndex + 1);
  list[iIndex].reset(new CDownloadCategory(category));
  return true;
}

void RemoveAllCategories() {
  CSettingsLock lock;
  List().clear();
}

bool SetCategories(const std::vector<CDownloadCategory>& categories) {
  // Built aside first, so an invalid name leaves the current list untouched.
  std::vector<std::unique_ptr<CDownloadCategory>> list;
  for (size_t i = 0; i < categories.size() && i <= static_cast<size_t>(kMaxCategoryNum); ++i) {
    if (!CRegistryKey::IsValidKeyName(categories[i].m_csName)) return false;
    list.emplace_back(new CDownloadCategory(categories[i]));
    list.back()->m_iNum = static_cast<int>(i);
  }
  // Only the swap needs the lock. It is released before the local list, by then holding the old
  // entries, is destroyed, since locals go in reverse order.
  CSettingsLock lock;
  List().swap(list);
  return true;
}

void CopyCategories(std::vector<CDownloadCategory>& out) {
  CSettingsLock lock;
  out.clear();
  for (auto& p : List())
    if (p) out.push_back(*p);
}

int FindCategoryByExtension(const char* pszExt, CDownloadCategory* pOut) {
  CSettingsLock lock;
  auto& list = List();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i]->HasExtension(pszExt)) {
      if (pOut) *pOut = *list[i];
      return static_cast<int>(i);
    }
  }
  return -1;
}

void LoadCategories() {
  CRegistryKey key;
  if (!OpenRegistryRoot(key, TRUE, "Categories")) return;
  CSettingsLock lock;
  for (const CString& name : GetSubKeyNames(key)) {
    CDownloadCategory category;
    // SetCategory takes the settings lock again while it is held here, so the lock must allow
    // nesting on one thread. Places already in the list survive unless a loaded category has the
    // same iNum.
    if (category.Load(key, name)) SetCategory(category.m_iNum, category);
  }
  RemoveEmptyPlaces();
}

void SaveCategories() {
  CRegistryKey root;
  if (!OpenRegistryRoot(root, FALSE)) return;
  CSettingsLock lock;
  // Removing the old tree first keeps renamed or deleted categories from coming back at the next
  // load.
  DeleteRegKeyTree(root, "Categories");
  CRegistryKey key;
  if (!key.Create(root, "Categories")) return;
  // Must precede the loop, which dereferences every entry without a null test.
  RemoveEmptyPlaces();
  auto& list = List();
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->m_iNum = static_cast<int>(i);
    list[i]->Save(key);
  }
}

int GetDefaultCategoryCount() {
  return static_cast<int>(sizeof(kDefaultCategories) / sizeof(kDefaultCategories[0]));
}

CDownloadCategory MakeDefaultCategory(int iIndex, const char* pszBaseFolder, CString* pIconFile) {
  if (iIndex < 0 || iIndex >= GetDefaultCategoryCount()) return CDownloadCategory();
  const CDefaultCategoryRow& row = kDefaultCategories[iIndex];
  CString base(pszBaseFolder);
  EnsureTrailingBackslash(base);
  // With the base folder "D:\Get", the Music category gets the folder "D:\Get\Music".
  CDownloadCategory category(row.pszName, base + row.pszName, row.pszExtList);
  category.m_iNum = iIndex;
  if (pIconFile) *pIconFile = base + row.pszIconFile;
  return category;
}

int CountChar(const char* pszText, char c) {
  if (pszText == NULL || c == 0) return 0;
  int n = 0;
  for (const char* p = pszText; *p; ++p)
    if (*p == c) ++n;
  return n;
}
