/*
 * Lets the user choose the installation folder by typing, browsing or clicking a drive, and checks
 * it before the wizard goes on. OnInitDialog finds a default folder and fills the drive list.
 * Later edits arrive as EN_CHANGE in OnCommand, and drive clicks as MsgSelChanged in WindowProc;
 * both update m_csFolder and the space texts. OnNext reads the controls again, tests the space,
 * creates the folder if needed and gives it to the wizard.
 */
#include "setup/InstallFolderPage.h"

#include "core/DriveUtils.h"
#include "core/FolderUtils.h"
#include "core/FormatUtils.h"
#include "resources/resource.h"
#include "setup/InstallFolderRules.h"
#include "setup/SetupWizard.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridDefs.h"
#include "uikit/IHybridItem.h"

CInstallFolderPage::CInstallFolderPage(CSetupWizard* pWizard)
    : CSetupPage(IDD_SETUP_FOLDER, pWizard), m_folderEdit(CBrowseEdit::KIND_FOLDER, "Browse installation folder"),
      m_bLocalOnly(1), m_nFreeSpace(0)
{
}

CString CInstallFolderPage::GetTitle()
{
    CString format, text;
    format.LoadString(IDS_SETUP_FOLDER_TITLE);
    text.Format(format, kSetupProductName);
    return text;
}

BOOL CInstallFolderPage::OnInitDialog()
{
    CSetupPage::OnInitDialog();
    m_folderEdit.SubclassDlgItem(IDC_SETUP_FOLDER_EDIT, this);
    bool existing = false;
    // Comes before the list is filled, because FillDriveList selects the drive of m_csFolder.
    m_csFolder = DefaultInstallFolder(&existing);
    if (existing)
        ::ShowWindow(GetDlgItem(IDC_SETUP_EXISTING_NOTICE), SW_SHOW);
    RECT area;
    ::GetWindowRect(GetDlgItem(IDC_SETUP_DRIVE_AREA), &area);
    // The placeholder's rectangle is in screen coordinates, but the list is placed as a child of
    // this page.
    ScreenToClient(&area);
    m_drives.Create(this, IDC_SETUP_TEXT, WS_EX_STATICEDGE);
    m_drives.SetSingleSelection(true);
    m_drives.MoveWindow(area);
    FillDriveList();
    UpdateData(FALSE);
    UpdateSpaceTexts();
    return TRUE;
}

void CInstallFolderPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SETUP_FOLDER_EDIT, m_csFolder);
    DDX_Check(pDX, IDC_SETUP_LOCAL_DRIVES, m_bLocalOnly);
}

void CInstallFolderPage::FillDriveList()
{
    m_drives.Reset(true);
    CColumnSet* set = nullptr;
    PrintMarkup(&m_drives, "H(%w%w%w%w%r)C(%h){h(%t%s%S)h(%t%s%S)h(%t%s%S)h(%t%s%S)}", 100, 100, 100, 100, &set, &set,
                "Drive", 2, StyleAlternate, "Name", 2, StyleAlternate, "File system", 2, StyleAlternate, "Free space", 2,
                StyleAlternate);
    // Asked of the check box itself, since a click does not update m_bLocalOnly until the next
    // UpdateData.
    const bool localOnly = ::SendMessageA(GetDlgItem(IDC_SETUP_LOCAL_DRIVES), BM_GETCHECK, 0, 0) == BST_CHECKED;
    char current = m_csFolder.IsEmpty() ? '\0' : m_csFolder[0];
    // The rows use capital letters, so a folder such as d:\tools must be compared as D.
    if (current >= 'a' && current <= 'z')
        current = static_cast<char>(current - 'a' + 'A');
    DWORD mask = ::GetLogicalDrives();
    IHybridItem* pCurrent = nullptr;
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A, so a mask of 12 (bits 2 and 3) means drives C and D.
        if (!(mask & (1u << i)))
            continue;
        char letter = static_cast<char>('A' + i);
        char root[] = {letter, ':', '\\', '\0'};
        UINT type = ::GetDriveTypeA(root);
        // Fixed drives are listed in either case and network drives when the box is clear. Other
        // types, such as removable and CD drives, are left out.
        if (type != DRIVE_FIXED && (localOnly || type != DRIVE_REMOTE))
            continue;
        CString name, fileSystem;
        GetDriveVolumeInfo(letter, &name, &fileSystem);
        if (type == DRIVE_REMOTE && name.IsEmpty())
            name = "<network drive>";
        CString free = FormatFileSize(static_cast<LONGLONG>(GetDriveFreeSpace(letter)), 0);
        CString text;
        text.Format("%c", letter);
        IHybridItem* pRow = nullptr;
        // The letter's code goes in as a number, 68 for D; OnDriveClicked expects ids of this
        // form.
        PrintMarkup(&m_drives, "C(%h%S%C%I){T(%t%s)T(%t)T(%t)T(%t)}", &set, StyleFramed, &pRow, static_cast<int>(letter),
                    static_cast<const char*>(text), 2, static_cast<const char*>(name),
                    static_cast<const char*>(fileSystem), static_cast<const char*>(free));
        if (pRow && letter == current && !pCurrent) {
            pCurrent = pRow;
            // A second reference keeps the row usable after the loop, as the one from PrintMarkup
            // is released below.
            pCurrent->AddRef();
        }
        if (pRow)
            pRow->Release();
    }
    m_drives.RecalcLayout();
    if (pCurrent) {
        pCurrent->SetSelected(true);
        m_drives.SetCurrentItem(pCurrent, false);
        m_drives.EnsureVisible(pCurrent);
        pCurrent->Release();
    }
    RECT view;
    m_drives.GetViewRect(&view);
    if (set) {
        // The four columns share the visible width equally: 402 pixels give 100 each, with 2 left
        // over.
        int share = (view.right - view.left) / 4;
        for (int c = 0; c < set->GetCount(); ++c)
            set->SetWidth(c, share);
    }
    m_drives.RecalcLayout();
    m_drives.InvalidateAll(FALSE);
}

