// The New Download dialog: its entry points, set-up, layout and lifetime.
#include "ui/NewDownloadDlg.h"

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/UrlUtils.h"
#include "core/WindowUtils.h"
#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "ui/INewDownloadCallback.h"
#include "ui/IntegrationSettings.h"
#include "ui/OptionsDlg.h"
#include "ui/ServiceLookUp.h"

namespace {

// The one dialog of this kind. Set before the window is made and cleared in OnDestroy.
CNewDownloadDlg* g_pOpenDialog = nullptr;

// Shown only in the advanced layout: everything below the first separator.
const int kAdvancedControls[] = {
    IDC_NEWDL_PAUSED,          IDC_NEWDL_SEPARATOR_TOP,   IDC_NEWDL_CATEGORY_LABEL, IDC_NEWDL_FOLDER_LABEL,
    IDC_NEWDL_PRIORITY_LABEL,  IDC_NEWDL_CATEGORY,        IDC_NEWDL_CATEGORIES,     IDC_NEWDL_FOLDER,
    IDC_NEWDL_PRIORITY,        IDC_NEWDL_SEPARATOR_LOGIN, IDC_NEWDL_LOGIN,          IDC_NEWDL_USER_LABEL,
    IDC_NEWDL_PASSWORD_LABEL,  IDC_NEWDL_USER,            IDC_NEWDL_PASSWORD,       IDC_NEWDL_SITES,
    // The file name and referrer rows lie in the cut-off part too; hidden, they take no keyboard focus.
    IDC_NEWDL_FILENAME_LABEL,  IDC_NEWDL_FILENAME,        IDC_NEWDL_SEPARATOR_REFERRER,
    IDC_NEWDL_REFERRER_LABEL,  IDC_NEWDL_REFERRER,        IDC_NEWDL_SEPARATOR_BOTTOM,
};

// Messages of the dialog to itself.
const UINT MsgRefillCategories = WM_APP + 0x1DA;

}  // namespace

// Only one dialog can be open: a second call brings the first to the front and drops its own
// arguments, so its URL is not shown and its callback gets no reference.
void OpenNewDownloadDialog(BOOL bSchedule, const char* url, INewDownloadCallback* callback)
{
    if (g_pOpenDialog) {
        // The pointer is set before Create runs, so for a moment there is a dialog without a
        // window.
        if (g_pOpenDialog->m_hWnd)
            g_pOpenDialog->SetActiveWindow();
        return;
    }
    // Paired with ReattachMainWnd at the end; both outcomes of Create must reach that call.
    DetachMainWnd();
    CNewDownloadDlg* pDlg = new CNewDownloadDlg(bSchedule, url, callback);
    // Has to be set before Create: after a failure, OnDestroy having cleared it is the sign that
    // the object has already deleted itself.
    g_pOpenDialog = pDlg;
    if (!pDlg->Create(IDD_NEW_DOWNLOAD, nullptr)) {
        // A window that was made and destroyed again has cleared the pointer and deleted its object; one
        // that never came into being leaves the object to us.
        if (g_pOpenDialog == pDlg)
            delete pDlg;
        g_pOpenDialog = nullptr;
    } else {
        pDlg->SetForegroundWindow();
    }
    ReattachMainWnd();
}

BOOL IsNewDownloadDialogOpen() { return g_pOpenDialog != nullptr; }

CNewDownloadDlg::CNewDownloadDlg(BOOL bSchedule, const char* url, INewDownloadCallback* callback)
    : CCountedDialog(IDD_NEW_DOWNLOAD), m_bSchedule(bSchedule), m_pCallback(callback),
      m_folderEdit(CBrowseEdit::KIND_FOLDER, IDS_NEWDL_BROWSE_FOLDER)
{
    m_sink.m_pOwner = this;
    // The dialog outlives the call that opened it, so it holds its own reference until the
    // destructor.
    if (m_pCallback)
        m_pCallback->AddRef();
    if (url)
        m_csURL = url;
}

CNewDownloadDlg::~CNewDownloadDlg()
{
    if (m_pCallback)
        m_pCallback->Release();
    if (m_pDownloader)
        m_pDownloader->Release();
}

void CNewDownloadDlg::CSink::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR)
{
    // Sent while the downloader's listener lock is held: the refill waits for the dialog's own turn.
    if (event == EventSettingsChanged && arg1 == 2 && m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->PostMessage(MsgRefillCategories);
}

void CNewDownloadDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NEWDL_URL, m_csURL);
    DDX_Check(pDX, IDC_NEWDL_ADVANCED, m_bAdvanced);
    DDX_Check(pDX, IDC_NEWDL_PAUSED, m_bPaused);
    DDX_CBIndex(pDX, IDC_NEWDL_CATEGORY, m_iCategory);
    DDX_Text(pDX, IDC_NEWDL_FOLDER, m_csFolder);
    DDX_Text(pDX, IDC_NEWDL_FILENAME, m_csFileName);
    DDX_CBIndex(pDX, IDC_NEWDL_PRIORITY, m_iPriority);
    DDX_Check(pDX, IDC_NEWDL_LOGIN, m_bLogin);
    DDX_Text(pDX, IDC_NEWDL_USER, m_csUser);
    DDX_Text(pDX, IDC_NEWDL_PASSWORD, m_csPassword);
    DDX_Text(pDX, IDC_NEWDL_REFERRER, m_csReferrer);
}

