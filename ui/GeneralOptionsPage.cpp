// The General page of the options dialog: connection type, default download folder, time-outs, log size.
#include "classlib/SpinButtonCtrl.h"
#include "core/FolderUtils.h"
#include "core/Settings.h"
#include "resources/resource.h"
#include "ui/OptionsPage.h"
#include "ui/OptionsPages.h"
#include "uikit/ButtonEdit.h"
#include "uikit/ToolkitMessages.h"

// The members stand between the controls and the settings: OnInitDialog loads them, DoDataExchange
// copies them to or from the controls, and Apply checks and stores them. Numbers are held as text
// and converted only when loading and storing.
class CGeneralOptionsPage : public COptionsPage
{
public:
    CGeneralOptionsPage()
        : COptionsPage(IDD_OPTGEN), m_folderEdit(CBrowseEdit::KIND_FOLDER, IDS_NEWDL_BROWSE_FOLDER)
    {
    }

    BOOL Apply() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CBrowseEdit m_folderEdit;
    // The selected index of the combo box, which is also the connection type number; -1 when
    // nothing is selected.
    int m_iConnType = 0;
    CString m_csFolder;
    CString m_csConnect;
    CString m_csTransfer;
    CString m_csRetry;
    CString m_csLogEntries;
};

COptionsPage* NewGeneralOptionsPage() { return new CGeneralOptionsPage; }

BOOL CGeneralOptionsPage::OnInitDialog()
{
    SetSpinRange32(m_hWnd, IDC_OPTGEN_CONNECT_SPIN, 1, 10000);
    SetSpinRange32(m_hWnd, IDC_OPTGEN_TRANSFER_SPIN, 1, 10000);
    SetSpinRange32(m_hWnd, IDC_OPTGEN_RETRY_SPIN, 1, 100000);
    SetSpinRange32(m_hWnd, IDC_OPTGEN_LOG_ENTRIES_SPIN, 1, 1000000);
    m_folderEdit.SubclassDlgItem(IDC_OPTGEN_FOLDER, this);
    // The names are added in type order and the index is stored as the type, so the combo box must
    // not sort its items.
    HWND hTypes = GetDlgItem(IDC_OPTGEN_CONN_TYPE);
    for (int i = 0; i < GetConnTypeCount(); ++i)
        ::SendMessageA(hTypes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(GetConnTypeName(i))));

    m_iConnType = GetConnType();
    m_csFolder = GetDefDownloadFolder();
    m_csLogEntries = NumberToText(GetLogEntryNumber());
    CTimeoutParams timeouts = GetTimeoutParams();
    m_csConnect = NumberToText(timeouts.dwConnect);
    m_csTransfer = NumberToText(timeouts.dwTransfer);
    m_csRetry = NumberToText(timeouts.dwRetry);
    // The base class comes last, when the list and the members are filled, so that an exchange it
    // runs shows the stored values.
    return COptionsPage::OnInitDialog();
}

void CGeneralOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_OPTGEN_CONN_TYPE, m_iConnType);
    DDX_Text(pDX, IDC_OPTGEN_FOLDER, m_csFolder);
    DDX_Text(pDX, IDC_OPTGEN_CONNECT, m_csConnect);
    DDX_Text(pDX, IDC_OPTGEN_TRANSFER, m_csTransfer);
    DDX_Text(pDX, IDC_OPTGEN_RETRY, m_csRetry);
    DDX_Text(pDX, IDC_OPTGEN_LOG_ENTRIES, m_csLogEntries);
}

BOOL CGeneralOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A new choice in the combo box and typing in any of the five edit fields count as a change;
    // other commands go to the base class.
    if (IsNotificationFrom(wParam, CBN_SELCHANGE, {IDC_OPTGEN_CONN_TYPE}) ||
        IsNotificationFrom(wParam, EN_CHANGE, {IDC_OPTGEN_FOLDER, IDC_OPTGEN_CONNECT, IDC_OPTGEN_TRANSFER,
                                               IDC_OPTGEN_RETRY, IDC_OPTGEN_LOG_ENTRIES})) {
        OnValueChanged();
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

LRESULT CGeneralOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A folder picked with the browse button is reported by this message and counts as a change
    // just as typing does.
    if (message == MsgFolderBrowsed) {
        OnValueChanged();
        return 0;
    }
    return COptionsPage::WindowProc(message, wParam, lParam);
}

BOOL CGeneralOptionsPage::Apply()
{
    // Runs DoDataExchange towards the members; the checks and setters below work on what it read.
    if (!UpdateData(TRUE))
        return FALSE;
    // The folder is checked before the first setter runs, so a refusal leaves all the settings as
    // they were and returns FALSE.
    if (!FolderExists(m_csFolder)) {
        CString format, text;
        format.LoadString(IDS_NEWDL_NO_FOLDER);
        text.Format(format, static_cast<const char*>(m_csFolder));
        MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // With no selection the index is -1, which is no type, so the stored type is kept.
    if (m_iConnType >= 0)
        SetConnType(m_iConnType);
    SetDefDownloadFolder(m_csFolder);
    SetLogEntryNumber(TextToNumber(m_csLogEntries));
    CTimeoutParams timeouts;
    timeouts.dwConnect = TextToNumber(m_csConnect);
    timeouts.dwTransfer = TextToNumber(m_csTransfer);
    timeouts.dwRetry = TextToNumber(m_csRetry);
    SetTimeoutParams(timeouts);
    return TRUE;
}
