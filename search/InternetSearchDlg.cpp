/*
 * Runs the search window: the panes supply parameters, StartSearch trades them for a session, and
 * results come back through m_pResultsSink. Starting, stopping and list rebuilding go through
 * posted messages that WindowProc turns into calls, while clearing and saving run at once. Each
 * start adds a run to m_runs, and earlier runs stay until the results are cleared or the window
 * goes. OnDestroy cuts the sink off and ends the runs while the results window still exists; the
 * destructor repeats both steps for whatever is left.
 */
#include <winsock2.h>
#include <windows.h>

#include "classlib/CmdUI.h"
#include "classlib/FileDialog.h"
#include "classlib/MessageBox.h"
#include "core/EngineCommandWait.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/IDownloader.h"
#include "resources/resource.h"
#include "search/AdvancedPane.h"
#include "search/CheckListPane.h"
#include "search/ISearchEngine.h"
#include "search/InternetSearchDlg.h"
#include "search/SearchEngineInfo.h"
#include "search/SearchPane.h"
#include "search/SearchParams.h"
#include "search/SearchResultsDlg.h"
#include "search/SearchResultsSink.h"
#include "search/SearchSession.h"
#include "search/SearchText.h"
#include "ui/ServiceLookUp.h"
#include "uikit/IHybridItem.h"

namespace {

// Bits of "dwSearcherGroupStates": the panes that are open.
enum { GroupSearch = 1, GroupAdvanced = 2, GroupCategories = 4, GroupEngines = 8 };

// The caller releases the returned reference; null means no registry or no such service. Commands
// such as CmdStopSearch need this IEngine face, whereas m_pEngine is the ISearchEngine face used
// for starting.
IEngine* SearchEngineService()
{
    IServiceRegistry* pRegistry = nullptr;
    if (!GetServiceRegistry(&pRegistry) || !pRegistry)
        return nullptr;
    IEngine* pEngine = LookUpService<IEngine>(pRegistry, SID_SearchEngine, IID_IEngine);
    pRegistry->Release();
    return pEngine;
}

}  // namespace

void CInternetSearchDlg::CSink::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR)
{
    // Any thread: only a message goes to the window.
    if (event != EventSettingsChanged || !m_pOwner || !m_pOwner->m_hWnd)
        return;
    // The first argument tells which list changed: 4 the engines, 2 the categories. Posting leaves
    // the rebuild, which touches controls, to the window's own thread.
    if (arg1 == 4)
        ::PostMessageA(m_pOwner->m_hWnd, MsgRebuildEngines, 0, 0);
    else if (arg1 == 2)
        ::PostMessageA(m_pOwner->m_hWnd, MsgRebuildCategories, 0, 0);
}

// The panes exist from here on, so they can be reached before the window is created; the results
// window and its sink wait for OnInitDialog.
CInternetSearchDlg::CInternetSearchDlg()
    : CDialog(IDD, nullptr), m_pSearch(new CSearchPane), m_pAdvanced(new CAdvancedPane),
      m_pCategories(new CCategoriesPane), m_pEngines(new CEnginesPane), m_pResults(nullptr),
      m_pResultsSink(nullptr), m_pEngine(nullptr), m_pDownloader(nullptr)
{
    m_sink.m_pOwner = this;
}

CInternetSearchDlg::~CInternetSearchDlg()
{
    // Sessions go first, while the results window, the sink and the category copies they may use
    // are all still there. After a normal OnDestroy there are none left.
    EndRuns();
    if (m_pResultsSink) {
        m_pResultsSink->Detach();
        m_pResultsSink->Release();
    }
    delete m_pResults;
    m_pSearch->Release();
    m_pAdvanced->Release();
    m_pCategories->Release();
    m_pEngines->Release();
    if (m_pEngine)
        m_pEngine->Release();
    if (m_pDownloader)
        m_pDownloader->Release();
}

