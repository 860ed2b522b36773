// A user answering the modal windows of the test's own thread, step by step, while the code under test
// runs its modal loop; and small helpers for reading and driving dialogs of this thread. A test that uses
// them compiles AnsweredDialogs.cpp with its own TW_UI_SHOT_DIR.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace tw_test {

// Handles the thread's messages as the program's loop does until the condition holds; false after the bound.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 20000);

// Runs open() with a user answering: every 50 ms the first step that has not yet succeeded is tried with
// the top-level window of this thread that is visible and enabled (null when none); a step returns true when
// it is done. Steps that are left when open() returns, or after the bound, are reported by the result.
typedef std::function<bool(HWND)> UserStep;
int RunAnswered(const std::function<void()>& open, std::vector<UserStep> steps, DWORD timeoutMs = 30000);

// The active dialog of this thread whose caption starts with the text, or null.
HWND FindDialog(const char* captionStart);
std::string Caption(HWND hWnd);
std::string ItemText(HWND hDlg, int id);
void Click(HWND hDlg, int id);
void SetItemText(HWND hDlg, int id, const char* text);
void SaveShot(HWND hWnd, const std::string& name);
// A step that saves a screenshot of the dialog with the caption once it has been on screen for half a
// second (the display catches up with the painting); it decides nothing.
UserStep ShotStep(const char* captionStart, const std::string& name);

}  // namespace tw_test
