// The Traffic modes page of the options dialog: the limits of the Fast, Medium and Slow modes, one tab each,
// edited in private copies that reach the settings in Apply. The Stopped tab only explains itself.
#include <windows.h>

#include "classlib/SpinButtonCtrl.h"
#include "classlib/TabCtrl.h"
#include "core/TrafficMode.h"
#include "core/WindowUtils.h"
#include "resources/resource.h"
#include "ui/OptionsPage.h"
#include "ui/OptionsPages.h"

namespace {

// Indexed by tab, and a tab's index is also its traffic mode: OnInitDialog selects the tab with
// the value of GetTrafficMode. The order must stay that of the modes, and kTabCount must match the
// number of titles.
const UINT kTabTitles[] = {IDS_MODE_FAST, IDS_MODE_MEDIUM, IDS_MODE_SLOW, IDS_MODE_STOPPED};
const int kTabCount = 4;
const DWORD kMaxSimultaneousDownloads = 20;

// False for the Stopped tab, which has no limits, and for -1, when no tab has been shown yet. It
// guards the indexing of m_modes.
bool HasRecord(int tab) { return tab >= 0 && tab < kTrafficModeRecordCount; }

// The page lies wholly on the tab control: its controls are drawn on the tab's body, where the visual
// style gives one (the call is looked up at run time; without it the page keeps its own background).
void UseTabBodyBackground(HWND hPage)
{
    typedef HRESULT(WINAPI * PFN_EnableThemeDialogTexture)(HWND, DWORD);
    const DWORD kEnableTab = 0x00000006;   // ETDT_ENABLE | ETDT_USETABTEXTURE
    HMODULE hTheme = ::LoadLibraryA("uxtheme.dll");
    if (!hTheme)
        return;
    auto pfn = reinterpret_cast<PFN_EnableThemeDialogTexture>(
        reinterpret_cast<void*>(::GetProcAddress(hTheme, "EnableThemeDialogTexture")));
    if (pfn)
        pfn(hPage, kEnableTab);
}

}  // namespace

class CTrafficModesOptionsPage : public COptionsPage
{
public:
    CTrafficModesOptionsPage() : COptionsPage(IDD_OPTTRAFFIC) {}

    BOOL Apply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // Keeps the shown tab's fields in its copy, then shows the tab now selected.
    void OnTabChange();
    void StoreShownFields();

    CTabCtrl m_tabs;
    // The edited copies, one per mode with limits; the settings stay untouched until Apply, so
    // leaving the page without it drops the changes.
    CTrafficMode m_modes[kTrafficModeRecordCount];
    // The tab whose values the four strings hold. It lags behind the tab control's selection
    // during OnTabChange, and -1 keeps the first call from storing empty fields.
    int m_nShown = -1;
    CString m_csMaxDownloads;
    CString m_csMinSectionSize;
    CString m_csMaxSections;
    CString m_csQuota;
};

COptionsPage* NewTrafficModesOptionsPage() { return new CTrafficModesOptionsPage; }

BOOL CTrafficModesOptionsPage::OnInitDialog()
{
    SetSpinRange32(m_hWnd, IDC_OPTTRAFFIC_MAX_DOWNLOADS_SPIN, 1, 100);
    SetSpinRange32(m_hWnd, IDC_OPTTRAFFIC_MIN_SECTION_SPIN, 1, 10485760);
    SetSpinRange32(m_hWnd, IDC_OPTTRAFFIC_MAX_SECTIONS_SPIN, 1, 100);
    SetSpinRange32(m_hWnd, IDC_OPTTRAFFIC_QUOTA_SPIN, 1, 10485760);
    m_tabs.SubclassDlgItem(IDC_OPTTRAFFIC_TABS, this);
    UseTabBodyBackground(m_hWnd);
    for (int i = 0; i < kTabCount; ++i) {
        CString title;
        title.LoadString(kTabTitles[i]);
        m_tabs.InsertItem(i, title);
    }
    // The copies must be loaded before OnTabChange below, which fills the fields from them.
    for (int i = 0; i < kTrafficModeRecordCount; ++i)
        m_modes[i] = GetTrafficModeInfo(i);
    BOOL result = COptionsPage::OnInitDialog();
    int mode = GetTrafficMode();
    // An out-of-range mode falls back to the first tab. Selecting a tab by code sends no
    // TCN_SELCHANGE, so OnTabChange is called by hand.
    m_tabs.SetCurSel(mode >= 0 && mode < kTabCount ? mode : 0);
    OnTabChange();
    ForceRelayout(m_hWnd);
    return result;
}

