/*
 * Drives a modal wizard whose pages are created on their first visit and afterwards only shown or
 * hidden, so going back finds the same page object again. Button commands enter through
 * OnCommandId, become OnNext or OnBack, and end in ShowPage, which is the one place that changes
 * the current index. The last page's Next writes the uninstall entry, lets the pages finish and
 * closes through OnOK. COM is started for the dialog's thread in OnInitDialog and balanced once,
 * by either Cancel or OnOK.
 */
#include "setup/SetupWizard.h"

#include <objbase.h>

#include "core/FileUtils.h"
#include "core/FileVersionInfo.h"
#include "core/FolderUtils.h"
#include "resources/resource.h"
#include "setup/CopyFilesPage.h"
#include "setup/InstallFolderPage.h"
#include "setup/RichTextPages.h"
#include "setup/SetupOptionsPage.h"
#include "setup/SetupPaths.h"

const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             "Tarnwick{7791C57B-34DA-4a7d-BCA4-AF436EA7DBD2}";

// The current index starts at -1 because ShowPage returns early for the page already current;
// starting at 0 would keep the welcome page from ever being created.
CSetupWizard::CSetupWizard()
    : CDialog(IDD_SETUP_WIZARD), m_nCurrent(-1), m_nRequiredSize(0), m_bComStarted(false), m_bEnded(false)
{
}

// Defined here rather than in the header, which only forward-declares CSetupPage: destroying the
// unique_ptr elements needs the complete type.
CSetupWizard::~CSetupWizard() = default;

BOOL CSetupWizard::OnInitDialog()
{
    CDialog::OnInitDialog();
    // S_FALSE (COM already started on this thread) also counts as success and also needs its
    // CoUninitialize; a failed call must not be balanced.
    m_bComStarted = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    m_nRequiredSize = GetFolderSize(GetProgramFolder());
    CString caption = GetWindowText();
    caption += " ";
    caption += kSetupProductName;
    CString version = CFileVersionInfo().GetProductVersion();
    if (!version.IsEmpty()) {
        caption += " ";
        caption += version;
    }
    SetWindowText(caption);
    // The slots must exist before ShowPage, which indexes the vector directly; each stays null
    // until its page is first shown.
    m_pages.resize(kPageCount);
    ShowPage(PageWelcome);
    return TRUE;
}

CSetupPage* CSetupWizard::MakePage(int nIndex)
{
    switch (nIndex) {
    case PageWelcome: return new CWelcomePage(this);
    case PageAgreement: return new CAgreementPage(this);
    case PageFolder: return new CInstallFolderPage(this);
    case PageOptions: return new CSetupOptionsPage(this);
    case PageCopy: return new CCopyFilesPage(this);
    case PageFinish: return new CFinishPage(this);
    }
    return nullptr;
}

// Any failure returns before the current index or the visible page changes, so the wizard stays
// where it was.
bool CSetupWizard::ShowPage(int nIndex)
{
    if (nIndex == m_nCurrent)
        return true;
    if (nIndex < 0 || nIndex >= kPageCount)
        return false;
    if (!m_pages[nIndex]) {
        std::unique_ptr<CSetupPage> page(MakePage(nIndex));
        // The page enters its slot only once its window exists; after a failed Create it is
        // destroyed and a later visit tries again.
        if (!page || !page->Create(0, this))
            return false;
        m_pages[nIndex] = std::move(page);
    }
    RECT area;
    ::GetWindowRect(GetDlgItem(IDC_SETUP_PAGE_AREA), &area);
    // A child window is placed in its parent's client coordinates, while GetWindowRect answers in
    // screen coordinates.
    ScreenToClient(&area);
    CSetupPage* pPage = m_pages[nIndex].get();
    pPage->MoveWindow(area);
    pPage->ShowWindow(SW_SHOW);
    for (int i = 0; i < kPageCount; ++i)
        if (i != nIndex && m_pages[i])
            m_pages[i]->ShowWindow(SW_HIDE);
    m_nCurrent = nIndex;
    // The buttons are reset before OnShow, so a page that hides one there has the last word. Title
    // and button text are read after it.
    ShowCancel(true);
    ShowBack(nIndex > 0);
    pPage->OnShow();
    m_csTitle = pPage->GetTitle();
    const char* next = pPage->GetNextText();
    SetDlgItemText(IDC_SETUP_NEXT, next ? next : nIndex == PageOptions ? "Install" : "Next >");
    SetDlgItemText(IDC_SETUP_TITLE, m_csTitle);
    return true;
}

