// What the download dialog tests share beyond the prompt tests' support: the check boxes of a dialog's
// HybridCtrl as a user sees and clicks them, and the step that reads and closes a message box.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "PromptTestSupport.h"

namespace dldlg_test {

using prompt_test::UserStep;

// The check boxes of the HybridCtrl with the id in the dialog, top to bottom.
int CheckBoxCount(HWND hDlg, int ctrlId);
bool IsCheckBoxChecked(HWND hDlg, int ctrlId, int index);
// A left click on the box, as the mouse gives it.
void ClickCheckBox(HWND hDlg, int ctrlId, int index);

// A step that waits until the dialog with the caption is the one in front, then acts on it.
UserStep OnDialog(const char* caption, const std::function<void(HWND)>& action);

// A step that waits for a message box over the dialog with the caption, keeps its text and presses OK.
UserStep AnswerMessage(const char* dialogCaption, std::string* text);

// The running test's name, for a scratch folder (and so a download list) of its own.
std::string CurrentTestName();

// Presses a key in a window as the keyboard does.
void PressKey(HWND hWnd, WPARAM key);

}  // namespace dldlg_test
