// Support for the option page tests: the options dialog opened in the test's process, a settings root of
// the test's own, and the round trip of every setting through that registry key.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

#include "OptionsTestSupport.h"
#include "PromptTestSupport.h"
#include "ui/OptionsDlg.h"
#include "ui/OptionsPage.h"

namespace optpage_test {

using namespace prompt_test;

// The real options dialog, opened by ShowOptionsDialog as the program's commands open it, and destroyed
// (without applying) with this object.
class COptionsSession
{
public:
    ~COptionsSession();

    COptionsDlg* Dialog() const { return COptionsDlg::GetInstance(); }
    operator HWND() const { return Dialog() ? Dialog()->m_hWnd : nullptr; }
    // Shows the page (opening the dialog at it when needed) and waits for its start-up; TRUE when it is the
    // page shown now (FALSE when the shown page refused to be left).
    BOOL ShowPage(int index);
    // The page when it has been made, else null.
    COptionsPage* Existing(int index) const { return Dialog() ? Dialog()->GetExistingPage(index) : nullptr; }
    BOOL ApplyAll() { return Dialog() && Dialog()->ApplyAll(); }
};

template <class T>
T* PageOf(COptionsSession& session, int index)
{
    return dynamic_cast<T*>(session.Existing(index));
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
using options_test::ChooseComboItem;
using options_test::IsChecked;
using options_test::IsEnabled;
// Report list rows: the first row with the LVNI_ state, -1 when none; a row made selected and focused.
int NextRow(HWND hList, UINT nState);
void SelectRow(HWND hList, int row);
// A click handled before the call returns (no dialog may open from it).
inline void ClickNow(HWND hDlg, int id) { options_test::Click(hDlg, id); }

}  // namespace optpage_test
