// CSearchResultsDlg: the right side of the search window: the results found (a row each, numbered, with
// the title as a link and the address under it) and, on a second tab, the pages scanned, with a status
// line telling whether the search runs and for how long. Results of successive searches accumulate until
// Clear; the window owns every result record. User-interface thread only.
#pragma once

#include <windows.h>

#include <vector>

#include "classlib/Dialog.h"
#include "classlib/String.h"
#include "uikit/HybridCtrl.h"
#include "uikit/PowerTabCtrl.h"

class CColumnSet;
class CSearchResult;
class CSearchSession;
struct IHybridItem;
struct ITextElement;
struct ITextStyle;

class CSearchResultsDlg : public CDialog
{
public:
    enum {
        IDD = 9043, IDC_ROWS = 123, IDC_STATUS = 131, IDC_TABS = 127, IDC_PAGES = 1133, TimerStatus = 1,
        StatusPeriodMs = 500, NumberColumnWidth = 40
    };

    CSearchResultsDlg();
    ~CSearchResultsDlg() override;

    BOOL Create(CWnd* pParent);

    // The session whose counters the status line and the tab captions show (not owned; null for none).
    void SetSession(CSearchSession* pSession);
    // Notes the start of a search for the elapsed time.
    void NoteSearchStart() { m_dwStart = ::GetTickCount(); }
    // Frees every record, removes every row, empties the page list, the captions and the status.
    void Clear();
    // Writes every result's address followed by CR LF, in row order; FALSE when the file cannot be made.
    BOOL SaveTo(const char* pszPath) const;
    int GetResultCount() const { return static_cast<int>(m_results.size()); }
    const CSearchResult* GetResult(int i) const { return m_results[i]; }
    // The result of the current row, or null.
    const CSearchResult* GetCurrentResult();
    int GetPageCount() const;
    // Row i's place in the rows control's content coordinates.
    bool GetRowRect(int i, RECT* pRect) const;
    CHybridCtrl& GetRowsCtrl() { return m_rows; }
    CString GetTabText(int i) const;
    CString GetStateText() const;

    BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT nType, int cx, int cy) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnDestroy() override;

private:
    void AddResultRow(CSearchResult* pResult);
    void AddPage(const CString& url);
    void UpdateTabCaptions();
    void ShowTab(int nTab);
    void OnRowNotify(int nCode, IHybridItem* pItem);
    const CSearchResult* ResultOfItem(IHybridItem* pItem);
    void SetStatus(const char* pszState, const char* pszTime);

    CHybridCtrl m_rows;
    CHybridCtrl m_status;
    CPowerTabCtrl m_tabs;
    HWND m_hPages;
    CColumnSet* m_pRowColumns;
    ITextStyle* m_pUrlStyle;
    ITextStyle* m_pGreyStyle;
    ITextElement* m_pStateText;
    ITextElement* m_pTimeText;
    std::vector<CSearchResult*> m_results;   // owned, in row order
    std::vector<IHybridItem*> m_rowItems;    // a reference each, in row order
    CSearchSession* m_pSession;
    DWORD m_dwStart;
    bool m_bBlink;
    int m_nRowsEver;                          // the row colours alternate across searches and clears
    int m_nShownTab;
};
