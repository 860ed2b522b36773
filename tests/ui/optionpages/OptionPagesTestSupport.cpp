/*
 * Gives the option page tests a dialog to work in, settings of their own and the means to answer
 * what a click brings up. CSettingsRoot keeps the settings under a test key while it lives, and
 * COptionsSession shows pages and destroys the dialog at the end. Steps made by AnswerMessage are
 * run by RunAnswered while the click is still waiting.
 */
#include "OptionPagesTestSupport.h"

#include <commctrl.h>
#include <shlwapi.h>

#include "core/RegistryRoot.h"
#include "core/Settings.h"
#include "ui/OptionsDlg.h"

namespace optpage_test {

namespace {
const char kTestRoot[] = "Software\\Orvane\\TarnwickOptionPagesTest";
}  // namespace

COptionsSession::~COptionsSession()
{
    if (COptionsDlg* dlg = Dialog())
        ::DestroyWindow(dlg->m_hWnd);
}

BOOL COptionsSession::ShowPage(int index)
{
    ShowOptionsDialog(index);
    COptionsDlg* dlg = Dialog();
    // The dialog may refuse to leave its current page, so the index is compared.
    if (!dlg || dlg->GetCurrentIndex() != index)
        return FALSE;
    COptionsPage* page = dlg->GetExistingPage(index);
    return page && PumpUntil([&] { return page->IsInitialised() != FALSE; });
}

CSettingsRoot::CSettingsRoot()
{
    ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
    SetRegistryRoot(kTestRoot);
    ResetSettings();
}

CSettingsRoot::~CSettingsRoot()
{
    ResetSettings();
    SetRegistryRoot(nullptr);
    ::SHDeleteKeyA(HKEY_CURRENT_USER, kTestRoot);
}

void ReloadSettings()
{
    // Without the reset, values still in memory would hide a failed save.
    SaveSettings();
    ResetSettings();
    LoadSettings();
}

int ClickAnswered(HWND hPage, int id, std::vector<UserStep> steps, DWORD timeoutMs)
{
    return RunAnswered([&] { ::SendMessageA(::GetDlgItem(hPage, id), BM_CLICK, 0, 0); }, std::move(steps),
                       timeoutMs);
}

std::string MessageText(HWND hBox)
{
    // The text of a message box is its static control 0xFFFF.
    return ItemText(hBox, 0xFFFF);
}

UserStep AnswerMessage(const std::string& textStart, int button, std::string* pSeen)
{
    return [textStart, button, pSeen](HWND top) {
        if (!top)
            return false;
        const std::string text = MessageText(top);
        // Searching from position 0 makes this a test of the beginning only.
        if (text.rfind(textStart, 0) != 0)
            return false;
        if (pSeen)
            *pSeen = text;
        ::PostMessageA(top, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return true;
    };
}

int NextRow(HWND hList, UINT nState)
{
    // -1 starts the search before the first row; the result is -1 if none matches.
    return static_cast<int>(::SendMessageA(hList, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), nState));
}

void SelectRow(HWND hList, int row)
{
    LVITEMA item = {};
    item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hList, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace optpage_test
