/*
 * Lets the user name a view filter, choose its type and check the values it accepts. The type
 * decides what FillValues puts in the value list, and each value's item data, a category index or
 * a status code, is what the filter stores. FillValues writes the type into the filter at once,
 * while name and values follow only in OnOK, so a caller editing its own filter must restore it
 * after Cancel.
 */
#include "ui/FilterDlg.h"

#include "classlib/MessageBox.h"
#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "ui/CategoriesOptionsPage.h"
#include "ui/CategoryDlg.h"
#include "ui/OptionsDlg.h"

namespace {
// The order matters: the position in the type list is used as the filter's type value.
const char* const kTypeNames[] = {"all downloads (no filtering)", "file category", "status"};
// Row 0 is left out of the value list: with a StatusRowCount of 10, rows 1 to 9 are offered.
const int kStatusRows = StatusRowCount - 1;
}  // namespace

CFilterDlg::CFilterDlg(CViewFilter* pFilter, COptionsPage* pPage)
    : CCountedDialog(IDD_FILTERDLG), m_pFilter(pFilter), m_bExisting(pFilter != nullptr), m_pPage(pPage)
{
    if (!m_pFilter)
        m_pFilter = new CViewFilter();
}

CFilterDlg::~CFilterDlg()
{
    if (!m_bExisting)
        delete m_pFilter;
}

// Clearing m_pFilter hands over ownership: the destructor then deletes null, which does nothing.
CViewFilter* CFilterDlg::TakeFilter()
{
    if (m_bExisting)
        return nullptr;
    CViewFilter* filter = m_pFilter;
    m_pFilter = nullptr;
    return filter;
}

void CFilterDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_FILTERDLG_NAME, m_csName); }

BOOL CFilterDlg::OnInitDialog()
{
    m_csName = m_pFilter->m_csName;
    m_values.SubclassDlgItem(IDC_FILTERDLG_VALUES, this);
    BOOL result = CCountedDialog::OnInitDialog();
    HWND hType = GetDlgItem(IDC_FILTERDLG_TYPE);
    for (const char* name : kTypeNames)
        ::SendMessageA(hType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    int type = m_pFilter->m_iType;
    if (type < ViewFilterAll || type > ViewFilterStatus)
        type = ViewFilterAll;
    ::SendMessageA(hType, CB_SETCURSEL, type, 0);
    CDWordArrayEx values;
    values.Copy(m_pFilter->m_aValues);
    FillValues(type);
    // Stored values are matched by item data; one with no item in the list is not checked and so
    // is dropped on OK.
    for (int i = 0; i < m_values.GetCount(); ++i)
        if (values.Find(static_cast<DWORD>(m_values.GetItemData(i))) >= 0)
            m_values.SetCheck(i, 1);
    return result;
}

void CFilterDlg::FillValues(int nType)
{
    m_pFilter->m_iType = nType;
    m_values.ResetContent();
    if (nType == ViewFilterCategories) {
        COptionsPage* page = m_pPage ? m_pPage->GetOptionsPage(OptionsPageCategories) : nullptr;
        // Without a File categories page the list stays empty and is disabled below.
        if (auto* categories = dynamic_cast<CCategoriesOptionsPage*>(page))
            for (int i = 0; i < categories->GetItemCount(); ++i)
                if (const CDownloadCategory* category = categories->GetItemRecord(i))
                    m_values.AddString(category->m_csName, static_cast<DWORD_PTR>(i));
    } else if (nType == ViewFilterStatus) {
        for (int row = 1; row <= kStatusRows; ++row)
            m_values.AddString(GetStatusText(GetStatusCode(row)), GetStatusCode(row));
    }
    m_values.EnableWindow(m_values.GetCount() > 0);
}

BOOL CFilterDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_FILTERDLG_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
        const int type = static_cast<int>(::SendMessageA(GetDlgItem(IDC_FILTERDLG_TYPE), CB_GETCURSEL, 0, 0));
        // No selection gives -1, taken as all downloads. A change of type drops the check marks.
        FillValues(type < 0 ? ViewFilterAll : type);
        return TRUE;
    }
    return CCountedDialog::OnCommand(wParam, lParam);
}

void CFilterDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_csName.IsEmpty()) {
        AfxMessageBox(IDS_FILTERDLG_EMPTY_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (CCategoryDlg::FindBadNameSymbol(m_csName, " _")) {
        AfxMessageBox(IDS_FILTERDLG_BAD_NAME, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pFilter->m_csName = m_csName;
    m_pFilter->m_aValues.RemoveAll();
    for (int i = 0; i < m_values.GetCount(); ++i)
        if (m_values.GetCheck(i))
            m_pFilter->m_aValues.Add(static_cast<DWORD>(m_values.GetItemData(i)));
    EndDialog(IDOK);
}