void CNewDownloadDlg::PutData()
{
    // While the flag is set, OnCommand ignores edit changes of the URL box, so the dialog's own
    // writing is not taken for typing and starts no parse.
    m_bWritingUrl = true;
    UpdateData(FALSE);
    m_bWritingUrl = false;
}

BOOL CNewDownloadDlg::OnInitDialog()
{
    m_folderEdit.SubclassDlgItem(IDC_NEWDL_FOLDER, this);
    // The base class's set-up can write the fields too, so it runs under the same guard as
    // PutData.
    m_bWritingUrl = true;
    CCountedDialog::OnInitDialog();
    m_bWritingUrl = false;

    IServiceRegistry* pRegistry = nullptr;
    GetServiceRegistry(&pRegistry);
    m_pDownloader = LookUpService<IDownloader>(pRegistry, SID_Downloader, IID_IDownloader);
    // The dialog also opens without a downloader. m_bAdvised records whether the subscription was
    // made, so that OnDestroy ends only one that exists.
    if (m_pDownloader)
        m_bAdvised = m_pDownloader->Advise(&m_sink) != FALSE;

    // The dialog has no owner window; WS_EX_APPWINDOW gives it a button of its own on the taskbar.
    ModifyStyleEx(WS_EX_CONTROLPARENT, WS_EX_APPWINDOW);
    CenterWindow();

    HWND hPriority = GetDlgItem(IDC_NEWDL_PRIORITY);
    // Added from lowest to highest, so the index in the box is the priority minus PriorityLowest.
    for (int i = PriorityLowest; i <= PriorityHighest; ++i)
        ::SendMessageA(hPriority, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(FormatPriority(i))));

    // A URL of another kind is dropped here, before the tests for an empty URL below, so the
    // default URL and the clipboard get their turn.
    if (!m_csURL.IsEmpty() && !IsHttpOrFtpUrl(m_csURL))
        m_csURL.Empty();
    PutData();
    FillCategories();

    // The stored layout choice must reach the check box and m_bAdvanced before ApplyAdvancedLayout
    // sizes the window by it.
    m_bAdvanced = GetNewDownloadAdv() ? 1 : 0;
    PutData();
    EnableLoginFields();
    ApplyAdvancedLayout();

    // The sources go by rank: the caller's URL, then the default one, then the clipboard if
    // monitoring is on. Each is tried only while the URL is still empty.
    if (m_csURL.IsEmpty())
        ReadDefaultUrl();
    if (m_csURL.IsEmpty() && GetIntegration().bMonitorClipboard)
        PasteClipboardUrl();

    // A scheduled download has no paused choice. ApplyAdvancedLayout makes the same exception, or
    // the next switch of layout would show the box again.
    if (m_bSchedule) {
        SetDlgItemText(IDC_NEWDL_DOWNLOAD, "Schedule");
        ::ShowWindow(GetDlgItem(IDC_NEWDL_PAUSED), SW_HIDE);
    }

    CStringArray recent;
    GetDownloadURLs(recent);
    HWND hUrl = GetDlgItem(IDC_NEWDL_URL);
    for (int i = 0; i < recent.GetSize(); ++i)
        ::SendMessageA(hUrl, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(recent[i])));

    // The first parse may take a password out of a given or pasted URL at once.
    PostMessage(MsgNewDownloadUrlChanged, 1);
    return TRUE;
}

LRESULT CNewDownloadDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgNewDownloadUrlChanged) {
        // wParam 0: the text changed; 1: the first parse, which may take a password out at once; 2: the box
        // lost the focus, the text is as it was parsed last.
        if (wParam != 2)
            OnUrlChanged();
        // False while the user is typing (0), true at the first parse (1) and when the box has
        // lost the focus (2).
        StripShownPassword(wParam != 0);
        return 0;
    }
    if (message == MsgRefillCategories) {
        FillCategories();
        return 0;
    }
    return CCountedDialog::WindowProc(message, wParam, lParam);
}

