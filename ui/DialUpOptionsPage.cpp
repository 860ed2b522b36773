// The Dial-Up page of the options dialog: the phone-book entry to dial, the login used for it and the
// automatic redial. The phone book is read by a short-lived worker so the page opens at once.
#include <windows.h>

#include <memory>
#include <mutex>

#include "classlib/SpinButtonCtrl.h"
#include "core/Settings.h"
#include "engine/RasApi.h"
#include "resources/resource.h"
#include "ui/OptionsPage.h"
#include "ui/OptionsPages.h"

namespace {

// To the page: the phone-book names are ready.
const UINT MsgPhoneBookReady = 0x801F;

const DWORD kScanDelayMs = 500;
// The longest the closing page waits for its worker; after that the worker is left to finish
// alone.
const DWORD kWorkerWaitMs = 3000;

// What the page and its worker share. The worker fills the names and then, while the page still wants
// them, posts the ready message; the page reads the names only on that message and lets go of its window
// handle when it ends, so a worker that outlives the page touches nothing of it.
struct CPhoneBookScan
{
    std::mutex lock;
    HWND hPage = nullptr;
    CStringArray names;
};

// The parameter is a heap-allocated shared_ptr that the thread takes over, so the shared data
// lives until the thread ends even if the page has gone before it.
DWORD WINAPI ScanThread(LPVOID pParam)
{
    std::unique_ptr<std::shared_ptr<CPhoneBookScan>> holder(static_cast<std::shared_ptr<CPhoneBookScan>*>(pParam));
    CPhoneBookScan& scan = **holder;
    // An exception that left a thread procedure would end the process. Here it ends only the scan,
    // and no ready message is posted.
    try {
        ::Sleep(kScanDelayMs);
        // The phone book is read into a local array first, so the lock is not held during the
        // enumeration; the page takes the same lock when it closes.
        CStringArray names;
        EnumRasEntryNames(GetRasApi(), names);
        std::lock_guard<std::mutex> guard(scan.lock);
        for (int i = 0; i < names.GetSize(); ++i)
            scan.names.Add(names[i]);
        // Tested and posted under the lock, so the page cannot clear its handle between the two
        // steps.
        if (scan.hPage)
            ::PostMessageA(scan.hPage, MsgPhoneBookReady, 0, 0);
    } catch (...) {
    }
    return 0;
}

// Each pair is a check box and the edit that is enabled while the box is checked.
const int kUserEdits[][2] = {{IDC_OPTDIALUP_USE_USER, IDC_OPTDIALUP_USER},
                             {IDC_OPTDIALUP_USE_PASSWORD, IDC_OPTDIALUP_PASSWORD}};

}  // namespace

class CDialUpOptionsPage : public COptionsPage
{
public:
    CDialUpOptionsPage() : COptionsPage(IDD_OPTDIALUP), m_scan(std::make_shared<CPhoneBookScan>()) {}

    BOOL Apply() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void EnableEdits();
    void OnPhoneBookReady();

    std::shared_ptr<CPhoneBookScan> m_scan;
    HANDLE m_hWorker = nullptr;
    int m_bUseUser = 0;
    CString m_csUser;
    int m_bUsePassword = 0;
    CString m_csPassword;
    int m_bAutoRedial = 0;
    CString m_csTimes;
    CString m_csSec;
};

COptionsPage* NewDialUpOptionsPage() { return new CDialUpOptionsPage; }

BOOL CDialUpOptionsPage::OnInitDialog()
{
    SetSpinRange32(m_hWnd, IDC_OPTDIALUP_RETRIES_SPIN, 1, 100000);
    SetSpinRange32(m_hWnd, IDC_OPTDIALUP_WAIT_SPIN, 1, 100000);
    // One placeholder line is shown until the names arrive; OnPhoneBookReady removes it as item 0,
    // so it must stay the only item until then.
    CString scanning;
    scanning.LoadString(IDS_OPTDIALUP_SCANNING);
    HWND hList = GetDlgItem(IDC_OPTDIALUP_ENTRY);
    ::SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(scanning)));
    ::SendMessageA(hList, CB_SETCURSEL, 0, 0);

    // Set before the thread exists, so the worker sees it and no lock is needed here.
    m_scan->hPage = m_hWnd;
    auto* pHolder = new std::shared_ptr<CPhoneBookScan>(m_scan);
    m_hWorker = ::CreateThread(nullptr, 0, &ScanThread, pHolder, 0, nullptr);
    // Without a worker nobody else frees the holder. The ready message is posted all the same, so
    // the placeholder gives way to a list that has just the "never dial" line.
    if (!m_hWorker) {
        delete pHolder;
        PostMessage(MsgPhoneBookReady);
    }

    // The members are filled before the base class initializes the page, so that its data exchange
    // can carry them into the controls. EnableEdits follows because it reads the check boxes, not
    // the members.
    CDialUpUserPass login = GetDialUpUserPass();
    m_bUseUser = login.m_bUsername ? 1 : 0;
    m_csUser = login.m_csUsername;
    m_bUsePassword = login.m_bPassword ? 1 : 0;
    m_csPassword = login.m_csPassword;
    CAutoDialSettings dial = GetAutoDial();
    m_bAutoRedial = dial.On ? 1 : 0;
    m_csTimes = NumberToText(dial.Times);
    m_csSec = NumberToText(dial.Sec);
    BOOL result = COptionsPage::OnInitDialog();
    EnableEdits();
    return result;
}

void CDialUpOptionsPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_OPTDIALUP_USE_USER, m_bUseUser);
    DDX_Text(pDX, IDC_OPTDIALUP_USER, m_csUser);
    DDX_Check(pDX, IDC_OPTDIALUP_USE_PASSWORD, m_bUsePassword);
    DDX_Text(pDX, IDC_OPTDIALUP_PASSWORD, m_csPassword);
    DDX_Check(pDX, IDC_OPTDIALUP_AUTO_REDIAL, m_bAutoRedial);
    DDX_Text(pDX, IDC_OPTDIALUP_RETRIES, m_csTimes);
    DDX_Text(pDX, IDC_OPTDIALUP_WAIT, m_csSec);
}

void CDialUpOptionsPage::EnableEdits()
{
    for (const auto& pair : kUserEdits)
        ::EnableWindow(GetDlgItem(pair[1]), ::IsDlgButtonChecked(m_hWnd, pair[0]) == BST_CHECKED);
}

BOOL CDialUpOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Filling the list from code does not get here: CB_SETCURSEL sends no CBN_SELCHANGE, so only a
    // choice by the user counts as a change.
    if (IsNotificationFrom(wParam, EN_CHANGE, {IDC_OPTDIALUP_USER, IDC_OPTDIALUP_PASSWORD, IDC_OPTDIALUP_RETRIES,
                                               IDC_OPTDIALUP_WAIT}) ||
        IsNotificationFrom(wParam, BN_CLICKED, {IDC_OPTDIALUP_AUTO_REDIAL}) ||
        IsNotificationFrom(wParam, CBN_SELCHANGE, {IDC_OPTDIALUP_ENTRY})) {
        OnValueChanged();
        return TRUE;
    }
    if (IsNotificationFrom(wParam, BN_CLICKED, {IDC_OPTDIALUP_USE_USER, IDC_OPTDIALUP_USE_PASSWORD})) {
        OnValueChanged();
        EnableEdits();
        return TRUE;
    }
    return COptionsPage::OnCommand(wParam, lParam);
}

void CDialUpOptionsPage::OnPhoneBookReady()
{
    // Copied under the lock, so that the list is filled without holding it.
    CStringArray names;
    {
        std::lock_guard<std::mutex> guard(m_scan->lock);
        for (int i = 0; i < m_scan->names.GetSize(); ++i)
            names.Add(m_scan->names[i]);
    }
    HWND hList = GetDlgItem(IDC_OPTDIALUP_ENTRY);
    ::SendMessageA(hList, CB_DELETESTRING, 0, 0);
    // The "never dial" line becomes item 0, so the name at index i is item i + 1, provided the
    // list keeps the order of insertion.
    CString never;
    never.LoadString(IDS_OPTDIALUP_NEVER_DIAL);
    ::SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(never)));
    // The stored entry is matched without regard to case and the first match wins. With the names
    // "Home" and "Office" and the active entry "office", selection becomes 2; with no active entry
    // or no match it stays 0, "never dial".
    CString active = GetActiveDialUp();
    int selection = 0;
    for (int i = 0; i < names.GetSize(); ++i) {
        ::SendMessageA(hList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(names[i])));
        if (selection == 0 && !active.IsEmpty() && names[i].CompareNoCase(active) == 0)
            selection = i + 1;
    }
    ::SendMessageA(hList, CB_SETCURSEL, selection, 0);
    ::EnableWindow(hList, TRUE);
}

LRESULT CDialUpOptionsPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MsgPhoneBookReady) {
        OnPhoneBookReady();
        return 0;
    }
    return COptionsPage::WindowProc(message, wParam, lParam);
}

BOOL CDialUpOptionsPage::Apply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    HWND hList = GetDlgItem(IDC_OPTDIALUP_ENTRY);
    int selection = static_cast<int>(::SendMessageA(hList, CB_GETCURSEL, 0, 0));
    CString entry;
    // Item 0 is not a phone-book name and CB_ERR is -1, so both leave the entry empty, which
    // OnPhoneBookReady reads as no active entry.
    if (selection > 0) {
        int len = static_cast<int>(::SendMessageA(hList, CB_GETLBTEXTLEN, selection, 0));
        // The length excludes the terminating null, hence the extra character in the buffer.
        // CB_ERR is negative and is skipped here too.
        if (len > 0) {
            char* buf = entry.GetBuffer(len + 1);
            ::SendMessageA(hList, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(buf));
            entry.ReleaseBuffer(len);
        }
    }
    SetActiveDialUp(entry);
    CDialUpUserPass login;
    // The name and the password are passed on even when their boxes are unchecked; the flags alone
    // say whether they are to be used.
    login.m_bUsername = m_bUseUser ? 1 : 0;
    login.m_csUsername = m_csUser;
    login.m_bPassword = m_bUsePassword ? 1 : 0;
    login.m_csPassword = m_csPassword;
    SetDialUpUserPass(login);
    CAutoDialSettings dial;
    dial.On = m_bAutoRedial ? 1 : 0;
    dial.Times = TextToNumber(m_csTimes);
    dial.Sec = TextToNumber(m_csSec);
    SetAutoDial(dial);
    return TRUE;
}

void CDialUpOptionsPage::OnDestroy()
{
    // The wait comes before the lock is taken, because a worker that is still reading needs the
    // lock to finish. Closing the handle does not stop a thread that outlasts the wait; it goes on
    // with its own reference to the shared data.
    if (m_hWorker) {
        ::WaitForSingleObject(m_hWorker, kWorkerWaitMs);
        ::CloseHandle(m_hWorker);
        m_hWorker = nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(m_scan->lock);
        // From here on a late worker finds no window and posts nothing, so no message goes to a
        // handle that the system may have given to another window.
        m_scan->hPage = nullptr;
    }
    COptionsPage::OnDestroy();
}
