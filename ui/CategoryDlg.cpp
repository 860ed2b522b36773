#include "ui/CategoryDlg.h"

#include <cstring>

#include "classlib/MessageBox.h"
#include "core/FolderUtils.h"
#include "resources/resource.h"
#include "ui/ShellExplore.h"

CCategoryDlg::CCategoryDlg(CDownloadCategory* pCategory)
    : CCountedDialog(IDD_CATEGORYDLG), m_pCategory(pCategory),
      m_folder(CBrowseEdit::KIND_FOLDER, IDS_NEWDL_BROWSE_FOLDER),
      m_explore(IDB_CATEGORY_EXPLORE, RGB(255, 0, 0), IDS_CATEGORYDLG_EXPLORE)
{
}

CCategoryDlg::~CCategoryDlg() { delete m_pCreated; }

CDownloadCategory* CCategoryDlg::TakeCategory()
{
    CDownloadCategory* created = m_pCreated;
    m_pCreated = nullptr;
    return created;
}

char CCategoryDlg::FindBadNameSymbol(const char* lpszName, const char* lpszAllowed)
{
    for (const char* p = lpszName; p && *p; ++p) {
        const char c = *p;
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        (lpszAllowed && strchr(lpszAllowed, c));
        if (!ok)
            return c;
    }
    return 0;
}

void CCategoryDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_CATEGORYDLG_NAME, m_csName);
    DDX_Text(pDX, IDC_CATEGORYDLG_FOLDER, m_csFolder);
    DDX_Text(pDX, IDC_CATEGORYDLG_EXTENSIONS, m_csExtensions);
}

BOOL CCategoryDlg::OnInitDialog()
{
    if (m_pCategory) {
        m_csName = m_pCategory->m_csName;
        m_csFolder = m_pCategory->m_csFolder;
        m_csExtensions = m_pCategory->m_csExtList;
    }
    m_folder.SubclassDlgItem(IDC_CATEGORYDLG_FOLDER, this);
    m_explore.SubclassDlgItem(IDC_CATEGORYDLG_EXPLORE, this);
    return CCountedDialog::OnInitDialog();
}

BOOL CCategoryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_CATEGORYDLG_EXPLORE && HIWORD(wParam) == BN_CLICKED) {
        ShellExploreFolder(m_hWnd, m_folder.GetWindowText());
        return TRUE;
    }
    return CCountedDialog::OnCommand(wParam, lParam);
}

void CCategoryDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (!FolderExists(m_csFolder)) {
        AfxMessageBox(IDS_CATEGORYDLG_BAD_FOLDER, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_csName.IsEmpty()) {
        AfxMessageBox(IDS_CATEGORYDLG_EMPTY_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (char bad = FindBadNameSymbol(m_csName)) {
        CString format, text;
        format.LoadString(IDS_CATEGORYDLG_BAD_SYMBOL);
        text.Format(format, bad);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CDownloadCategory* category = m_pCategory;
    if (!category) {
        delete m_pCreated;
        m_pCreated = new CDownloadCategory();
        m_pCreated->m_iNum = -1;
        category = m_pCreated;
    }
    category->m_csName = m_csName;
    category->m_csFolder = m_csFolder;
    category->SetExtList(m_csExtensions);
    EndDialog(IDOK);
}