BOOL CNewDownloadDlg::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    case IDC_NEWDL_URL:
        // Posted because a combo box sends CBN_SELCHANGE before its edit field holds the new text;
        // by the time the message is handled, the text is there. A selection counts even while the
        // dialog is writing.
        if ((code == CBN_EDITCHANGE && !m_bWritingUrl) || code == CBN_SELCHANGE)
            PostMessage(MsgNewDownloadUrlChanged, 0);
        else if (code == CBN_KILLFOCUS)
            PostMessage(MsgNewDownloadUrlChanged, 2);
        return code == CBN_EDITCHANGE || code == CBN_SELCHANGE || code == CBN_KILLFOCUS;
    case IDC_NEWDL_CATEGORY:
        if (code == CBN_SELENDOK || code == CBN_SELCHANGE) {
            // The fields are read first because PutData writes all of them back: without this,
            // anything typed since the last read would be lost.
            UpdateData(TRUE);
            ChooseFolder();
            PutData();
            return TRUE;
        }
        return FALSE;
    default:
        break;
    }
    if (code != BN_CLICKED)
        return FALSE;
    switch (id) {
    case IDC_NEWDL_DOWNLOAD:
        OnOK();
        return TRUE;
    case IDC_NEWDL_CANCEL:
        OnCancel();
        return TRUE;
    case IDC_NEWDL_ADVANCED:
        // Reads just this button, leaving the other members as they are.
        m_bAdvanced = static_cast<int>(::SendMessageA(GetDlgItem(IDC_NEWDL_ADVANCED), BM_GETCHECK, 0, 0));
        ApplyAdvancedLayout();
        return TRUE;
    case IDC_NEWDL_LOGIN:
        // EnableLoginFields goes by m_bLogin, which must first take the box's new state.
        UpdateData(TRUE);
        EnableLoginFields();
        return TRUE;
    case IDC_NEWDL_CATEGORIES:
        ShowOptionsDialog(OptionsPageCategories);
        return TRUE;
    case IDC_NEWDL_SITES:
        ShowOptionsDialog(OptionsPageSites);
        return TRUE;
    default:
        return FALSE;
    }
}

void CNewDownloadDlg::EnableLoginFields()
{
    ::EnableWindow(GetDlgItem(IDC_NEWDL_USER), m_bLogin != 0);
    ::EnableWindow(GetDlgItem(IDC_NEWDL_PASSWORD), m_bLogin != 0);
}

// Switches between the short and the full dialog: shows or hides the advanced controls, turns the
// mark on the button and cuts the window off below the separator that ends the chosen layout.
void CNewDownloadDlg::ApplyAdvancedLayout()
{
    const bool show = m_bAdvanced != 0;
    for (int id : kAdvancedControls) {
        bool visible = show && !(id == IDC_NEWDL_PAUSED && m_bSchedule);
        ::ShowWindow(GetDlgItem(id), visible ? SW_SHOW : SW_HIDE);
    }
    HWND hButton = GetDlgItem(IDC_NEWDL_ADVANCED);
    char caption[64] = {};
    ::GetWindowTextA(hButton, caption, sizeof caption);
    CString text = caption;
    // The caption must end in a two-character mark, which is replaced: "More >>" becomes "More
    // <<".
    if (text.GetLength() >= 2)
        text = text.Left(text.GetLength() - 2);
    text += show ? "<<" : ">>";
    ::SetWindowTextA(hButton, text);
    ::SendMessageA(hButton, BM_SETCHECK, show ? BST_CHECKED : BST_UNCHECKED, 0);

    RECT rcSeparator, rcWindow, rcClient;
    ::GetWindowRect(GetDlgItem(show ? IDC_NEWDL_SEPARATOR_BOTTOM : IDC_NEWDL_SEPARATOR_TOP), &rcSeparator);
    // Control positions come in screen coordinates, while the height below is counted from the top
    // of the client area.
    ScreenToClient(&rcSeparator);
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    // What the title bar and borders add. With a window 400 high and a client area of 370, frame
    // is 30; a separator whose bottom lies at 180 then gives a window height of 210. Width and
    // position stay as they are.
    const int frame = (rcWindow.bottom - rcWindow.top) - (rcClient.bottom - rcClient.top);
    SetWindowPos(nullptr, 0, 0, rcWindow.right - rcWindow.left, frame + rcSeparator.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The dialog is modeless, so it is destroyed and not ended; OnDestroy and PostNcDestroy follow
// from this and free the object.
void CNewDownloadDlg::OnCancel() { DestroyWindow(); }

void CNewDownloadDlg::OnDestroy()
{
    CCountedDialog::OnDestroy();
    // The sink is a member of this object, so the subscription must end before PostNcDestroy
    // deletes it.
    if (m_pDownloader && m_bAdvised)
        m_pDownloader->Unadvise(&m_sink);
    m_bAdvised = false;
    // From here on a new dialog can be opened, even though this object is not yet deleted.
    if (g_pOpenDialog == this)
        g_pOpenDialog = nullptr;
}

// The dialog owns itself, so it must be made with new, and no member may be touched after this
// call.
void CNewDownloadDlg::PostNcDestroy() { delete this; }
