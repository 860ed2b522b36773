// CLogListCtrl: the owner-drawn report list of log entries (the Log page, the FTP browser's log). Each entry
// gets a running number that is never reset, its type's name, the date and time it arrived and one row per
// non-empty line of its text; rows are coloured by the entry's type. A 500 ms timer trims the list to the
// newest dwLogEntryNumber entries, whole entries, oldest first. User-interface thread only.
#pragma once

#include "classlib/OwnerDraw.h"
#include "classlib/Wnd.h"

class CLogListCtrl : public CWnd, public COwnerDraw
{
public:
    enum { ColumnCount = 5, TimerTrim = 1, TrimPeriodMs = 500 };

    CLogListCtrl();
    ~CLogListCtrl() override;

    // The name shown for a log entry type (empty outside 0-22) and its row colour (white outside 0-22).
    static CString TypeName(int nType);
    static COLORREF TypeColor(int nType);

    // Adds one entry; with bAutoScroll each new row is scrolled into view.
    void AddEntry(const char* lpszText, int nType, BOOL bAutoScroll);
    // Entries added so far (not rows); clearing keeps it.
    int GetEntryCounter() const { return m_nEntryCounter; }
    int GetItemCount() const;
    CString GetItemText(int nRow, int nColumn) const;
    void DeleteAllItems();
    void EnsureVisible(int nRow);
    // One pass of the trimming the timer runs: removes the oldest rows until only the rows of the newest
    // nMaxEntries entries are left.
    void TrimTo(int nMaxEntries);
    // Writes every row as text: an entry starts with a line "-----", then each non-empty column on a line
    // of its own. FALSE when the file cannot be created (nothing is written then).
    BOOL SaveTo(const char* lpszPath) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;

private:
    void ApplyColumnWidths();
    void SetItemText(int nRow, int nColumn, const char* lpszText);

    int m_nEntryCounter;
};
