// CDownloadPromptDlg: the modal prompt "Download With Tarnwick" shown when the browser is about to follow a
// link to a file of an offered type. OK hands the file to the program, Cancel drops the navigation,
// "Download With Browser" lets the browser fetch it. The two check boxes switch the offer off for this
// file type or for all files; their choices are saved to the "Integration" settings (OK and Cancel only).
// Runs on the browser window's thread.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/String.h"

class CIntegrationSettings;

class CDownloadPromptDlg : public CDialog
{
public:
    enum { IDD = 201 };
    // DoModal results besides IDOK and IDCANCEL: the user chose the browser's own download.
    enum { ResultBrowser = 205 };

    explicit CDownloadPromptDlg(const char* lpszURL, CWnd* pParent = nullptr);

    CString m_csURL;
    int m_bNeverAny;    // box 203: no offers at all from now on
    int m_bNeverType;   // box 204: no offers for this file type from now on

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // OK ends with IDCANCEL when the file type was switched off (the URL is then not handed over).
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommandId(UINT nID) override;

    // Reads the boxes and, when either is checked, stores the choice in the "Integration" settings.
    // Registry failures lose the choice silently.
    void SaveChoices();
};

// Removes every word equal to the extension (ignoring case) from the settings' extension list.
void RemoveExtension(CIntegrationSettings& settings, const char* lpszExtension);
