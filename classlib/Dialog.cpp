/*
 * Moves values between dialog controls and members, and runs dialogs built from templates.
 * UpdateData builds a CDataExchange on the stack and hands it to DoDataExchange, whose DDX
 * functions all go through PrepareCtrl and share its failure flag. DialogProc handles only the
 * first WM_INITDIALOG: it ties the window to the CDialog passed as the creation parameter, and
 * from then on WindowProc gets the messages. OnOK and OnCancel both finish in EndDialog, which
 * picks the way out by m_bModal.
 */
#include <windows.h>

#include <cerrno>
#include <cstdlib>

#include "classlib/Dialog.h"
#include "classlib/WinApp.h"

// ---- data exchange ----

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // After one failure this returns null for the rest of the pass, so later fields keep their old
    // values and the first bad control keeps the focus.
    if (m_bFailed || !m_pDlgWnd)
        return nullptr;
    return ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
}

void CDataExchange::Fail(HWND hCtrl)
{
    m_bFailed = true;
    // Selecting from 0 to -1 marks the whole text, so the user's next keystroke replaces the bad
    // entry.
    if (hCtrl) {
        ::SetFocus(hCtrl);
        ::SendMessageA(hCtrl, EM_SETSEL, 0, -1);
    }
}

namespace {

CString ControlText(HWND hCtrl)
{
    int len = ::GetWindowTextLengthA(hCtrl);
    CString text;
    // One extra byte leaves room for the terminator that GetWindowTextA writes.
    char* buf = text.GetBuffer(len + 1);
    int got = ::GetWindowTextA(hCtrl, buf, len + 1);
    text.ReleaseBuffer(got > 0 ? got : 0);
    return text;
}

// Reads a whole number from the control: TRUE and the value, or FALSE after telling the user.
bool ReadNumber(CDataExchange* pDX, HWND hCtrl, bool bSigned, long long& value)
{
    CString text = ControlText(hCtrl);
    text.Trim();
    const char* s = text;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    // An empty text fails on *s, and "12a" fails because end stops at the 'a'.
    bool ok = *s && end && *end == '\0' && errno == 0;
    if (ok && bSigned)
        ok = v >= INT32_MIN && v <= INT32_MAX;
    // The parse is signed 64-bit, so "-1" arrives as -1 and is refused here instead of wrapping,
    // while 4294967295 still passes.
    if (ok && !bSigned)
        ok = v >= 0 && v <= static_cast<long long>(UINT32_MAX);
    if (!ok) {
        ::MessageBoxA(pDX->m_pDlgWnd->m_hWnd, bSigned ? "Please enter an integer." : "Please enter a positive integer.",
                      AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
        // Runs after the message box has closed, so the focus set here stays on the control.
        pDX->Fail(hCtrl);
        return false;
    }
    value = v;
    return true;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl)
        return;
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hCtrl);
    else
        ::SetWindowTextA(hCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long v;
        if (ReadNumber(pDX, hCtrl, true, v))
            value = static_cast<int>(v);
    } else {
        CString s;
        s.Format("%d", value);
        ::SetWindowTextA(hCtrl, s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl)
        return;
    if (pDX->m_bSaveAndValidate) {
        long long v;
        if (ReadNumber(pDX, hCtrl, false, v))
            value = static_cast<UINT>(v);
    } else {
        CString s;
        s.Format("%u", value);
        ::SetWindowTextA(hCtrl, s);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    // Goes through the UINT overload with a copy; if the control is missing or the text is
    // rejected, v is unchanged and the same value is stored back.
    UINT v = static_cast<UINT>(value);
    DDX_Text(pDX, nIDC, v);
    value = v;
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl)
        return;
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(hCtrl, BM_GETCHECK, 0, 0));
    } else {
        // BM_SETCHECK gets only 0, 1 or 2; a member holding, say, 5 shows as clear.
        int v = value < 0 || value > 2 ? 0 : value;
        ::SendMessageA(hCtrl, BM_SETCHECK, static_cast<WPARAM>(v), 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hCtrl = pDX->PrepareCtrl(nIDC);
    if (!hCtrl)
        return;
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hCtrl, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
}

// ---- dialog ----

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_bModal(false)
{
}

CDialog::~CDialog() {}

HWND CDialog::OwnerForDialog() const
{
    if (m_pParentWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->m_hWnd)
        return ::GetLastActivePopup(pMain->m_hWnd);
    return nullptr;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no bound object and get
    // the default handling.
    if (message != WM_INITDIALOG || CWnd::FromHandle(hWnd))
        return FALSE;   // every later message reaches the object through its subclassed window procedure
    CDialog* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (!pDlg)
        return FALSE;
    pDlg->Bind(hWnd);
    // SetWindowLongPtrA returns the procedure it replaces, which is kept in m_pfnSuper.
    pDlg->m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StdWndProc)));
    // This message was already on its way to the old procedure, so it is dispatched by hand;
    // OnInitDialog's result goes back to the system, where TRUE lets it set the default focus.
    return pDlg->Dispatch(message, wParam, lParam);
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    // Set before the call because OnInitDialog runs inside DialogBoxParamA and may already call
    // EndDialog, which reads the flag.
    m_bModal = true;
    INT_PTR result = ::DialogBoxParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), OwnerForDialog(),
                                       DialogProc, reinterpret_cast<LPARAM>(this));
    m_bModal = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (m_hWnd)
        return FALSE;
    // A zero id or null parent keeps what the constructor was given.
    if (nIDTemplate)
        m_nIDTemplate = nIDTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    m_bModal = false;
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    HWND hWnd = ::CreateDialogParamA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), hParent, DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (!hWnd)
        return FALSE;
    m_bCreated = true;
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    if (!m_hWnd)
        return;
    // A modal window must be ended through the system call so that DialogBoxParamA returns
    // nResult; for a modeless one nResult is dropped.
    if (m_bModal)
        ::EndDialog(m_hWnd, nResult);
    else
        DestroyWindow();
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A rejected value leaves the dialog open for the user to correct.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A modal dialog needs nothing here, since DialogBoxParamA runs its own message loop with
    // keyboard navigation.
    if (m_bModal || !m_hWnd)
        return FALSE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND: {
        // OnCommand gets the first chance, so an override that returns nonzero also keeps IDOK and
        // IDCANCEL from OnOK and OnCancel.
        if (OnCommand(wParam, lParam))
            return 0;
        UINT id = LOWORD(wParam);
        UINT code = HIWORD(wParam);
        // A null lParam lets in menu and accelerator commands, whose code may be 1; other control
        // notifications, such as an edit change, go to Default.
        if (code == BN_CLICKED || lParam == 0) {
            if (id == IDOK) {
                OnOK();
                return 0;
            }
            if (id == IDCANCEL) {
                OnCancel();
                return 0;
            }
            if (OnCmdMsg(id, CN_COMMAND, nullptr))
                return 0;
        }
        return Default();
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
