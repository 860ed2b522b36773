// What the search dialog tests share: a stand-in web browser that the test moves from page to page, a
// downloader stand-in that records the settings-changed broadcasts, the global engine list as titles and
// formats, and the items of a HybridCtrl as a user sees and clicks them.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "search/WebBrowserView.h"
#include "support/RecordingDownloader.h"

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

// Registered under SID_Downloader while it exists: records what is sent to the downloader.
class CNotifyRecorder : public CRecordingDownloader
{
public:
    CNotifyRecorder();
    ~CNotifyRecorder();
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
