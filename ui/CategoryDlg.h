// CCategoryDlg: the Category Properties dialog. Edits a download category in place, or makes a new one
// (number -1) that the caller takes over with TakeCategory after OK. Modal; holds download prompts back
// while open.
#pragma once

#include "core/DownloadCategory.h"
#include "uikit/ButtonEdit.h"
#include "uikit/ImageButton.h"
#include "ui/CountedDialog.h"

class CCategoryDlg : public CCountedDialog
{
public:
    // pCategory: the category to edit (the caller's), or null for a new one.
    explicit CCategoryDlg(CDownloadCategory* pCategory = nullptr);
    ~CCategoryDlg() override;

    // The category made for a new one after OK, handed to the caller; null otherwise.
    CDownloadCategory* TakeCategory();

    // The first character of the name that is neither an ASCII letter or digit nor one of lpszAllowed, or 0.
    static char FindBadNameSymbol(const char* lpszName, const char* lpszAllowed = " ");

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_csName;
    CString m_csFolder;
    CString m_csExtensions;
    CDownloadCategory* m_pCategory;
    CDownloadCategory* m_pCreated = nullptr;
    CBrowseEdit m_folder;
    CImageButton m_explore;
};