BOOL CInternetSearchDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL CInternetSearchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QueryDownloader(&m_pDownloader, FALSE) && m_pDownloader)
        m_pDownloader->Advise(&m_sink);

    m_panes.Create(this, IDC_PANES);
    m_panes.SetBackgroundColor(::GetSysColor(COLOR_BTNFACE));
    // The casts matter because variable arguments are not converted: the pointer must already be
    // of the listener type that the markup reads. The order here is the order of the panes in the
    // column.
    PrintMarkup(&m_panes, "C{sC(%H)C(%H)C(%H)C(%H)}", static_cast<IItemListener*>(m_pSearch),
                static_cast<IItemListener*>(m_pCategories), static_cast<IItemListener*>(m_pEngines),
                static_cast<IItemListener*>(m_pAdvanced));

    m_pResults = new CSearchResultsDlg;
    if (m_pResults->Create(this))
        m_pResults->ShowWindow(SW_SHOW);
    // The sink takes the window handle, so it can only be made after Create.
    m_pResultsSink = new CSearchResultsSink(m_pResults->m_hWnd);

    m_splitter.SubclassDlgItem(IDC_SPLITTER, this);
    m_splitter.SetPanes(&m_panes, m_pResults);
    m_splitter.SetPosition(SplitterStart, FALSE);

    IServiceRegistry* pRegistry = nullptr;
    if (GetServiceRegistry(&pRegistry) && pRegistry) {
        m_pEngine = LookUpService<ISearchEngine>(pRegistry, SID_SearchEngine, IID_ISearchEngine);
        pRegistry->Release();
    }

    // A stored 5, for example, is 1 + 4: Search and Categories open, the other two closed.
    DWORD states = GetSearcherGroupStates();
    m_pSearch->SetExpanded((states & GroupSearch) != 0);
    m_pAdvanced->SetExpanded((states & GroupAdvanced) != 0);
    m_pCategories->SetExpanded((states & GroupCategories) != 0);
    m_pEngines->SetExpanded((states & GroupEngines) != 0);
    // Both lists are filled once at the start, then whenever the options change them.
    PostMessage(MsgRebuildEngines);
    PostMessage(MsgRebuildCategories);
    ShowPaneState();
    return TRUE;
}

void CInternetSearchDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can come before OnInitDialog has attached the splitter.
    if (m_splitter.m_hWnd)
        m_splitter.RecalcLayout(0, cy);
}

void CInternetSearchDlg::OnDestroy()
{
    // The reverse of the reading in OnInitDialog: Advanced and Engines open give 2 + 8 = 10.
    DWORD states = (m_pSearch->IsExpanded() ? GroupSearch : 0) | (m_pAdvanced->IsExpanded() ? GroupAdvanced : 0) |
                   (m_pCategories->IsExpanded() ? GroupCategories : 0) |
                   (m_pEngines->IsExpanded() ? GroupEngines : 0);
    SetSearcherGroupStates(states);
    // The sink is a member of this object, so the downloader has to forget it before the object
    // goes.
    if (m_pDownloader)
        m_pDownloader->Unadvise(&m_sink);
    // Results are cut off before the sessions end and the window that shows them is destroyed.
    if (m_pResultsSink)
        m_pResultsSink->Detach();
    EndRuns();
    if (m_pResults && m_pResults->m_hWnd)
        m_pResults->DestroyWindow();
    CDialog::OnDestroy();
}

CSearchSession* CInternetSearchDlg::GetSession() const
{
    // Null before the first search and again after EndRuns.
    return m_runs.empty() ? nullptr : m_runs.back()->pSession;
}

// Looks at the last run alone; an earlier one may still be running, which is why EndRuns tests
// each of them.
bool CInternetSearchDlg::IsSearching() const
{
    CSearchSession* pSession = GetSession();
    return pSession && pSession->IsRunning();
}

// OnUpdateCommand calls this too, so the Search pane follows when a session ends on the engine's
// side without any action in this window.
void CInternetSearchDlg::ShowPaneState()
{
    m_pSearch->ShowState(IsSearching(), m_pResults && m_pResults->GetResultCount() > 0);
}

