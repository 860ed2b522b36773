/*
 * Makes one pass down the list from a start row, without wrapping round at the end, and marks each
 * row by whether its download matches the options.
 */
#include "ui/FindDownloadsWalk.h"

#include "core/FindInfo.h"
#include "engine/IDownloadItem.h"

BOOL FindDownloadsInRows(IFindRows& rows, CFindInfo& options, BOOL bNext)
{
    const int count = rows.GetRowCount();
    int start = 0;
    if (options.eFrom != CFindInfo::FromBeginning || bNext) {
        int current = rows.GetCurrentRow();
        // With 10 rows and row 9 current, start is 10, so the loop does not run and the result is
        // FALSE.
        start = current >= 0 && current < count ? current + 1 : 0;
    }
    const bool selectNext = options.eWhatToDo == CFindInfo::FindNext;
    if (selectNext)
        rows.ClearSelection();
    int first = -1;
    for (int row = start; row < count; ++row) {
        IDownloadItem* pItem = rows.GetRowDownload(row);
        if (!pItem || !pItem->MatchesFind(&options)) {
            // Rows above start are not touched here, so in a select-all walk they keep their
            // selection.
            rows.SelectRow(row, FALSE);
            continue;
        }
        rows.SelectRow(row, TRUE);
        if (first < 0) {
            first = row;
            rows.SetCurrentRow(row);
        }
        if (selectNext) {
            rows.EnsureRowVisible(row);
            break;
        }
    }
    return first >= 0 ? TRUE : FALSE;
}
