/*
 * Edits a private set of search engines in a list and writes it to the global list when applied.
 * FillFromGlobalList clones the global entries into rows, and m_engines owns the clones while each
 * row's id leads back to its clone. Add, Edit and Remove work on those clones alone, and Apply
 * clones them once more into the emptied global list. Because ids stand for objects, rows must
 * leave the list before their clones are released, and an id is looked up in m_engines before it
 * is used.
 */
#include "ui/SearchEnginesOptionsPage.h"

#include <algorithm>

#include "classlib/MessageBox.h"
#include "core/SettingsStore.h"
#include "resources/resource.h"
#include "search/SearchEngineDlg.h"
#include "search/SearchEngineInfo.h"
#include "ui/OptionsPages.h"
#include "uikit/HybridDefs.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/UnknownArray.h"

namespace {
// The order here is the order of the buttons from left to right; kButtonCount has to match the
// number of entries.
const int kButtons[] = {IDC_SEARCHENGINES_ADD, IDC_SEARCHENGINES_REMOVE, IDC_SEARCHENGINES_EDIT,
                        IDC_SEARCHENGINES_RESET};
const int kButtonCount = 4;

// What NotifySettingsChanged says when the search engines changed.
const int kSearchEnginesChanged = 4;
}  // namespace

COptionsPage* NewSearchEnginesOptionsPage() { return new CSearchEnginesOptionsPage(); }

CSearchEnginesOptionsPage::CSearchEnginesOptionsPage() : COptionsPage(IDD_SEARCHENGINES_PAGE) {}

CSearchEnginesOptionsPage::~CSearchEnginesOptionsPage()
{
    // OnDestroy has normally emptied the vector by now; the loop covers a page whose rows were not
    // removed that way.
    for (CSearchEngineInfo* pEngine : m_engines)
        pEngine->Release();
}

BOOL CSearchEnginesOptionsPage::OnInitDialog()
{
    BOOL result = COptionsPage::OnInitDialog();
    m_list.Create(this, IDC_SEARCHENGINES_LIST, WS_EX_CLIENTEDGE);
    m_list.SetSingleSelection(true);
    FillFromGlobalList();
    RECT client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.right, client.bottom);
    UpdateButtons();
    return result;
}

void CSearchEnginesOptionsPage::OnDestroy()
{
    // Done before the base class call, while the list can still drop its rows ahead of the clones.
    RemoveAllRows();
    COptionsPage::OnDestroy();
}

void CSearchEnginesOptionsPage::OnSize(UINT nType, int cx, int cy)
{
    COptionsPage::OnSize(nType, cx, cy);
    if (!m_list.m_hWnd)
        return;
    RECT units = {0, 0, 2, 14};   // a gap and a button's height, in dialog units
    ::MapDialogRect(m_hWnd, &units);
    const int buttonHeight = units.bottom;
    const int each = cx / kButtonCount;
    for (int i = 0; i < kButtonCount; ++i) {
        const int x = i * each;
        // The last button takes what the division leaves over: for a width of 402 the first three
        // are 100 wide and the fourth, starting at 300, is 102.
        const int w = i == kButtonCount - 1 ? cx - x : each;
        ::MoveWindow(GetDlgItem(kButtons[i]), x, cy - buttonHeight, w, buttonHeight, TRUE);
    }
    m_list.MoveWindow(0, 0, cx, cy - buttonHeight - units.right);
}

void CSearchEnginesOptionsPage::AppendRow(CSearchEngineInfo* pEngine)
{
    m_engines.push_back(pEngine);
    PrintMarkup(&m_list, "T(%t%I%S)", pEngine->GetTitle(), static_cast<int>(reinterpret_cast<INT_PTR>(pEngine)),
                StyleFramed);
}