// Checks the text, then the engines, then the categories, and gives up at the first that is
// missing, leaving the parameters partly filled for the caller to delete. An empty text fails
// without a message; the other two show one.
bool CInternetSearchDlg::FillParams(CSearchParams* pParams, CRun& run)
{
    // Search text.
    CString text = NormalizeSearchText(m_pSearch->GetText());
    if (text.IsEmpty())
        return false;
    pParams->SetText(text);
    // Engines.
    std::vector<int> engines = m_pEngines->GetChecked();
    for (int i : engines) {
        CSearchEngineInfo* pEngine = nullptr;
        if (GetSearchEngine(i, &pEngine) && pEngine) {
            pParams->AddEngine(pEngine);
            pEngine->Release();
        }
    }
    // Counts what was really added, not the ticks: an index may no longer have an engine when the
    // list has changed and the posted rebuild has not run yet.
    if (pParams->m_engines.GetSize() == 0) {
        AfxMessageBox("No searching engines are selected.\nPlease select some and try again.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Categories: copies that live as long as the session reads them.
    std::vector<int> categories = m_pCategories->GetChecked();
    run.categories.reserve(categories.size());
    for (int i : categories)
        if (i < GetCategoryCount())
            run.categories.push_back(GetCategory(i));
    if (run.categories.empty()) {
        AfxMessageBox("No file categories are selected.\nPlease select some and try again.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Addresses are taken only now that the vector has stopped growing; a reallocation during the
    // loop above would leave earlier pointers dangling.
    for (CDownloadCategory& category : run.categories)
        pParams->m_categories.Add(&category);
    // Advanced.
    m_pAdvanced->Fill(pParams);
    return true;
}

void CInternetSearchDlg::StartSearch()
{
    if (!m_pEngine || !m_pResults)
        return;
    UpdateData(TRUE);
    std::unique_ptr<CRun> run(new CRun);
    CSearchParams* pParams = new CSearchParams;
    if (!FillParams(pParams, *run)) {
        delete pParams;
        return;
    }
    // The sink goes in before the start, because the session may deliver results as soon as the
    // engine has it.
    pParams->SetSink(m_pResultsSink);
    m_pResults->NoteSearchStart();
    CSearchSession* pSession = nullptr;
    // The parameters are the engine's from here on, whatever the outcome.
    if (!m_pEngine->StartSearch(pParams, &pSession) || !pSession)
        return;
    // The run moves into m_runs as a pointer, so the category copies that the parameters refer to
    // keep their addresses even when m_runs grows.
    run->pSession = pSession;
    // An earlier session is kept (it may still run and read its categories) until Clear.
    m_runs.push_back(std::move(run));
    m_pResults->SetSession(pSession);
    ShowPaneState();
}

void CInternetSearchDlg::StopSearch()
{
    CSearchSession* pSession = GetSession();
    // Without scanners there is nothing to stop, and once the stop flag is set a repeated press
    // sends no second command.
    if (!pSession || pSession->GetScannerCount() == 0 || pSession->IsStopFlagSet())
        return;
    if (IEngine* pEngine = SearchEngineService()) {
        // The 1 marks a stop by the user. The session stays in m_runs, so its results can still be
        // saved.
        pEngine->PostCommand(CmdStopSearch, pSession, 1, FALSE);
        pEngine->Release();
    }
}

void CInternetSearchDlg::EndRuns()
{
    if (m_runs.empty())
        return;
    // The results window lets go of the current session before any session is deleted.
    if (m_pResults)
        m_pResults->SetSession(nullptr);
    IEngine* pEngine = SearchEngineService();
    for (std::unique_ptr<CRun>& run : m_runs) {
        // Once the engine has run the stop, it no longer touches the session.
        if (pEngine && run->pSession && run->pSession->IsRunning())
            PostCommandServingSentMessages(pEngine, CmdStopSearch, run->pSession, 1);
        // The session is deleted before m_runs.clear() frees the categories of its run, so nothing
        // it reads disappears under it.
        delete run->pSession;
        run->pSession = nullptr;
    }
    if (pEngine)
        pEngine->Release();
    m_runs.clear();
}

void CInternetSearchDlg::ClearResults()
{
    // The Clear link comes here without passing the enabling in OnUpdateCommand, so the test is
    // made again.
    if (IsSearching())
        return;
    // This also frees the sessions of earlier searches, which otherwise last as long as the
    // window.
    EndRuns();
    if (m_pResults)
        m_pResults->Clear();
    ShowPaneState();
}

void CInternetSearchDlg::SaveResults()
{
    if (IsSearching() || !m_pResults || m_pResults->GetResultCount() == 0)
        return;
    CString filter;
    filter.LoadString(IDS_FILTER_TEXT_FILES);
    CFileDialog dlg(FALSE, "txt", "Search result", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, m_hWnd);
    if (dlg.DoModal() != IDOK)
        return;
    if (!m_pResults->SaveTo(dlg.GetPathName()))
        AfxMessageBox("Could not create the file.", MB_OK | MB_ICONEXCLAMATION);
}

BOOL CInternetSearchDlg::OnCommandId(UINT nID)
{
    switch (nID) {
    case ID_SEARCH_START:
        // Posted, so that the command handler returns first: StartSearch can show message boxes
        // and waits for the engine.
        PostMessage(MsgStartSearch);
        return TRUE;
    case ID_SEARCH_STOP:
        PostMessage(MsgStopSearch);
        return TRUE;
    case ID_SEARCH_CLEAR:
        ClearResults();
        return TRUE;
    case ID_SEARCH_SAVE:
        SaveResults();
        return TRUE;
    default:
        // Other commands are offered to the results window, and count as not handled while it has
        // no window.
        return m_pResults && m_pResults->m_hWnd && m_pResults->OnCmdMsg(nID, CN_COMMAND, nullptr);
    }
}

BOOL CInternetSearchDlg::OnUpdateCommand(CCmdUI* pCmdUI)
{
    ShowPaneState();
    bool searching = IsSearching();
    bool results = m_pResults && m_pResults->GetResultCount() > 0;
    switch (pCmdUI->m_nID) {
    case ID_SEARCH_START:
        pCmdUI->Enable(!searching);
        return TRUE;
    case ID_SEARCH_STOP:
        pCmdUI->Enable(searching);
        return TRUE;
    case ID_SEARCH_CLEAR:
    case ID_SEARCH_SAVE:
        pCmdUI->Enable(!searching && results);
        return TRUE;
    default:
        return m_pResults && m_pResults->m_hWnd && m_pResults->OnCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI);
    }
}

void CInternetSearchDlg::OnPanesNotify(int nCode, IHybridItem* pItem)
{
    if (!pItem)
        return;
    int id = pItem->GetId();
    // One button both starts and stops; which of the two it means is decided at the moment of the
    // click.
    if (id == CSearchPane::ButtonId && nCode == NotifyButtonClicked)
        PostMessage(IsSearching() ? MsgStopSearch : MsgStartSearch);
    else if (id == CSearchPane::ClearLinkId && nCode == NotifyLinkClicked)
        ClearResults();
    else if (id == CSearchPane::SaveLinkId && nCode == NotifyLinkClicked)
        SaveResults();
}

BOOL CInternetSearchDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter anywhere in the window starts a search.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        // The key normally goes to the child control that has the focus, so it is caught before
        // dispatch, and TRUE keeps it from that control.
        PostMessage(MsgStartSearch);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CInternetSearchDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case MsgRebuildEngines:
        m_pEngines->Rebuild();
        return 0;
    case MsgRebuildCategories:
        m_pCategories->Rebuild();
        return 0;
    case MsgStartSearch:
        StartSearch();
        return 0;
    case MsgStopSearch:
        StopSearch();
        return 0;
    case MsgHybridNotify:
        // The notification packs its code into wParam and the item pointer into lParam.
        OnPanesNotify(static_cast<int>(wParam), reinterpret_cast<IHybridItem*>(lParam));
        return 0;
    case WM_COMMAND:
        // The search text's own command (control 1030, code 9) starts a search too.
        if (LOWORD(wParam) == 1030 && HIWORD(wParam) == 9) {
            PostMessage(MsgStartSearch);
            return 0;
        }
        break;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