void CInstallFolderPage::UpdateSpaceTexts()
{
    m_csSpaceRequired = FormatFileSize(static_cast<LONGLONG>(m_pWizard->GetRequiredSize()), 0);
    m_nFreeSpace = FreeSpaceForFolder(m_csFolder);
    // Without a drive letter, as in a network path, the free space is 0 because it is unknown. The
    // text is then left blank so that it does not claim a full disk.
    m_csSpaceAvailable = HasDriveLetter(m_csFolder) ? FormatFileSize(static_cast<LONGLONG>(m_nFreeSpace), 0) : CString();
    SetDlgItemText(IDC_SETUP_SPACE_REQUIRED, m_csSpaceRequired);
    SetDlgItemText(IDC_SETUP_SPACE_AVAILABLE, m_csSpaceAvailable);
}

void CInstallFolderPage::OnDriveClicked(int nId)
{
    m_csFolder = m_folderEdit.GetWindowText();
    // Replaces just the letter and keeps the rest of the path: with C:\Tools\App in the box,
    // clicking D gives D:\Tools\App. A path without a drive letter is left as typed.
    if (HasDriveLetter(m_csFolder) && nId >= 'A' && nId <= 'Z') {
        CString folder;
        folder.Format("%c%s", static_cast<char>(nId), static_cast<const char*>(m_csFolder.Mid(1)));
        m_csFolder = folder;
        SetDlgItemText(IDC_SETUP_FOLDER_EDIT, m_csFolder);   // its change notice updates the space texts
    }
    UpdateSpaceTexts();
}

BOOL CInstallFolderPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_SETUP_FOLDER_EDIT && HIWORD(wParam) == EN_CHANGE) {
        m_csFolder = m_folderEdit.GetWindowText();
        UpdateSpaceTexts();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_SETUP_LOCAL_DRIVES && HIWORD(wParam) == BN_CLICKED) {
        // The new list selects the row of the current folder's drive again, if that drive is still
        // shown.
        FillDriveList();
        return TRUE;
    }
    return CSetupPage::OnCommand(wParam, lParam);
}

LRESULT CInstallFolderPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgSelChanged) {
        OnDriveClicked(static_cast<int>(wParam));
        return 0;
    }
    return CSetupPage::WindowProc(message, wParam, lParam);
}

bool CInstallFolderPage::OnNext()
{
    if (!UpdateData(TRUE))
        return false;
    // Measured again here, because the free space may have changed since the folder was last
    // edited.
    UpdateSpaceTexts();
    if (!HasEnoughSpace(m_nFreeSpace, m_pWizard->GetRequiredSize())) {
        CString text;
        text.LoadString(IDS_SETUP_NO_SPACE);
        Ask(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!FolderExists(m_csFolder)) {
        if (AskFormat(IDS_SETUP_CREATE_FOLDER, m_csFolder, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // Creates the last level only: for C:\A\B it fails when C:\A does not exist, and the user
        // stays on this page.
        if (!::CreateDirectoryA(m_csFolder, nullptr)) {
            AskFormat(IDS_SETUP_CANNOT_CREATE, m_csFolder, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    // Set after the checks have passed; the copy page later takes its target from the wizard.
    m_pWizard->SetInstallFolder(m_csFolder);
    return true;
}