void CSearchEnginesOptionsPage::FillFromGlobalList()
{
    const int count = GetSearchEngineCount();
    for (int i = 0; i < count; ++i) {
        CSearchEngineInfo* pEngine = nullptr;
        if (!GetSearchEngine(i, &pEngine))
            continue;
        CSearchEngineInfo* pCopy = nullptr;
        // The clone's reference passes to m_engines through AppendRow, while the one from
        // GetSearchEngine is given back below. An engine that cannot be cloned gets no row.
        if (pEngine->Clone(&pCopy))
            AppendRow(pCopy);
        pEngine->Release();
    }
}

void CSearchEnginesOptionsPage::RemoveAllRows()
{
    // The rows go first, so that no id in the list leads to a released engine.
    if (m_list.m_hWnd)
        m_list.Reset(true);
    for (CSearchEngineInfo* pEngine : m_engines)
        pEngine->Release();
    m_engines.clear();
}

std::vector<CSearchEngineInfo*> CSearchEnginesOptionsPage::GetRowEngines()
{
    std::vector<CSearchEngineInfo*> rows;
    if (!m_list.m_hWnd)
        return rows;
    IItemArrangement* pRoot = nullptr;
    if (!m_list.GetRootArrangement(&pRoot) || !pRoot)
        return rows;
    CUnknownArray items;
    // The order comes from the list itself; m_engines serves only to check the ids.
    pRoot->GetChildren(items);
    pRoot->Release();
    for (int i = 0; i < items.GetSize(); ++i) {
        CSearchEngineInfo* pEngine =
            reinterpret_cast<CSearchEngineInfo*>(static_cast<INT_PTR>(items.Get<IHybridItem>(i)->GetId()));
        // The pointer made from the id is compared, not followed, so an item whose id is not one
        // of the page's engines is passed over.
        if (std::find(m_engines.begin(), m_engines.end(), pEngine) != m_engines.end())
            rows.push_back(pEngine);
    }
    return rows;
}

bool CSearchEnginesOptionsPage::GetCurrentRow(IHybridItem** ppItem, CSearchEngineInfo** ppEngine)
{
    IHybridItem* pItem = nullptr;
    if (!m_list.m_hWnd || !m_list.GetCurrentItem(&pItem) || !pItem)
        return false;
    CSearchEngineInfo* pEngine = reinterpret_cast<CSearchEngineInfo*>(static_cast<INT_PTR>(pItem->GetId()));
    // As in GetRowEngines, an unknown id is turned down before anything follows it. The item is
    // released here because the caller gets no outputs on false.
    if (std::find(m_engines.begin(), m_engines.end(), pEngine) == m_engines.end()) {
        pItem->Release();
        return false;
    }
    *ppItem = pItem;
    *ppEngine = pEngine;
    return true;
}

void CSearchEnginesOptionsPage::UpdateButtons()
{
    // WindowProc calls this after the messages it handles, and enabling a button can cause further
    // messages to the page; the flag stops that from recursing.
    if (m_bUpdatingButtons || !m_list.m_hWnd)
        return;
    m_bUpdatingButtons = true;
    IHybridItem* pItem = nullptr;
    CSearchEngineInfo* pEngine = nullptr;
    const bool current = GetCurrentRow(&pItem, &pEngine);
    if (pItem)
        pItem->Release();
    for (int id : {IDC_SEARCHENGINES_EDIT, IDC_SEARCHENGINES_REMOVE}) {
        HWND hButton = GetDlgItem(id);
        // Acts only on a difference: an enabled button without a current row is disabled, and one
        // already in the right state is left alone. This keeps the frequent calls from repainting
        // the buttons.
        if (hButton && (::IsWindowEnabled(hButton) != FALSE) != current)
            ::EnableWindow(hButton, current ? TRUE : FALSE);
    }
    m_bUpdatingButtons = false;
}

LRESULT CSearchEnginesOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgHybridNotify && wParam == NotifyDoubleClick && lParam) {
        Edit();
        UpdateButtons();
        return 0;
    }
    const LRESULT result = COptionsPage::WindowProc(message, wParam, lParam);
    // The button states are brought up to date after other messages instead of on particular
    // selection events. Destruction is left out, as the list and buttons are going away then.
    if (message != WM_DESTROY && message != WM_NCDESTROY && m_hWnd)
        UpdateButtons();
    return result;
}

