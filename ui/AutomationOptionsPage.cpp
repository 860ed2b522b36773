// The Automation page of the options dialog: the autosave period of the download list, overwriting of
// existing target files and a start of the program with the computer (a link in the Startup folder).
#include <windows.h>
#include <shlobj.h>

#include "classlib/SpinButtonCtrl.h"
#include "core/FileUtils.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "setup/Shortcuts.h"
#include "ui/OptionsPage.h"
#include "ui/OptionsPages.h"

// Holds the page's values between the settings and the controls: OnInitDialog loads them, the data
// exchange moves them, Apply stores them. The start with the computer is read from the link itself
// rather than from a setting.
class CAutomationOptionsPage : public COptionsPage
{
public:
    CAutomationOptionsPage() : COptionsPage(IDD_OPTAUTO) {}

    BOOL Apply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CString m_csSaveTime;
    int m_bOverwrite = 0;
    int m_bStartup = 0;
};

COptionsPage* NewAutomationOptionsPage() { return new CAutomationOptionsPage; }

BOOL CAutomationOptionsPage::OnInitDialog()
{
    SetSpinRange32(m_hWnd, IDC_OPTAUTO_SAVE_TIME_SPIN, 1, 10000);
    // The members are filled before the base class initialises the page, as nothing after that
    // call sends them to the controls.
    m_csSaveTime = NumberToText(GetAutoSaveTime());
    m_bOverwrite = GetOverwriteAlways() ? 1 : 0;
    CString link;
    m_bStartup = FindShortcut(GetModulePath(), CSIDL_STARTUP, link) ? 1 : 0;
    return COptionsPage::OnInitDialog();
}

void CAutomationOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_OPTAUTO_SAVE_TIME, m_csSaveTime);
    DDX_Check(pDX, IDC_OPTAUTO_OVERWRITE, m_bOverwrite);
    DDX_Check(pDX, IDC_OPTAUTO_STARTUP, m_bStartup);
}

BOOL CAutomationOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // An edit or a click is only reported here; the settings and the link stay unchanged until
    // Apply.
    if (IsNotificationFrom(wParam, BN_CLICKED, {IDC_OPTAUTO_OVERWRITE, IDC_OPTAUTO_STARTUP}) ||
        IsNotificationFrom(wParam, EN_CHANGE, {IDC_OPTAUTO_SAVE_TIME})) {
        OnValueChanged();
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

BOOL CAutomationOptionsPage::Apply()
{
    // When the exchange fails, the page returns before it has changed any setting or the link.
    if (!UpdateData(TRUE))
        return FALSE;
    SetAutoSaveTime(TextToNumber(m_csSaveTime));
    SetOverwriteAlways(m_bOverwrite);
    CString program = GetModulePath();
    // One of the two calls runs on each successful exchange, whatever the earlier state, so they
    // must cope with a link that already exists or is already gone.
    if (m_bStartup)
        CreateShortcut(program, CSIDL_STARTUP);
    else
        DeleteShortcut(program, CSIDL_STARTUP);
    return TRUE;
}