// The fields travel as text; StoreShownFields turns them into numbers and OnTabChange turns the
// numbers back.
void CTrafficModesOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_OPTTRAFFIC_MAX_DOWNLOADS, m_csMaxDownloads);
    DDX_Text(pDX, IDC_OPTTRAFFIC_MIN_SECTION, m_csMinSectionSize);
    DDX_Text(pDX, IDC_OPTTRAFFIC_MAX_SECTIONS, m_csMaxSections);
    DDX_Text(pDX, IDC_OPTTRAFFIC_QUOTA, m_csQuota);
}

// Works on the strings, not the controls, so UpdateData(TRUE) has to come first. The arguments
// follow the order downloads, section size, sections, quota.
void CTrafficModesOptionsPage::StoreShownFields()
{
    if (HasRecord(m_nShown))
        m_modes[m_nShown].Set(TextToNumber(m_csMaxDownloads), TextToNumber(m_csMinSectionSize),
                              TextToNumber(m_csMaxSections), TextToNumber(m_csQuota));
}

void CTrafficModesOptionsPage::OnTabChange()
{
    // The old tab is saved while m_nShown still names it. Going from Fast (0) to Slow (2), the
    // fields are stored in m_modes[0], m_nShown becomes 2 and the fields are filled from
    // m_modes[2]. On Stopped (3) the strings keep the previous tab's values, but leaving it stores
    // nothing because HasRecord(3) is false.
    UpdateData(TRUE);
    StoreShownFields();
    m_nShown = m_tabs.GetCurSel();
    bool bFields = HasRecord(m_nShown);
    HWND hStopped = GetDlgItem(IDC_OPTTRAFFIC_STOPPED_TEXT);
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // The tab control stays visible, the Stopped text appears only on a tab without limits,
        // and the other children only on a tab with them.
        bool bShow = hChild == m_tabs.m_hWnd || (hChild == hStopped ? !bFields : bFields);
        ::ShowWindow(hChild, bShow ? SW_SHOW : SW_HIDE);
    }
    if (bFields) {
        const CTrafficMode& mode = m_modes[m_nShown];
        m_csMaxDownloads = NumberToText(mode.m_dwMaxDownloads);
        m_csMinSectionSize = NumberToText(mode.m_dwMinSectSize);
        m_csMaxSections = NumberToText(mode.m_dwMaxSectPerDownload);
        m_csQuota = NumberToText(mode.m_dwTransferQuota);
        FillControls();
    }
}

BOOL CTrafficModesOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Spin buttons that change an edit's text arrive here too, as the same EN_CHANGE from the
    // edit.
    if (IsNotificationFrom(wParam, EN_CHANGE, {IDC_OPTTRAFFIC_MAX_DOWNLOADS, IDC_OPTTRAFFIC_MIN_SECTION,
                                               IDC_OPTTRAFFIC_MAX_SECTIONS, IDC_OPTTRAFFIC_QUOTA})) {
        OnValueChanged();
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

BOOL CTrafficModesOptionsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // TCN_SELCHANGE comes after the selection has moved, so GetCurSel in OnTabChange already gives
    // the new tab.
    if (pHdr->idFrom == IDC_OPTTRAFFIC_TABS && pHdr->code == TCN_SELCHANGE) {
        OnTabChange();
        *pResult = 0;
        return TRUE;
    }
    return COptionsPage::OnNotify(wParam, lParam, pResult);
}

void CTrafficModesOptionsPage::OnSize(UINT nType, int cx, int cy)
{
    COptionsPage::OnSize(nType, cx, cy);
    // WM_SIZE can come before OnInitDialog has attached the tab control.
    if (m_tabs.m_hWnd)
        m_tabs.MoveWindow(0, 0, cx, cy);
}

BOOL CTrafficModesOptionsPage::Apply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    // With 21 in the shown field the page refuses, with 20 it goes on. The test comes before
    // StoreShownFields, so a refusal leaves both the copies and the settings as they were.
    if (HasRecord(m_nShown) && TextToNumber(m_csMaxDownloads) > kMaxSimultaneousDownloads) {
        CString format, text;
        format.LoadString(IDS_OPTTRAFFIC_TOO_MANY);
        text.Format(format, static_cast<int>(kMaxSimultaneousDownloads));
        MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    StoreShownFields();
    // Writes back the copies of all modes, not just the shown one, since edits made on other tabs
    // were kept there by OnTabChange.
    for (int i = 0; i < kTrafficModeRecordCount; ++i)
        SetTrafficModeInfo(i, m_modes[i]);
    return TRUE;
}