BOOL CSearchEnginesOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != BN_CLICKED)
        return COptionsPage::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_SEARCHENGINES_ADD:
        Add();
        return TRUE;
    case IDC_SEARCHENGINES_EDIT:
        Edit();
        return TRUE;
    case IDC_SEARCHENGINES_REMOVE:
        Remove();
        return TRUE;
    case IDC_SEARCHENGINES_RESET:
        Reset();
        return TRUE;
    default:
        return COptionsPage::OnCommand(wParam, lParam);
    }
}

void CSearchEnginesOptionsPage::Add()
{
    CSearchEngineDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    CSearchEngineInfo* pEngine = nullptr;
    if (!dlg.GetResult(&pEngine))
        return;
    // The reference from GetResult is not released here, because AppendRow takes it over.
    AppendRow(pEngine);
    SetModified(TRUE);
}

void CSearchEnginesOptionsPage::Edit()
{
    IHybridItem* pItem = nullptr;
    CSearchEngineInfo* pEngine = nullptr;
    if (!GetCurrentRow(&pItem, &pEngine))
        return;
    // The dialog works on the row's own engine object, so the pointer in the row's id stays valid
    // and only the visible title has to be renewed after OK.
    CSearchEngineDlg dlg(pEngine);
    if (dlg.DoModal() == IDOK) {
        IHybridElement* pElement = nullptr;
        if (pItem->GetElement(&pElement)) {
            ITextElement* pText = nullptr;
            if (SUCCEEDED(pElement->QueryInterface(IID_ITextElement, reinterpret_cast<void**>(&pText))) && pText) {
                pText->SetText(pEngine->GetTitle());
                pText->Release();
            }
            pElement->Release();
        }
        // The new title may need a different amount of room, so the list is laid out again as well
        // as repainted.
        m_list.RequestLayout();
        m_list.InvalidateAll(FALSE);
        SetModified(TRUE);
    }
    pItem->Release();
}

void CSearchEnginesOptionsPage::Remove()
{
    IHybridItem* pItem = nullptr;
    CSearchEngineInfo* pEngine = nullptr;
    if (!GetCurrentRow(&pItem, &pEngine))
        return;
    m_list.RemoveItem(pItem);
    pItem->Release();
    // The search cannot fail: GetCurrentRow has just found this engine in m_engines. The entry
    // goes before the release, so the vector never holds a dead pointer.
    m_engines.erase(std::find(m_engines.begin(), m_engines.end(), pEngine));
    pEngine->Release();
    SetModified(TRUE);
}

void CSearchEnginesOptionsPage::Reset()
{
    if (AfxMessageBox("Do you really want to reset the searching engines?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ResetSearchEngines();
    // The old rows are dropped and read anew, so the page shows the list as ResetSearchEngines
    // left it.
    RemoveAllRows();
    FillFromGlobalList();
    // The global list has changed already: the search window must not go on offering the old rows.
    NotifySettingsChanged(kSearchEnginesChanged);
    SetModified(TRUE);
}

BOOL CSearchEnginesOptionsPage::Apply()
{
    // The order is read before the global list is emptied. The rows' engines are separate clones,
    // so emptying it does not affect them.
    const std::vector<CSearchEngineInfo*> rows = GetRowEngines();
    RemoveAllSearchEngines();
    for (CSearchEngineInfo* pEngine : rows) {
        CSearchEngineInfo* pCopy = nullptr;
        // Cloned again so that the page and the global list share no objects: editing a row after
        // Apply changes nothing global until the next Apply.
        if (pEngine->Clone(&pCopy)) {
            AddSearchEngine(pCopy);
            pCopy->Release();
        }
    }
    NotifySettingsChanged(kSearchEnginesChanged);
    return TRUE;
}
