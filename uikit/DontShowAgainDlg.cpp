/*
 * Asks a question and, once the user has ticked the box, replays the stored answer instead of
 * asking again. DontShowAgainMessageBox looks the text up with FindRememberedAnswer and runs the
 * dialog only on a miss; the dialog's OnCommand stores the clicked button through RememberAnswer.
 * Both sides share one registry layout of numbered sub-keys, each holding a text and an answer. An
 * answer of 0 stands for "none", which works because no button shown has that id.
 */
#include "uikit/DontShowAgainDlg.h"

#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "resources/resource.h"

namespace {

const char kStoreName[] = "DontShowAgain";
const char kTextValue[] = "Str";
const char kAnswerValue[] = "DefBtn";
// The lookup reads this many indexes; the writer appends past them if it must.
const int kLookupIndexes = 100;

CString IndexName(int nIndex)
{
    CString name;
    name.Format("%d", nIndex);
    return name;
}

}  // namespace

int FindRememberedAnswer(const char* lpszText)
{
    if (!lpszText)
        return 0;
    CRegistryKey store;
    if (!store.Open(HKEY_CURRENT_USER, GetRegistryPath(kStoreName)))
        return 0;
    for (int i = 0; i < kLookupIndexes; ++i) {
        CRegistryKey entry;
        if (!entry.Open(store, IndexName(i)))
            continue;
        CString text;
        DWORD answer = 0;
        // An entry counts only when both values can be read. strcmp is case-sensitive, so any
        // change of wording asks the question again.
        if (entry.ReadString(kTextValue, &text) && entry.ReadDWord(kAnswerValue, &answer) &&
            strcmp(text, lpszText) == 0)
            return static_cast<int>(answer);
    }
    return 0;
}

BOOL RememberAnswer(const char* lpszText, int nCommand)
{
    CString path = GetRegistryPath(kStoreName);
    CRegistryKey store;
    if (!store.Open(HKEY_CURRENT_USER, path) && !store.Create(HKEY_CURRENT_USER, path))
        return FALSE;
    int n = 0;
    // Stops at the first index that cannot be opened: with "0", "1" and "3" present, n ends at 2.
    for (;; ++n) {
        CRegistryKey probe;
        if (!probe.Open(store, IndexName(n)))
            break;
    }
    CRegistryKey entry;
    if (!entry.Create(store, IndexName(n)))
        return FALSE;
    // The answer is written only after the text succeeded; an entry with the text alone is skipped
    // by the lookup.
    return entry.WriteString(kTextValue, lpszText ? lpszText : "") &&
           entry.WriteDWord(kAnswerValue, static_cast<DWORD>(nCommand));
}

int DontShowAgainMessageBox(const char* lpszText, UINT nType)
{
    if (int remembered = FindRememberedAnswer(lpszText))
        return remembered;
    CDontShowAgainDlg dlg(lpszText, nType);
    return static_cast<int>(dlg.DoModal());
}

int DontShowAgainMessageBoxFromId(UINT nIDString, UINT nType)
{
    CString text;
    text.LoadString(nIDString);
    return DontShowAgainMessageBox(text, nType);
}

CDontShowAgainDlg::CDontShowAgainDlg(const char* lpszText, UINT nType, CWnd* pParent)
    : CDialog(IDD_DONTSHOWAGAIN, pParent), m_strText(lpszText ? lpszText : ""), m_nType(nType), m_nDontShow(0)
{
}

void CDontShowAgainDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_DONTSHOWAGAIN_TEXT, m_strText);
    DDX_Check(pDX, IDC_DONTSHOWAGAIN_CHECK, m_nDontShow);
}

int CDontShowAgainDlg::ButtonSet(const UINT** ppSet) const
{
    static const UINT kYesNo[] = {IDNO, IDYES};
    static const UINT kOkCancel[] = {IDCANCEL, IDOK};
    *ppSet = nullptr;
    // The type is tested by bits, so MB_YESNO | MB_ICONQUESTION (0x24) selects Yes/No through bit
    // 4.
    if (m_nType & MB_YESNO)
        *ppSet = kYesNo;
    else if (m_nType & MB_OKCANCEL)
        *ppSet = kOkCancel;
    return *ppSet ? 2 : 0;
}

BOOL CDontShowAgainDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText("Tarnwick");
    m_btnCancel.Attach(GetDlgItem(IDCANCEL));
    m_icon.Attach(GetDlgItem(IDC_DONTSHOWAGAIN_ICON));

    const char* iconName = nullptr;
    // OK/Cancel gets the exclamation mark even when the question flag is set too. These are shared
    // system icons and must not be destroyed.
    if (m_nType & MB_OKCANCEL)
        iconName = IDI_EXCLAMATION;
    else if (m_nType & MB_ICONQUESTION)
        iconName = IDI_QUESTION;
    if (iconName)
        m_icon.SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconA(nullptr, iconName)));

    const UINT* pSet = nullptr;
    int nSet = ButtonSet(&pSet);
    if (nSet) {
        // The set's first button takes Cancel's place, the second stands just left of it.
        RECT rcCancel;
        m_btnCancel.GetWindowRect(&rcCancel);
        // A child window is positioned in its parent's client coordinates, so the screen rectangle
        // is converted first.
        ScreenToClient(&rcCancel);
        // Buttons are laid out from right to left. With Cancel at x = 200 and 75 wide the step is
        // 80, so a Yes/No box puts No at 200 and Yes at 120.
        const int step = (rcCancel.right - rcCancel.left) + 5;
        int x = rcCancel.left;
        static const UINT kTemplateOrder[] = {IDCANCEL, IDOK, IDNO, IDYES};
        for (UINT id : kTemplateOrder) {
            HWND hButton = GetDlgItem(static_cast<int>(id));
            bool inSet = false;
            for (int i = 0; i < nSet; ++i)
                inSet = inSet || pSet[i] == id;
            if (!inSet) {
                ::ShowWindow(hButton, SW_HIDE);
                // A hidden button leaves x alone, so the shown ones stand without a gap.
                continue;
            }
            ::SetWindowPos(hButton, nullptr, x, rcCancel.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            x -= step;
        }
    }
    m_nDontShow = 0;
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDontShowAgainDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    // BN_CLICKED is 0, so the IDOK and IDCANCEL commands that Enter and Esc produce pass this test
    // like real clicks. Ticking the box must not end the dialog.
    if (id == IDC_DONTSHOWAGAIN_CHECK || HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    // Must come before the test of m_nDontShow, which otherwise still holds the 0 from
    // OnInitDialog.
    UpdateData(TRUE);
    // Enter in a Yes/No box reaches the hidden default OK button: that is neither answer, so it is not
    // remembered (callers would take it for a silent "No" for ever).
    const bool enterInYesNo = id == IDOK && (m_nType & MB_YESNO);
    if (m_nDontShow && !enterInYesNo)
        RememberAnswer(m_strText, id);
    EndDialog(id);
    return TRUE;
}
