/*
 * Runs a modal, timer-driven walk through the steps kept in m_nStep, reading each address from an
 * embedded browser. The watch timer polls until a page is complete and then stops itself;
 * OnBrowserReady asks a question, and the click either restarts the timer for the next step or
 * ends the dialog. m_bQuestion is the shared gate for clicks and blinking. A thread-local pointer
 * links the static message hook to the running dialog; OnInitDialog sets it and OnDestroy restores
 * the previous one.
 */
#include "search/SearchFormatDlg.h"

#include "classlib/MessageBox.h"
#include "resources/resource.h"
#include "search/SearchEngineInfo.h"
#include "search/WebBrowserView.h"
#include "ui/MapiMail.h"
#include "uikit/WindowFunctions.h"

namespace {

// What the user searches the site for; it marks where the search text goes in the found address.
const char kProgramName[] = "Tarnwick";

// The format dialog whose modal loop runs now on this thread.
thread_local CSearchFormatDlg* t_pFilterDlg = nullptr;

}  // namespace

CSearchFormatDlg::CSearchFormatDlg(const char* lpszSite) : CCountedDialog(IDD_SEARCH_FORMAT), m_csURL(lpszSite) {}

// The view outlives the window. OnDestroy has removed the hook by then, so MessageFilter cannot
// reach a deleted browser.
CSearchFormatDlg::~CSearchFormatDlg() { delete m_pBrowser; }

BOOL CSearchFormatDlg::OnInitDialog()
{
    CCountedDialog::OnInitDialog();
    // The template's placeholder control only supplies the position; it is destroyed before the
    // browser view is created under the same id.
    HWND hPlace = GetDlgItem(IDC_SEARCHFORMAT_BROWSER);
    RECT rc = {0, 0, 0, 0};
    ::GetWindowRect(hPlace, &rc);
    ScreenToClient(&rc);
    ::DestroyWindow(hPlace);
    m_pBrowser = NewWebBrowserView();
    if (m_pBrowser && m_pBrowser->CreateView(m_hWnd, rc, IDC_SEARCHFORMAT_BROWSER))
        m_pBrowser->NavigateTo(m_csURL);
    // A hook procedure gets no user data, so it finds the dialog through this pointer. Keeping the
    // previous one lets a nested format dialog hand the keys back when it closes.
    m_pOuterFilterDlg = t_pFilterDlg;
    t_pFilterDlg = this;
    m_hFilter = ::SetWindowsHookExA(WH_MSGFILTER, &MessageFilter, nullptr, ::GetCurrentThreadId());
    SetDlgItemBold(m_hWnd, IDC_SEARCHFORMAT_MESSAGE);
    ShowMessage("Please wait while the site is loading");
    SetTimer(TimerWatch, 100);
    SetTimer(TimerBlink, 500);
    return TRUE;
}

void CSearchFormatDlg::OnDestroy()
{
    KillTimer(TimerWatch);
    KillTimer(TimerBlink);
    if (m_hFilter) {
        ::UnhookWindowsHookEx(m_hFilter);
        m_hFilter = nullptr;
    }
    if (t_pFilterDlg == this)
        t_pFilterDlg = m_pOuterFilterDlg;
    CCountedDialog::OnDestroy();
}

LRESULT CALLBACK CSearchFormatDlg::MessageFilter(int nCode, WPARAM wParam, LPARAM lParam)
{
    MSG* pMsg = reinterpret_cast<MSG*>(lParam);
    CSearchFormatDlg* pDlg = t_pFilterDlg;
    // IsChild also accepts the dialog's own controls, so TranslateKey decides whether the key is
    // consumed. TRUE tells the modal loop to skip the message.
    if (nCode == MSGF_DIALOGBOX && pDlg && pDlg->m_pBrowser && pMsg && pMsg->message >= WM_KEYFIRST &&
        pMsg->message <= WM_KEYLAST && ::IsChild(pDlg->m_hWnd, pMsg->hwnd) && pDlg->m_pBrowser->TranslateKey(pMsg))
        return TRUE;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void CSearchFormatDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TimerBlink) {
        // Without an open question this yields false, so a message hidden by the last tick comes
        // back.
        m_bBlinkHidden = m_bQuestion && !m_bBlinkHidden;
        ::ShowWindow(GetDlgItem(IDC_SEARCHFORMAT_MESSAGE), m_bBlinkHidden ? SW_HIDE : SW_SHOW);
        return;
    }
    if (nIDEvent != TimerWatch) {
        CCountedDialog::OnTimer(nIDEvent);
        return;
    }
    if (!m_pBrowser || m_pBrowser->GetReadyState() != WebBrowserReadyStateComplete)
        return;
    const CString location = m_pBrowser->GetLocationURL();
    // The site's first page only needs to be there (it may well show the address as typed); the search
    // result must be another page than the site's.
    if (location.IsEmpty() || (m_nStep == 1 && location == m_csURL))
        return;
    // Stopped before the handler runs, so one finished page raises one question; OnYes starts it
    // again for the search.
    KillTimer(TimerWatch);
    OnBrowserReady(location);
}

