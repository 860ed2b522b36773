/*
 * Builds the details page from one markup string and refills it on each Update. Update adds up the
 * sizes, bytes and speeds, lets UpdateOne or UpdateSeveral fill the remaining fields, and then
 * writes the totals and the window's caption. The page holds the element pointers from
 * OnInitDialog until ReleaseAll. A priority picked in the combo box goes through OnCtrlNotify to
 * the window, while one set by a refresh is flagged so that it is not taken for a choice.
 */
#include <winsock2.h>
#include <windows.h>

#include "ui/DownPropDetailPP.h"

#include "core/FormatUtils.h"
#include "core/UrlUtils.h"
#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "ui/DownPropDlg.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ITextStyle.h"

namespace
{
// A size of 0xFFFFFFFF is a size nobody knows.
ULONGLONG KnownSize(DWORD size) { return size == 0xFFFFFFFF ? 0 : size; }

// A waiting download gets an empty text instead of the string of its status.
CString StatusText(DWORD status)
{
    if (status == StatusWaiting)
        return CString();
    return ResourceString(GetStatusStringId(status));
}

// The trailing space separates the percent from what follows: 42 gives "42% ", which in the
// caption becomes "42% file.zip".
CString PercentText(int percent)
{
    CString text;
    text.Format("%d%c ", percent, '%');
    return text;
}

}

CDownPropDetailPP::CDownPropDetailPP(CDownPropDlg* pWindow)
    : CDownPropPage(IDD_DOWNPROP_DETAILS, pWindow, IDC_DOWNPROP_HYBRID, 0, true)
{
}

CDownPropDetailPP::~CDownPropDetailPP()
{
    // ReleaseAll has usually run in OnDestroy already, so it depends on ReleaseMarkupPointer
    // leaving each pointer in a state that can be passed again.
    ReleaseAll();
}

CString CDownPropDetailPP::ServerText(IDownloadItem* pItem)
{
    CString text = pItem->GetServer();
    // The socket address is read only in state 2; in any other state the text is the server name
    // alone.
    if (pItem->GetAddressState() == 2) {
        sockaddr_in address = *pItem->GetSockAddr();
        text += " (";
        text += FormatSockAddr(&address, FALSE);
        text += ")";
    }
    return text;
}

BOOL CDownPropDetailPP::OnInitDialog()
{
    CDownPropPage::OnInitDialog();
    // The arguments are matched to the markup purely by position and the compiler does not check
    // them, so a row must be added or moved in both places. The column sets and the bold style are
    // passed by address because the same call creates them and the later rows use them. The widths
    // of each set add up to 100: 20 + 80 and 20 + 40 + 20 + 20.
    PrintMarkup(&m_ctrl,
                "S(%r%b)H(%w%w%r)H(%w%w%w%w%r)"
                "sC(%h%S){T(%t)E(%r)}C(%h){T(%t)E(%r)}C(%h){T(%t)E(%r)}C(%h){T(%t)E(%r)}"
                "sC(%h%S){T(%t)T(%r%s)T(%t)T(%r%s)}C(%h){T(%t)T(%r%s)T(%t)T(%r%s)}C(%h){T(%t)T(%r%s)T(%t)T(%r%s)}"
                "sC(%h){T(%t)c(%r)}",
                &m_pBold, 700, 20, 80, &m_pCols2, 20, 40, 20, 20, &m_pCols4,
                &m_pCols2, StylePercentColumns, "Original URL", &m_pOriginalUrl,
                &m_pCols2, "Real URL", &m_pRealUrl,
                &m_pCols2, "Local Path", &m_pLocalPath,
                &m_pCols2, "Server", &m_pServer,
                &m_pCols4, StylePercentColumns, "Status", &m_pStatus, &m_pBold, "Time left", &m_pTimeLeft, &m_pBold,
                &m_pCols4, "Size", &m_pSize, &m_pBold, "Average speed", &m_pSpeed, &m_pBold,
                &m_pCols4, "Loaded", &m_pLoaded, &m_pBold, "Attempt", &m_pAttempt, &m_pBold,
                &m_pCols2, "Priority", &m_pPriority);
    // The strings are added in the order of the priorities, so an index in the combo box is itself
    // the priority; SetPriority and OnCtrlNotify rely on this.
    if (m_pPriority)
        for (int i = 0; i < GetPriorityCount(); ++i)
            m_pPriority->AddString(FormatPriority(i));
    return TRUE;
}

void CDownPropDetailPP::OnDestroy()
{
    ReleaseAll();
    CDownPropPage::OnDestroy();
}

void CDownPropDetailPP::ReleaseAll()
{
    ReleaseMarkupPointer(m_pOriginalUrl);
    ReleaseMarkupPointer(m_pRealUrl);
    ReleaseMarkupPointer(m_pLocalPath);
    ReleaseMarkupPointer(m_pServer);
    ReleaseMarkupPointer(m_pStatus);
    ReleaseMarkupPointer(m_pTimeLeft);
    ReleaseMarkupPointer(m_pSize);
    ReleaseMarkupPointer(m_pSpeed);
    ReleaseMarkupPointer(m_pLoaded);
    ReleaseMarkupPointer(m_pAttempt);
    ReleaseMarkupPointer(m_pPriority);
    ReleaseMarkupPointer(m_pCols2);
    ReleaseMarkupPointer(m_pCols4);
    ReleaseMarkupPointer(m_pBold);
}

