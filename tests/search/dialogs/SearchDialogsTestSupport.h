// What the search dialog tests share: a stand-in web browser that the test moves from page to page, a
// downloader stand-in that records the settings-changed broadcasts, the global engine list as titles and
// formats, and the items of a HybridCtrl as a user sees and clicks them.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "core/IEngine.h"
#include "engine/IDownloader.h"
#include "search/WebBrowserView.h"
#include "support/IdleDownloader.h"

struct IHybridItem;

namespace searchdlg_test {

// The browser the format dialog shows: made by the dialog through the maker seam while a CFakeBrowserScope
// exists. The test sets what the "site" shows; what the dialog asked for is kept after the dialog is gone.
struct FakeBrowserState
{
    std::string location;
    long readyState = 1;
    std::vector<std::string> navigations;
    std::vector<WPARAM> keys;   // the key-down messages the browser was given
    bool created = false;
};

class CFakeBrowserScope
{
public:
    CFakeBrowserScope();
    ~CFakeBrowserScope();
    FakeBrowserState& State();
    // The page is there: complete, at this address.
    void Show(const std::string& url);
};

// Registered under SID_Downloader while it exists: records IDownloader::Notify.
class CNotifyRecorder : public IEngine, public CIdleDownloader
{
public:
    CNotifyRecorder();
    ~CNotifyRecorder();
    std::vector<std::pair<int, DWORD_PTR>> events;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    BOOL STDMETHODCALLTYPE Start() override { return TRUE; }
    BOOL STDMETHODCALLTYPE PostCommand(int, void*, DWORD, BOOL) override { return TRUE; }
    void STDMETHODCALLTYPE Stop() override {}
    BOOL STDMETHODCALLTYPE AddHandle(HANDLE, DWORD) override { return TRUE; }
    void STDMETHODCALLTYPE RemoveHandle(HANDLE, BOOL) override {}
    void Notify(int event, DWORD_PTR arg1, DWORD_PTR) override { events.push_back({event, arg1}); }

    int CountSearchEnginesChanged() const;
};

// The global engine list as "title|format" entries, in order.
std::vector<std::string> EngineList();
// Replaces the global list by engines made from "title|format" entries.
void SetEngineList(const std::vector<std::string>& entries);
std::vector<std::string> BuiltInEngineList();

// The item of the id in the dialog's HybridCtrl (AddRef'd), or null.
IHybridItem* FindItem(HWND hCtrl, int id);
// The texts of the framed rows of the control, top to bottom.
std::vector<std::string> RowTexts(HWND hCtrl);
// A click (and, with twice, a double click) in the middle of the item, as the mouse gives it.
void ClickItem(HWND hCtrl, IHybridItem* pItem, bool twice = false);
void ClickRow(HWND hCtrl, int index, bool twice = false);
std::string ItemText(IHybridItem* pItem);

}  // namespace searchdlg_test
