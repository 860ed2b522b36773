// Support for the options tests: a settings root of the test's own loaded from the registry, a message
// pump that gives modeless dialogs their keys as the program's loop does, a user answering message boxes,
// and reading what the options dialog and its pages show.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "core/registry/TestRegistryRoot.h"
#include "ui/OptionsDlg.h"

namespace options_test {

// Pumps this thread's messages (keys go through the windows' PreTranslateMessage first) until the
// condition holds; false after the bound.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 15000);
// Pumps what is queued now, and what that brings, for a short while.
void PumpPending();

// A message box of this thread as the user sees it.
struct Box
{
    std::string text;
    std::string caption;
};

// Runs action() while a user answers every message box of this thread that appears with OK (or the
// button given), noting each. Boxes are found by a timer, also inside their modal loops.
std::vector<Box> RunAnsweringBoxes(const std::function<void()>& action, int button = IDOK);

// The open options dialog's window, or null.
HWND OptionsWindow();
// The page window shown now (the options dialog's visible child dialog), or null.
HWND ShownPage();
std::string Text(HWND hWnd);
std::string ItemText(HWND hDlg, int id);
// Sets a control's text as typing does (the control tells its parent of the change).
void Type(HWND hDlg, int id, const char* text);
// A click of a button of the dialog, handled before the call returns.
void Click(HWND hDlg, int id);
bool IsChecked(HWND hDlg, int id);
bool IsEnabled(HWND hDlg, int id);
bool IsShown(HWND hDlg, int id);
std::string ComboText(HWND hDlg, int id);
std::vector<std::string> ComboItems(HWND hDlg, int id);
// Chooses a combo box entry as a user does (the selection-change notification reaches the parent).
void ChooseComboItem(HWND hDlg, int id, int index);
// Clicks a tab of a tab control with the mouse.
void ClickTab(HWND hTab, int index);
// Selects and focuses an item of the options dialog's page list, as the arrow keys do.
void ChoosePageListItem(int index);

// A screenshot of the window for people to look at (never decides a test).
void Shot(HWND hWnd, const std::string& name);

// One test's settings root and a fresh store; Windows Sockets started; the options dialog closed at the end.
class COptionsFixture
{
public:
    COptionsFixture();
    ~COptionsFixture();
    // Loads the store from the registry root (after the test has planted values there).
    void Load();
    const CTestRegistryRoot& Root() const { return m_root; }
    // Registry values of the test's root (sub: a subkey or null).
    void PutDWord(const char* sub, const char* name, DWORD value);
    void PutString(const char* sub, const char* name, const char* value);
    bool GetDWord(const char* sub, const char* name, DWORD* value) const;
    bool GetString(const char* sub, const char* name, std::string* value) const;
    // Opens the dialog at the page and waits until the page has finished its start-up.
    HWND Open(int index);

private:
    CTestRegistryRoot m_root;
};

}  // namespace options_test
