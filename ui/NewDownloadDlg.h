// The New Download dialog: one modeless, ownerless instance at a time, where the user types or pastes an
// address and adds it to the download list. User-interface thread only.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "classlib/String.h"
#include "engine/IDownloader.h"
#include "ui/CountedDialog.h"
#include "ui/EmbeddedEventSink.h"
#include "uikit/ButtonEdit.h"

struct INewDownloadCallback;

// Opens the dialog, or only activates the open one (the arguments of that call are then dropped).
// url may be null; callback may be null and is AddRef'd while the dialog lives.
void OpenNewDownloadDialog(BOOL bSchedule, const char* url, INewDownloadCallback* callback);
BOOL IsNewDownloadDialogOpen();

// Private message of the dialog: the URL text changed, parse it again (posted on every change).
const UINT MsgNewDownloadUrlChanged = 0x80DA;

// The dialog itself (template 130). It is made only by OpenNewDownloadDialog and deletes itself when its
// window is destroyed; while it exists it holds the download prompts back (CCountedDialog).
class CNewDownloadDlg : public CCountedDialog
{
public:
    CNewDownloadDlg(BOOL bSchedule, const char* url, INewDownloadCallback* callback);
    ~CNewDownloadDlg() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    struct CSink : public CEmbeddedEventSink<CNewDownloadDlg>
    {
        void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;
    };

    // Writes the dialog data to the controls without taking the write for a change of the URL.
    void PutData();
    void OnUrlChanged();
    void ParseUrl();
    void StripShownPassword(bool bAlways);
    void FillCategories();
    void ChooseCategory();
    void ChooseFolder();
    void ApplyAdvancedLayout();
    void EnableLoginFields();
    void ReadDefaultUrl();
    void PasteClipboardUrl();
    // The first failed check of the Download step, as a message text; empty when all pass.
    CString CheckInput();
    void ShowMessage(const CString& text);

    const BOOL m_bSchedule;
    INewDownloadCallback* m_pCallback;
    IDownloader* m_pDownloader = nullptr;
    bool m_bAdvised = false;
    CSink m_sink;
    CBrowseEdit m_folderEdit;
    bool m_bWritingUrl = false;

    // The parse results of the current URL text.
    DWORD m_dwService = 0;
    CString m_csServer;
    CString m_csObject;
    CString m_csExtension;

    int m_iResultID = -1;

    // Dialog data.
    CString m_csURL;
    int m_bAdvanced = 0;
    int m_bPaused = 0;
    int m_iCategory = -1;
    CString m_csFolder;
    CString m_csFileName;
    int m_iPriority = 5;
    int m_bLogin = 0;
    CString m_csUser;
    CString m_csPassword;
    CString m_csReferrer;
};
