// The Properties popup of a search result.
#pragma once

class CSearchResult;

// Shows the result in the one popup, creating it when needed.
void ShowSearchResultInfo(CSearchResult* pResult);