void CSearchFormatDlg::OnBrowserReady(const CString& location)
{
    if (m_nStep == 0) {
        AskQuestion("Did the site appear correctly?");
        return;
    }
    if (m_nStep != 1)
        return;
    m_csFormat = location;
    if (m_csFormat.Find(kProgramName, 0) < 0) {
        Refuse();
        return;
    }
    AskQuestion("Is the search correct ?");
    m_nStep = 2;
}

void CSearchFormatDlg::AskQuestion(const char* lpszText)
{
    ShowMessage(lpszText);
    ShowButtons(true);
    m_bQuestion = true;
}

void CSearchFormatDlg::ShowMessage(const char* lpszText)
{
    SetDlgItemText(IDC_SEARCHFORMAT_MESSAGE, lpszText);
    m_bBlinkHidden = false;
    ::ShowWindow(GetDlgItem(IDC_SEARCHFORMAT_MESSAGE), SW_SHOW);
}

void CSearchFormatDlg::ShowButtons(bool bShow)
{
    ::ShowWindow(GetDlgItem(IDC_SEARCHFORMAT_YES), bShow ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(IDC_SEARCHFORMAT_NO), bShow ? SW_SHOW : SW_HIDE);
}

BOOL CSearchFormatDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && m_bQuestion) {
        if (LOWORD(wParam) == IDC_SEARCHFORMAT_YES) {
            OnYes();
            return TRUE;
        }
        if (LOWORD(wParam) == IDC_SEARCHFORMAT_NO) {
            OnNo();
            return TRUE;
        }
    }
    return CCountedDialog::OnCommand(wParam, lParam);
}

void CSearchFormatDlg::OnYes()
{
    if (m_nStep == 0) {
        m_nStep = 1;
        // The browser's own address, perhaps changed by a redirect, replaces the typed one, since
        // OnTimer compares against it to notice that the user has left this page.
        m_csURL = m_pBrowser ? m_pBrowser->GetLocationURL() : CString();
        CString text;
        text.Format("Please search for \"%s\"", kProgramName);
        ShowMessage(text);
        ShowButtons(false);
        m_bQuestion = false;
        SetTimer(TimerWatch, 100);
    } else if (m_nStep == 2) {
        // For example, an address ending in "find?q=Tarnwick" becomes one ending in
        // "find?q=_TEXT_TO_SEARCH_".
        m_csFormat.Replace(kProgramName, kSearchTextPlaceholder);
        EndDialog(IDOK);
    }
}

void CSearchFormatDlg::OnNo()
{
    if (m_nStep == 0)
        EndWithMessage("Check the site correctness and try again");
    else if (m_nStep == 2)
        Refuse();
}

void CSearchFormatDlg::Refuse()
{
    CString text;
    text.Format("Sorry, this searching engine cannot be used by %s.\nPlease write to %s so that we can help you "
                "to use this site.",
                kProgramName, GetSupportAddress().GetString());
    EndWithMessage(text);
}

void CSearchFormatDlg::EndWithMessage(const CString& message)
{
    // The message box pumps messages itself, so timers and question are switched off first;
    // otherwise ticks would go on behind it.
    KillTimer(TimerWatch);
    KillTimer(TimerBlink);
    m_bQuestion = false;
    ShowButtons(false);
    AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDCANCEL);
}
