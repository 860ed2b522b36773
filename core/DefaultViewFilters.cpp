#include <vector>

#include "core/DownloadCategory.h"
#include "core/ViewFilter.h"

namespace {

// Status codes of the downloads (the download engine's status table) that the default filters select.
enum : DWORD {
  StatusRedirecting = 0x20002,
  StatusLookingForSite = 0x120003,
  StatusSiteNotFound = 0x1110004,
  StatusFinished = 0x1030005,
  StatusPaused = 0x1030006,
  StatusDownloading = 0x320007,
  StatusConnecting = 0x320008,
  StatusFileNotFound = 0x1110009,
  StatusUnauthorized = 0x101000A,
  StatusTimeout = 0x151000B,
  StatusCouldNotCreateFile = 0x101000C,
  StatusWaitForUser = 0xA1000D,
  StatusForbidden = 0x101000E,
  StatusServerError = 0x141000F,
  StatusCantConnect = 0x1510010,
  StatusAborted = 0x1410011,
  StatusNotAvailable = 0x1010012,
  StatusFileTooBig = 0x1010013,
  StatusMoving = 0x830015,
  StatusRelocationFailed = 0x1410017,
  StatusTemporarilyUnavailable = 0x910018,
  StatusDuplicate = 0x1010019,
  StatusFailed = 0x101001A,
};

// The name from the string table, or the built-in English text when the table has none.
CString FilterName(UINT id, const char* pszFallback) {
  CString name;
  if (!name.LoadString(id) || name.IsEmpty()) name = pszFallback;
  return name;
}

CViewFilter* MakeStatusFilter(UINT id, const char* pszFallback, const DWORD* codes, size_t n) {
  CViewFilter* f = new CViewFilter(FilterName(id, pszFallback), ViewFilterStatus);
  for (size_t i = 0; i < n; ++i) f->m_aValues.Add(codes[i]);
  return f;
}

}  // namespace

void MakeDefaultViewFilters(CViewFilterArray& filters) {
  filters.Add(new CViewFilter(FilterName(61327, "All"), ViewFilterAll));

  std::vector<CDownloadCategory> categories;
  CopyCategories(categories);
  for (size_t i = 0; i < categories.size(); ++i) {
    CViewFilter* f = new CViewFilter(categories[i].m_csName, ViewFilterCategories);
    f->m_aValues.Add(static_cast<DWORD>(i));
    filters.Add(f);
  }

  static const DWORD active[] = {StatusRedirecting, StatusLookingForSite, StatusDownloading, StatusConnecting,
                                 StatusMoving};
  static const DWORD finished[] = {StatusFinished};
  static const DWORD paused[] = {StatusPaused, StatusWaitForUser};
  static const DWORD failed[] = {StatusSiteNotFound,     StatusFileNotFound,
                                 StatusUnauthorized,     StatusTimeout,
                                 StatusCouldNotCreateFile, StatusForbidden,
                                 StatusServerError,      StatusCantConnect,
                                 StatusAborted,          StatusNotAvailable,
                                 StatusFileTooBig,       StatusRelocationFailed,
                                 StatusTemporarilyUnavailable, StatusDuplicate,
                                 StatusFailed};
  filters.Add(MakeStatusFilter(61340, "Active", active, sizeof(active) / sizeof(active[0])));
  filters.Add(MakeStatusFilter(61303, "Finished", finished, 1));
  filters.Add(MakeStatusFilter(61304, "Paused", paused, 2));
  filters.Add(MakeStatusFilter(61310, "Failed", failed, sizeof(failed) / sizeof(failed[0])));
}
