/*
 * Stands in for the surroundings of the search dialogs and operates their list control, so that
 * tests need neither a real browser nor a downloader. A scope object installs a maker for fake
 * browser views, which all read and write one shared state, and a recorder takes the downloader's
 * place in the service registry. The list helpers walk the control's item tree, pick rows or items
 * from it and send them mouse messages. Collected items carry references, which the helper or its
 * caller must release. The engine list is converted to and from "title|format" strings for easy
 * comparison.
 */
#include "SearchDialogsTestSupport.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/DownloadEvents.h"
#include "search/SearchEngineInfo.h"
#include "uikit/HybridCtrl.h"
#include "uikit/HybridDefs.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/IItemArrangement.h"
#include "uikit/UnknownArray.h"

namespace searchdlg_test {

namespace {

// Shared by all fake views and kept outside them, so a test can still read what was recorded after
// a dialog has destroyed its view.
FakeBrowserState g_state;

class CFakeBrowser : public IWebBrowserView
{
public:
    ~CFakeBrowser() override
    {
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
    }
    BOOL CreateView(HWND hParent, const RECT& rc, UINT nID) override
    {
        // A plain white box where the site would be, so that screenshots show the browser's place.
        m_hWnd = ::CreateWindowExA(WS_EX_CLIENTEDGE, "Static", "", WS_CHILD | WS_VISIBLE | SS_WHITERECT, rc.left,
                                   rc.top, rc.right - rc.left, rc.bottom - rc.top, hParent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), nullptr, nullptr);
        g_state.created = m_hWnd != nullptr;
        return g_state.created;
    }
    void NavigateTo(const char* lpszURL) override { g_state.navigations.push_back(lpszURL ? lpszURL : ""); }
    CString GetLocationURL() override { return g_state.location.c_str(); }
    long GetReadyState() override { return g_state.readyState; }
    // Claims every message sent to its own window but records only key presses. Messages for other
    // windows return FALSE and stay with the caller.
    BOOL TranslateKey(MSG* pMsg) override
    {
        if (!m_hWnd || pMsg->hwnd != m_hWnd)
            return FALSE;
        if (pMsg->message == WM_KEYDOWN)
            g_state.keys.push_back(pMsg->wParam);
        return TRUE;
    }

private:
    HWND m_hWnd = nullptr;
};

IWebBrowserView* MakeFake() { return new CFakeBrowser; }

// Walks depth first and puts a parent before its children, which gives the rows their order. Each
// item gets a reference of its own, so it outlives the temporary child array.
void Collect(IHybridItem* pItem, std::vector<IHybridItem*>& out)
{
    pItem->AddRef();
    out.push_back(pItem);
    IItemArrangement* pArrangement = nullptr;
    // An item without an arrangement is a leaf; it has already been added.
    if (!pItem->GetArrangement(&pArrangement) || !pArrangement)
        return;
    CUnknownArray children;
    pArrangement->GetChildren(children);
    for (int i = 0; i < children.GetSize(); ++i)
        Collect(children.Get<IHybridItem>(i), out);
    pArrangement->Release();
}

std::vector<IHybridItem*> AllItems(HWND hCtrl)
{
    std::vector<IHybridItem*> items;
    // The cast needs the handle of a live CHybridCtrl. MFC looks handles up per thread, so call
    // this from the thread that owns the control.
    CHybridCtrl* pCtrl = static_cast<CHybridCtrl*>(CWnd::FromHandle(hCtrl));
    IHybridItem* pRoot = nullptr;
    if (pCtrl && pCtrl->GetRootItem(&pRoot) && pRoot) {
        Collect(pRoot, items);
        pRoot->Release();
    }
    return items;
}

void ReleaseAll(std::vector<IHybridItem*>& items)
{
    for (IHybridItem* p : items)
        p->Release();
    items.clear();
}

// Rows are the items with the framed style. Each gets a second reference before the full list is
// released, so the caller must pass the result to ReleaseAll.
std::vector<IHybridItem*> Rows(HWND hCtrl)
{
    std::vector<IHybridItem*> rows;
    std::vector<IHybridItem*> all = AllItems(hCtrl);
    for (IHybridItem* p : all) {
        if (p->GetStyle() & StyleFramed) {
            p->AddRef();
            rows.push_back(p);
        }
    }
    ReleaseAll(all);
    return rows;
}

}  // namespace

// The state is cleared before the maker is installed, so nothing from an earlier test remains. The
// scope must exist before the dialog creates its browser view.
CFakeBrowserScope::CFakeBrowserScope()
{
    g_state = FakeBrowserState();
    SetWebBrowserViewMaker(&MakeFake);
}

CFakeBrowserScope::~CFakeBrowserScope() { SetWebBrowserViewMaker(nullptr); }

FakeBrowserState& CFakeBrowserScope::State() { return g_state; }

