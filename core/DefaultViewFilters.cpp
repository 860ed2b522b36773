/*
 * Builds the starting set of view filters and appends it to the caller's array: one for
 * everything, one for each download category, then four grouped by download status. Each filter is
 * a heap object with a name, a kind and, except for the first, a list of values. The categories
 * are read through CopyCategories, so the filters reflect the list as it stands at the time of the
 * call and do not follow later changes.
 */
#include <vector>

#include "core/DownloadCategory.h"
#include "core/ViewFilter.h"
#include "engine/DownloadStatus.h"

namespace {

// The name from the string table, or the built-in English text when the table has none.
CString FilterName(UINT id, const char* pszFallback) {
  CString name;
  if (!name.LoadString(id) || name.IsEmpty()) name = pszFallback;
  return name;
}

// n must be the number of elements in codes; the caller takes over the returned object.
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
    // The value is the position in the copy, which has no empty places: with list places 0 and 2
    // filled, the filters get 0 and 1.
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
