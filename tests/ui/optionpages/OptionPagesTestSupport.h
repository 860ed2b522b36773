// Support for the option page tests: a top-level window that hosts pages as the options dialog does
// (pages made on first request, shown in its client area, applied in index order), a settings root of the
// test's own, and the round trip of every setting through that registry key.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "PromptTestSupport.h"
#include "classlib/Wnd.h"
#include "ui/OptionsPage.h"

namespace optpage_test {

using namespace prompt_test;

class CTestOptionsHost : public CWnd, public IOptionsPageHost
{
public:
    CTestOptionsHost();
    ~CTestOptionsHost() override;

    // The page of the index, made (hidden) when it does not exist yet.
    COptionsPage* GetPage(int index) override;
    void PageOK() override {}
    void PageCancel() override {}

    // Shows the page in the client area, hiding the one shown before; TRUE unless the shown page refused
    // to be left.
    BOOL ShowPage(int index);
    COptionsPage* Existing(int index) const { return m_pages[index]; }
    // Applies every existing modified page in index order, as OK does; FALSE at the first refusal.
    BOOL ApplyAll();

private:
    COptionsPage* m_pages[14] = {};
    int m_current = -1;
};

template <class T>
T* PageOf(CTestOptionsHost& host, int index)
{
    return dynamic_cast<T*>(host.GetPage(index));
}

// Gives each test an empty settings root of its own, fresh settings and no downloader.
class CSettingsRoot
{
public:
    CSettingsRoot();
    ~CSettingsRoot();
};

// Saves the settings to the registry, forgets them, and loads them back from there.
void ReloadSettings();

// Presses the button (through the button itself, as a click does) and runs what it opens with the steps.
int ClickAnswered(HWND hPage, int id, std::vector<UserStep> steps, DWORD timeoutMs = 30000);
// A step that answers the message box whose text starts with the text by its button; the text seen is
// stored in *pSeen when given.
UserStep AnswerMessage(const std::string& textStart, int button, std::string* pSeen = nullptr);
// The static text of a message box.
std::string MessageText(HWND hBox);
bool IsChecked(HWND hDlg, int id);
bool IsEnabled(HWND hDlg, int id);
// A sent BM_CLICK: the button acts now (no dialog may open from it).
void ClickNow(HWND hDlg, int id);

}  // namespace optpage_test
