// CInternetSearchDlg: the search window that fills the Internet search page: the four panes (Search,
// Categories, Engines, Advanced) on the left, the results window on the right, a splitter bar between.
// It builds the search parameters from the panes, starts and stops searches and owns their sessions.
// User-interface thread only (the results reach the results window through its sink).
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "classlib/Dialog.h"
#include "core/DownloadCategory.h"
#include "ui/EmbeddedEventSink.h"
#include "uikit/HybridCtrl.h"
#include "uikit/SplitterBar.h"

class CAdvancedPane;
class CCategoriesPane;
class CEnginesPane;
class CSearchPane;
class CSearchParams;
class CSearchResultsDlg;
class CSearchResultsSink;
class CSearchSession;
struct IDownloader;
struct ISearchEngine;

class CInternetSearchDlg : public CDialog
{
public:
    enum {
        IDD = 9041, IDC_PANES = 121, IDC_SPLITTER = 1008, SplitterStart = 320,
        MsgRebuildEngines = 32979, MsgRebuildCategories = 32980, MsgStartSearch = 32982, MsgStopSearch = 32983,
    };

    CInternetSearchDlg();
    ~CInternetSearchDlg() override;

    BOOL Create(CWnd* pParent);

    bool IsSearching() const;
    CSearchSession* GetSession() const;
    CSearchResultsDlg* GetResults() const { return m_pResults; }
    CSearchPane* GetSearchPane() const { return m_pSearch; }
    CCategoriesPane* GetCategoriesPane() const { return m_pCategories; }
    CEnginesPane* GetEnginesPane() const { return m_pEngines; }
    CAdvancedPane* GetAdvancedPane() const { return m_pAdvanced; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnCommandId(UINT nID) override;
    BOOL OnUpdateCommand(CCmdUI* pCmdUI) override;

private:
    struct CSink : public CEmbeddedEventSink<CInternetSearchDlg>
    {
        void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    };
    // A session with the category copies its search reads while it runs.
    struct CRun
    {
        CSearchSession* pSession = nullptr;
        std::vector<CDownloadCategory> categories;
    };

    void StartSearch();
    void StopSearch();
    void ClearResults();
    void SaveResults();
    bool FillParams(CSearchParams* pParams, CRun& run);
    void EndRuns();
    void ShowPaneState();
    void OnPanesNotify(int nCode, IHybridItem* pItem);

    CSink m_sink;
    CHybridCtrl m_panes;
    CSearchPane* m_pSearch;
    CAdvancedPane* m_pAdvanced;
    CCategoriesPane* m_pCategories;
    CEnginesPane* m_pEngines;
    CSearchResultsDlg* m_pResults;
    CSearchResultsSink* m_pResultsSink;
    ISearchEngine* m_pEngine;
    std::vector<std::unique_ptr<CRun>> m_runs;   // the last one is the current session
    IDownloader* m_pDownloader;
    CSplitterBar m_splitter;
};