// Only sets what the view reports when asked, as if the page had finished loading; no navigation
// is recorded.
void CFakeBrowserScope::Show(const std::string& url)
{
    g_state.location = url;
    g_state.readyState = WebBrowserReadyStateComplete;
}

CNotifyRecorder::CNotifyRecorder()
{
    IServiceRegistry* registry = nullptr;
    if (GetServiceRegistry(&registry) && registry)
        registry->RegisterService(SID_Downloader, static_cast<IEngine*>(this));
}

// Removes the entry so that no later lookup finds the destroyed recorder.
CNotifyRecorder::~CNotifyRecorder()
{
    IServiceRegistry* registry = nullptr;
    if (GetServiceRegistry(&registry) && registry)
        registry->UnregisterService(SID_Downloader);
}

int CNotifyRecorder::CountSearchEnginesChanged() const
{
    int n = 0;
    for (const auto& e : events)
        n += e.first == EventSettingsChanged && e.second == 4;
    return n;
}

std::vector<std::string> EngineList()
{
    std::vector<std::string> list;
    for (int i = 0; i < GetSearchEngineCount(); ++i) {
        CSearchEngineInfo* pEngine = nullptr;
        if (!GetSearchEngine(i, &pEngine))
            continue;
        list.push_back(std::string(pEngine->GetTitle()) + "|" + pEngine->GetFormat());
        pEngine->Release();
    }
    return list;
}

void SetEngineList(const std::vector<std::string>& entries)
{
    RemoveAllSearchEngines();
    for (const std::string& e : entries) {
        const size_t bar = e.find('|');
        CSearchEngineInfo* pEngine = new CSearchEngineInfo(e.substr(0, bar).c_str(), e.substr(bar + 1).c_str());
        AddSearchEngine(pEngine);
        pEngine->Release();
    }
}

std::vector<std::string> BuiltInEngineList()
{
    std::vector<std::string> list;
    for (int i = 0; i < kBuiltInSearchEngineCount; ++i)
        list.push_back(std::string(GetBuiltInSearchEngineTitle(i)) + "|" + GetBuiltInSearchEngineFormat(i).GetString());
    return list;
}

// Returns the first match in tree order with a reference the caller must release, or null.
IHybridItem* FindItem(HWND hCtrl, int id)
{
    IHybridItem* found = nullptr;
    std::vector<IHybridItem*> all = AllItems(hCtrl);
    for (IHybridItem* p : all) {
        if (!found && p->GetId() == id && p->GetType() == 'T') {
            p->AddRef();
            found = p;
        }
    }
    ReleaseAll(all);
    return found;
}

std::vector<std::string> RowTexts(HWND hCtrl)
{
    std::vector<std::string> texts;
    std::vector<IHybridItem*> rows = Rows(hCtrl);
    for (IHybridItem* p : rows)
        texts.push_back(ItemText(p));
    ReleaseAll(rows);
    return texts;
}

// Returns an empty string for a null item, one without an element, or an element that holds no
// text.
std::string ItemText(IHybridItem* pItem)
{
    std::string text;
    IHybridElement* pElement = nullptr;
    if (pItem && pItem->GetElement(&pElement) && pElement) {
        ITextElement* pText = nullptr;
        if (SUCCEEDED(pElement->QueryInterface(IID_ITextElement, reinterpret_cast<void**>(&pText))) && pText) {
            text = pText->GetText();
            pText->Release();
        }
        pElement->Release();
    }
    return text;
}

void ClickItem(HWND hCtrl, IHybridItem* pItem, bool twice)
{
    if (!pItem)
        return;
    RECT rc;
    pItem->GetRect(&rc);
    // Aims 8 pixels inside the left edge at half height: left 10, top 20 and bottom 40 give the
    // point (18, 30).
    const LPARAM at = MAKELPARAM(rc.left + 8, (rc.top + rc.bottom) / 2);
    ::SendMessageA(hCtrl, WM_MOUSEMOVE, 0, at);
    ::SendMessageA(hCtrl, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(hCtrl, WM_LBUTTONUP, 0, at);
    // Windows replaces the second press of a double click with WM_LBUTTONDBLCLK, so the full order
    // is down, up, double click, up.
    if (twice) {
        ::SendMessageA(hCtrl, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::SendMessageA(hCtrl, WM_LBUTTONUP, 0, at);
    }
}

void ClickRow(HWND hCtrl, int index, bool twice)
{
    // The references are held during the click, so the item stays valid even if a handler rebuilds
    // the list. An index out of range clicks nothing.
    std::vector<IHybridItem*> rows = Rows(hCtrl);
    if (index >= 0 && index < static_cast<int>(rows.size()))
        ClickItem(hCtrl, rows[static_cast<size_t>(index)], twice);
    ReleaseAll(rows);
}

}  // namespace searchdlg_test
