// CSearchFormatDlg: the "Determine Searching Engine Format" dialog. It finds a site's search URL by letting
// the user search on the site in an embedded browser (NewWebBrowserView):
//   step 0: the site loads; "Did the site appear correctly?" (Yes / No, the question blinking);
//   step 1: the user searches the site for the program's name; the dialog waits until the browser shows
//           another, complete page, whose address is the candidate format;
//   step 2: "Is the search correct ?" (Yes / No).
// A candidate without the program's name (a site that searches by a form post, for instance) cannot be
// used: the dialog says so, naming the support address, and ends with Cancel. Timer 1 (100 ms) watches the
// browser, timer 2 (500 ms) blinks the question. While the dialog runs, keys typed into the site's page go
// to the browser rather than to the dialog's keyboard navigation, so the site's own search field works.
//
// Use: construct with the site, DoModal; after IDOK GetFormat is the found URL with the program's name
// replaced by the placeholder "_TEXT_TO_SEARCH_". Modal; user-interface thread.
#pragma once

#include "classlib/String.h"
#include "ui/CountedDialog.h"

class IWebBrowserView;

class CSearchFormatDlg : public CCountedDialog
{
public:
    explicit CSearchFormatDlg(const char* lpszSite);
    ~CSearchFormatDlg() override;

    const CString& GetFormat() const { return m_csFormat; }

protected:
    BOOL OnInitDialog() override;
    // The dialog has no OK button: Enter ends nothing (it belongs to the site's own fields).
    void OnOK() override {}
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    enum { TimerWatch = 1, TimerBlink = 2 };

    // Keys for the browser's windows reach it before the modal loop's dialog manager sees them.
    static LRESULT CALLBACK MessageFilter(int nCode, WPARAM wParam, LPARAM lParam);

    void OnBrowserReady(const CString& location);
    void OnYes();
    void OnNo();
    void AskQuestion(const char* lpszText);
    void ShowMessage(const char* lpszText);
    void ShowButtons(bool bShow);
    // Ends the dialog with Cancel after the message.
    void EndWithMessage(const CString& message);
    void Refuse();

    IWebBrowserView* m_pBrowser = nullptr;
    HHOOK m_hFilter = nullptr;
    CSearchFormatDlg* m_pOuterFilterDlg = nullptr;
    CString m_csURL;      // the site, then the address of the site's page
    CString m_csFormat;
    int m_nStep = 0;
    bool m_bQuestion = false;
    bool m_bBlinkHidden = false;
};
