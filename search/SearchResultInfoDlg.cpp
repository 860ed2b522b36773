#include "search/SearchResultInfoDlg.h"

// Stand-in until the popup exists.
void ShowSearchResultInfo(CSearchResult*) {}
