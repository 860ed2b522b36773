// The search of a download list with the options of the Find dialog (CFindInfo), over the rows of a list as
// the downloads page shows them. The page implements IFindRows over its rows and runs the walk for Find
// (bNext FALSE) and Find Next (bNext TRUE); storing the options (SetFindInfo) and telling the user about no
// match (IDS_FIND_NO_MATCH, "No matching downloads are found.") are the page's. User-interface thread.
#pragma once

#include <windows.h>

class CFindInfo;
struct IDownloadItem;

struct IFindRows
{
    virtual int GetRowCount() = 0;
    // The row's download (not AddRef'd; valid during the walk), or null for a row without one.
    virtual IDownloadItem* GetRowDownload(int nRow) = 0;
    // The row of the current download, or -1 when there is none.
    virtual int GetCurrentRow() = 0;
    virtual void ClearSelection() = 0;
    virtual void SelectRow(int nRow, BOOL bSelect) = 0;
    virtual void SetCurrentRow(int nRow) = 0;
    virtual void EnsureRowVisible(int nRow) = 0;

protected:
    ~IFindRows() {}
};

// Starts at the first row when the options say "the beginning of the list" and this is not Find Next, and
// otherwise at the row after the current one (the first row when there is none). "Find and select the next
// matching item" clears the selection, selects the first matching row from the start on, makes it current and
// scrolls it into view. "Find and select all" selects every matching row from the start on and deselects the
// others there, the first match becoming current. Returns whether a row matched.
BOOL FindDownloadsInRows(IFindRows& rows, CFindInfo& options, BOOL bNext);
