// CFilterDlg: the Filter Properties dialog. Edits a view filter in place, or makes a new one that the
// caller takes over with TakeFilter after OK. The category values come from the File categories page of
// the options dialog as it is now (applied or not). Modal; holds download prompts back while open.
#pragma once

#include "classlib/CheckListBox.h"
#include "core/ViewFilter.h"
#include "ui/CountedDialog.h"

class COptionsPage;

class CFilterDlg : public CCountedDialog
{
public:
    // pFilter: the filter to edit (the caller's), or null for a new one. pPage: a page of the options
    // dialog, through which the File categories page is reached.
    CFilterDlg(CViewFilter* pFilter, COptionsPage* pPage);
    ~CFilterDlg() override;

    // The filter made for a new one after OK, handed to the caller; null otherwise.
    CViewFilter* TakeFilter();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Writes the type into the filter and fills the value list for it.
    void FillValues(int nType);

    CViewFilter* m_pFilter;
    bool m_bExisting;
    COptionsPage* m_pPage;
    CString m_csName;
    CCheckListBox m_values;
};