void CDownPropDetailPP::Update(const CDownloadItemArray& downloads)
{
    if (!m_hWnd || downloads.GetSize() == 0)
        return;
    // The sums are 64-bit because they can pass a DWORD: two downloads of 3,000,000,000 bytes give
    // 6,000,000,000. An unknown size adds 0.
    ULONGLONG size = 0, done = 0, speed = 0;
    for (int i = 0; i < downloads.GetSize(); ++i) {
        IDownloadItem* pItem = downloads.GetAt(i);
        size += KnownSize(pItem->GetSize());
        done += pItem->GetBytesDone();
        speed += pItem->GetSpeed();
    }
    if (downloads.GetSize() == 1)
        UpdateOne(downloads.GetAt(0));
    else
        UpdateSeveral(downloads);

    SetTextIfChanged(m_pSize, FormatSizeWithBytes(size));
    // Kept in a member because the tray icon is drawn from it, through GetPercent, after this
    // update.
    m_nPercent = CalcPercent(static_cast<LONGLONG>(size), static_cast<LONGLONG>(done));
    CString loaded = FormatSizeWithBytes(done);
    loaded += " ";
    loaded += PercentText(m_nPercent);
    SetTextIfChanged(m_pLoaded, loaded);
    CString rate = FormatFileSize(static_cast<LONGLONG>(speed), 0);
    rate += ResourceString(IDS_DOWNPROP_PER_SEC);
    SetTextIfChanged(m_pSpeed, rate);

    CString caption = PercentText(m_nPercent);
    if (downloads.GetSize() == 1) {
        caption += downloads.GetAt(0)->GetFileName();
    } else {
        CString count;
        count.Format(ResourceString(IDS_DOWNPROP_CAPTION_COUNT), downloads.GetSize());
        caption += count;
    }
    // Set only when it differs, so a refresh that changes nothing does not redraw the title bar.
    if (m_pWindow && m_pWindow->m_hWnd && m_pWindow->GetWindowText() != caption)
        m_pWindow->SetWindowText(caption);
}

void CDownPropDetailPP::UpdateOne(IDownloadItem* pItem)
{
    SetTextIfChanged(m_pOriginalUrl, pItem->GetOriginalURL());
    SetTextIfChanged(m_pRealUrl, pItem->GetURL());
    SetTextIfChanged(m_pLocalPath, pItem->GetLocalPath());
    SetTextIfChanged(m_pServer, ServerText(pItem));
    SetTextIfChanged(m_pStatus, StatusText(pItem->GetStatus()));
    SetTextIfChanged(m_pTimeLeft, FormatDuration(pItem->GetTimeLeft()));
    CString attempt;
    attempt.Format("%d", pItem->GetAttempt());
    SetTextIfChanged(m_pAttempt, attempt);
    SetPriority(pItem->GetPriority());
}

// Compares each download with the first one. A flag that has become false stays false and skips
// its further comparisons, and its field is then left blank.
void CDownPropDetailPP::UpdateSeveral(const CDownloadItemArray& downloads)
{
    IDownloadItem* pFirst = downloads.GetAt(0);
    CString server = pFirst->GetServer();
    CString folder = pFirst->GetLocalFolder();
    CString serverText = ServerText(pFirst);
    DWORD status = pFirst->GetStatus();
    int priority = pFirst->GetPriority();
    bool sameServer = true, sameFolder = true, sameServerText = true, sameStatus = true, samePriority = true;
    for (int i = 1; i < downloads.GetSize(); ++i) {
        IDownloadItem* pItem = downloads.GetAt(i);
        sameServer = sameServer && server.CompareNoCase(pItem->GetServer()) == 0;
        sameFolder = sameFolder && folder.CompareNoCase(pItem->GetLocalFolder()) == 0;
        sameServerText = sameServerText && serverText.CompareNoCase(ServerText(pItem)) == 0;
        sameStatus = sameStatus && status == pItem->GetStatus();
        samePriority = samePriority && priority == pItem->GetPriority();
    }
    SetTextIfChanged(m_pOriginalUrl, "");
    // For several downloads this field shows the shared server name instead of a URL, and the next
    // one the shared folder instead of a full path.
    SetTextIfChanged(m_pRealUrl, sameServer ? server.GetString() : "");
    SetTextIfChanged(m_pLocalPath, sameFolder ? folder.GetString() : "");
    SetTextIfChanged(m_pServer, sameServerText ? serverText.GetString() : "");
    // The temporary string lives until the end of the whole statement, so its pointer is valid
    // during the call.
    SetTextIfChanged(m_pStatus, sameStatus ? StatusText(status).GetString() : "");
    SetTextIfChanged(m_pTimeLeft, "");
    SetTextIfChanged(m_pAttempt, "");
    // Differing priorities pass -1, which leaves the combo box without a selection.
    SetPriority(samePriority ? priority : -1);
}

void CDownPropDetailPP::SetPriority(int priority)
{
    if (!m_pPriority || m_pPriority->GetCurSel() == priority)
        return;
    // The flag makes OnCtrlNotify ignore a notification raised by SetCurSel. Without it a refresh
    // could write the shown priority back to the downloads as if the user had picked it.
    m_bSettingPriority = true;
    m_pPriority->SetCurSel(priority);
    m_bSettingPriority = false;
}

void CDownPropDetailPP::OnCtrlNotify(int code, IHybridItem* pItem)
{
    // The page has a single combo box, so the notification code is enough and pItem is not
    // examined.
    if (code != NotifyComboSelChanged || m_bSettingPriority || !m_pPriority || !m_pWindow)
        return;
    int priority = m_pPriority->GetCurSel();
    if (priority >= 0)
        m_pWindow->SetPriorityAll(priority);
}