void CSetupWizard::OnNext()
{
    if (m_nCurrent == PageFinish) {
        WriteUninstallEntry();
        for (auto& page : m_pages)
            if (page)
                page->OnFinish();
        OnOK();
        return;
    }
    // The page can refuse to be left by returning false, for example while its input is not
    // acceptable.
    if (m_nCurrent >= 0 && m_pages[m_nCurrent]->OnNext())
        ShowPage(m_nCurrent + 1);
}

void CSetupWizard::OnBack()
{
    if (m_nCurrent > 0)
        ShowPage(m_nCurrent - 1);
}

void CSetupWizard::Cancel()
{
    if (::MessageBoxA(m_hWnd, "Are you sure you want to cancel the installation?", kSetupProductName,
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_bComStarted) {
        ::CoUninitialize();
        m_bComStarted = false;
    }
    m_bEnded = true;
    EndDialog(IDCANCEL);
}

void CSetupWizard::OnCancel()
{
    // The current page decides what Escape means; before any page is shown the index is -1,
    // GetPage gives null and the wizard cancels directly.
    if (CSetupPage* pPage = GetPage(m_nCurrent))
        pPage->OnEscape();
    else
        Cancel();
}

void CSetupWizard::OnOK()
{
    if (m_bComStarted) {
        ::CoUninitialize();
        m_bComStarted = false;
    }
    m_bEnded = true;
    EndDialog(IDOK);
}

BOOL CSetupWizard::OnCommandId(UINT nID)
{
    switch (nID) {
    case IDC_SETUP_NEXT: OnNext(); return TRUE;
    case IDC_SETUP_BACK: OnBack(); return TRUE;
    }
    return CDialog::OnCommandId(nID);
}

void CSetupWizard::ShowCancel(bool bShow)
{
    ::ShowWindow(GetDlgItem(IDCANCEL), bShow ? SW_SHOW : SW_HIDE);
}

void CSetupWizard::ShowBack(bool bShow)
{
    ::ShowWindow(GetDlgItem(IDC_SETUP_BACK), bShow ? SW_SHOW : SW_HIDE);
}

int CSetupWizard::IndexOfPage(const CSetupPage* pPage) const
{
    for (int i = 0; i < static_cast<int>(m_pages.size()); ++i)
        if (m_pages[i].get() == pPage)
            return i;
    return -1;
}

CSetupPage* CSetupWizard::GetPage(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_pages.size()) ? m_pages[nIndex].get() : nullptr;
}

CString CSetupWizard::GetInstalledProgramPath() const
{
    return JoinPath(m_csInstallFolder, GetPathFileName(GetModulePath()));
}

void CSetupWizard::WriteUninstallEntry()
{
    HKEY hKey = nullptr;
    // An existing key is opened, so installing again overwrites its values. Without write access
    // to the machine hive nothing is recorded and no error is shown.
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, nullptr, 0, KEY_WRITE, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        return;
    CString command = MakeUninstallString(GetInstalledProgramPath());
    ::RegSetValueExA(hKey, "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(kSetupProductName),
                     static_cast<DWORD>(strlen(kSetupProductName) + 1));
    ::RegSetValueExA(hKey, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<const char*>(command)),
                     command.GetLength() + 1);
    ::RegCloseKey(hKey);
}
