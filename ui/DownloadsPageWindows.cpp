// The page's windows as this build has them: the Delete question is a Yes/No message, the search asks for
// its text alone (the other options come from the settings), downloads have no properties windows yet, and
// the Graphic column shows the progress as a bar.
#include "ui/DownloadsPageWindows.h"

#include <shellapi.h>

#include <atomic>

#include "classlib/Dialog.h"
#include "classlib/MessageBox.h"
#include "core/FindInfo.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/CountedDialog.h"
#include "ui/ModalUI.h"
#include "uikit/ProgressElement.h"

namespace {

// Null means that ShellExploreFolder calls the real shell.
std::atomic<PFN_SHELLEXPLORE> g_explore{nullptr};

class CFindTextDlg : public CCountedDialog
{
public:
    CFindTextDlg() : CCountedDialog(IDD_DL_FIND_TEXT) {}
    CString m_csText;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_DL_FIND_TEXT, m_csText); }
    void OnOK() override
    {
        if (!UpdateData(TRUE))
            return;
        // An empty text keeps the dialog open with the focus back in the field, so IDOK guarantees
        // a text to search for.
        if (m_csText.IsEmpty()) {
            ::SetFocus(::GetDlgItem(m_hWnd, IDC_DL_FIND_TEXT));
            return;
        }
        EndDialog(IDOK);
    }
};

}  // namespace

// The flags add up: with only bFailed set, a finished download without an error is refused.
BOOL CDeleteChoice::Accepts(IDownloadItem* download) const
{
    if (!download)
        return FALSE;
    if (bAll)
        return TRUE;
    return (bFailed && download->HasError()) || (bFinished && download->IsFinished()) ||
           (bScheduled && download->GetSuperStatus() == StatusScheduled);
}

// Only total is used. No is the default button, so Enter alone deletes nothing, and any answer but
// Yes leaves choice unchanged; Yes clears it and sets bAll.
BOOL AskDeleteDownloads(HWND, int total, int, int, int, CDeleteChoice& choice)
{
    if (total <= 0)
        return FALSE;
    BeginModalUI();
    int answer = AfxMessageBox(IDS_DL_DELETE_QUESTION, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EndModalUI();
    if (answer != IDYES)
        return FALSE;
    choice = CDeleteChoice();
    choice.bAll = TRUE;
    return TRUE;
}

CFindInfo* AskFindOptions(HWND)
{
    CFindTextDlg dlg;
    if (dlg.DoModal() != IDOK)
        return nullptr;
    CFindInfo* info = new CFindInfo;
    // The stored options go in first, so that the typed text replaces whatever text came with
    // them.
    GetFindInfo(info);
    info->csText = dlg.m_csText;
    return info;
}

HWND CreateDownloadPropertiesWindow(const std::vector<IDownloadItem*>&) { return nullptr; }

BOOL IsPropertiesWindowOf(HWND, const std::vector<IDownloadItem*>&) { return FALSE; }

// Sent, not posted: the window has handled the command when this returns. A null or already
// destroyed handle is ignored.
void ClosePropertiesWindow(HWND hWnd)
{
    if (hWnd && ::IsWindow(hWnd))
        ::SendMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
}

IHybridElement* CreateSectionsBarElement() { return new CProgressElement; }

void UpdateSectionsBarElement(IHybridElement* pElement, IDownloadItem* download)
{
    IProgressElement* bar = nullptr;
    if (!pElement || !download ||
        FAILED(pElement->QueryInterface(IID_IProgressElement, reinterpret_cast<void**>(&bar))) || !bar)
        return;
    ULONGLONG size = download->GetSize();
    ULONGLONG done = download->GetBytesDone();
    // An unknown size (0) of a finished download is replaced by the bytes done, so the bar is
    // full: size 0 and done 700 give total 700 and position 700. Unfinished, the total stays 0.
    bar->SetTotal(size ? size : (download->IsFinished() ? done : 0));
    bar->SetPos(done);
    bar->Release();
}

PFN_SHELLEXPLORE SetShellExploreHandler(PFN_SHELLEXPLORE pfn) { return g_explore.exchange(pfn); }

BOOL ShellExploreFolder(HWND hOwner, const char* lpszFolder)
{
    if (PFN_SHELLEXPLORE pfn = g_explore.load())
        return pfn(hOwner, lpszFolder);
    // ShellExecute reports success with a value above 32; 32 and below are error codes.
    return reinterpret_cast<INT_PTR>(::ShellExecuteA(hOwner, "explore", lpszFolder, nullptr, nullptr,
                                                     SW_SHOWNORMAL)) > 32;
}
