/*
 * Prints a page into the HybridCtrl and then keeps it current through pointers the markup handed
 * back. Column sets and styles are made in OnInitDialog and stay until ReleaseAll, while the row
 * elements belong to a layout that Update prints when the list holds exactly one download and
 * drops when it does not. Later updates change texts, colours, bar positions and the icon in
 * place. The pointers are counted references, and releasing also clears them, so OnDestroy and the
 * destructor can both call ReleaseAll.
 */
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include "ui/DownPropGeneralPP.h"

#include "core/FormatUtils.h"
#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ITextStyle.h"

namespace
{
// COLORREF is 0x00BBGGRR, so this is pure red and the next value a mid green.
const COLORREF kBlocksResume = 0x0000FF;
const COLORREF kAllowsResume = 0x008000;
}

CDownPropGeneralPP::CDownPropGeneralPP(CDownPropDlg* pWindow)
    : CDownPropPage(IDD_DOWNPROP_GENERAL, pWindow, IDC_DOWNPROP_HYBRID, 0, true)
{
}

CDownPropGeneralPP::~CDownPropGeneralPP()
{
    ReleaseAll();
}

BOOL CDownPropGeneralPP::OnInitDialog()
{
    CDownPropPage::OnInitDialog();
    // Arguments follow the format strictly: the widths of a group, then the address that receives
    // the object. These widths are starting values that SetColumnWidths replaces as soon as the
    // control has a width.
    PrintMarkup(&m_ctrl, "H(%w,%w,%w,%r)H(%w,%w,%r)H(%w,%w,%w,%r)H(%w,%w,%w,%w,%r)S(%b,%r)S(%r)",
                40, 40, 200, &m_pCols3a, 40, 240, &m_pCols2, 5, 35, 240, &m_pCols3b, 40, 40, 50, 150, &m_pCols4,
                700, &m_pBold, &m_pPlain);
    RECT rc;
    m_ctrl.GetClientRect(&rc);
    SetColumnWidths(rc.right);
    return TRUE;
}

void CDownPropGeneralPP::OnDestroy()
{
    ReleaseAll();
    CDownPropPage::OnDestroy();
}

void CDownPropGeneralPP::ReleaseLayout()
{
    // Drops the row elements but keeps the column sets and styles, which the next PrintLayout
    // needs.
    ReleaseMarkupPointer(m_pIcon);
    ReleaseMarkupPointer(m_pName);
    ReleaseMarkupPointer(m_pServer);
    ReleaseMarkupPointer(m_pResume);
    ReleaseMarkupPointer(m_pProgressText);
    ReleaseMarkupPointer(m_pTimeText);
    ReleaseMarkupPointer(m_pStatusRow);
    ReleaseMarkupPointer(m_pStatus);
    ReleaseMarkupPointer(m_pAfterStatus);
    ReleaseMarkupPointer(m_pProgress);
    ReleaseMarkupPointer(m_pRelocationRow);
    ReleaseMarkupPointer(m_pRelocation);
}

void CDownPropGeneralPP::ReleaseAll()
{
    ReleaseLayout();
    ReleaseMarkupPointer(m_pCols3a);
    ReleaseMarkupPointer(m_pCols2);
    ReleaseMarkupPointer(m_pCols3b);
    ReleaseMarkupPointer(m_pCols4);
    ReleaseMarkupPointer(m_pBold);
    ReleaseMarkupPointer(m_pPlain);
    // An icon from SHGetFileInfo belongs to the caller, but one from LoadIcon is shared and must
    // not be destroyed; m_bShellIcon tells them apart.
    if (m_hIcon && m_bShellIcon)
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
    m_bShellIcon = false;
    m_downloads.RemoveAll();
}

void CDownPropGeneralPP::OnCtrlSized(int cx, int cy)
{
    SetColumnWidths(cx);
}

void CDownPropGeneralPP::SetColumnWidths(int width)
{
    // The four sets are made and released together, so testing one covers all of them.
    if (!m_pCols2 || width <= 0)
        return;
    auto atLeast0 = [](int v) { return v > 0 ? v : 0; };
    // For a width of 500, c is 70: the status row gets 40, 70 and 350, the site row 40, 70, 200
    // and 150, and both end 40 short of the right edge.
    int c = atLeast0((width - 80) / 6);
    m_pCols2->SetWidth(0, 40);
    m_pCols2->SetWidth(1, atLeast0(width - 80));
    m_pCols3a->SetWidth(0, 40);
    m_pCols3a->SetWidth(1, c);
    m_pCols3a->SetWidth(2, 5 * c);
    m_pCols3b->SetWidth(0, 5);
    m_pCols3b->SetWidth(1, 35);
    m_pCols3b->SetWidth(2, atLeast0(width - 40));
    m_pCols4->SetWidth(0, 40);
    m_pCols4->SetWidth(1, c);
    m_pCols4->SetWidth(2, atLeast0(width - c - 230));
    m_pCols4->SetWidth(3, 150);
    m_ctrl.RequestLayout();
}

void CDownPropGeneralPP::PrintLayout()
{
    // The row following the status row is kept in m_pAfterStatus, because UpdateRelocation places
    // its own row by it.
    PrintMarkup(&m_ctrl,
                "sC(%h){TP(%r)T(%r%s)}C{s(%S)}C(%h){TT(%t)T(%r)T(%s%r)}sC(%h){TT(%r)}sC(%h){TT(%r)}"
                "sC(%h%r){TT(%t)T(%r%s)}C(%C){s}C(%h){p(%r%n)}",
                &m_pCols3b, &m_pIcon, &m_pName, &m_pBold, StyleSecondVariant,
                &m_pCols4, "Site", &m_pServer, &m_pPlain, &m_pResume,
                &m_pCols2, &m_pProgressText, &m_pCols2, &m_pTimeText,
                &m_pCols3a, &m_pStatusRow, "Status", &m_pStatus, &m_pBold, &m_pAfterStatus,
                &m_pCols2, &m_pProgress, 1);
}

void CDownPropGeneralPP::Update(const CDownloadItemArray& downloads)
{
    if (!m_hWnd)
        return;
    m_downloads.RemoveAll();
    for (int i = 0; i < downloads.GetSize(); ++i)
        m_downloads.Add(downloads.GetAt(i));
    // An empty list counts as several. The layout is rebuilt only on a change, and its references
    // are released before the reset so that no stale element is updated.
    int wanted = m_downloads.GetSize() == 1 ? LayoutOne : LayoutSeveral;
    if (m_layout != wanted) {
        ReleaseLayout();
        m_ctrl.Reset(true);
        if (wanted == LayoutOne)
            PrintLayout();
        m_layout = wanted;
    }
    if (wanted != LayoutOne)
        return;

    IDownloadItem* pItem = m_downloads.GetAt(0);
    DWORD size = pItem->GetSize();
    DWORD done = pItem->GetBytesDone();
    CString name = pItem->GetFileName();
    if (name.IsEmpty())
        name = ResourceString(IDS_DOWNPROP_REDIRECTED);
    SetTextIfChanged(m_pName, name);
    SetTextIfChanged(m_pServer, pItem->GetServer());
    if (size != 0) {
        bool blocks = pItem->IsRangesReset() != FALSE;
        if (m_pPlain)
            m_pPlain->SetTextColor(blocks ? kBlocksResume : kAllowsResume);
        SetTextIfChanged(m_pResume,
                         ResourceString(blocks ? IDS_DOWNPROP_BLOCKS_RESUME : IDS_DOWNPROP_ALLOWS_RESUME));
        // The colour sits in the style and SetTextIfChanged skips an equal text, so the element is
        // invalidated here for a colour change to show.
        if (m_pResume)
            m_pResume->Invalidate();
    } else {
        SetTextIfChanged(m_pResume, "");
    }
    CString progress;
    // The string resource is the format: a translation must keep three string placeholders, in the
    // order done, size, speed.
    progress.Format(ResourceString(IDS_DOWNPROP_PROGRESS), FormatFileSize(done, 0).GetString(),
                    FormatFileSize(size, 0).GetString(), FormatFileSize(pItem->GetSpeed(), 0).GetString());
    SetTextIfChanged(m_pProgressText, progress);
    CString completion;
    completion.Format(ResourceString(IDS_DOWNPROP_COMPLETED_IN), FormatDuration(pItem->GetTimeLeft()).GetString());
    SetTextIfChanged(m_pTimeText, completion);
    SetTextIfChanged(m_pStatus, FormatDownloadStatus(pItem));
    if (m_pProgress) {
        m_pProgress->SetTotal(size);
        m_pProgress->SetPos(done);
    }
    UpdateRelocation(pItem);
    UpdateIcon(pItem);
}

void CDownPropGeneralPP::UpdateRelocation(IDownloadItem* pItem)
{
    bool moving = pItem->GetStatus() == StatusMoving;
    // m_pRelocationRow doubles as the mark that the second bar is shown, so the row is printed
    // once when a move starts and removed once when it ends.
    if (moving && !m_pRelocationRow && m_pAfterStatus) {
        PrintMarkup(&m_ctrl, "C(%h%b%C){Tp(%r)}", &m_pCols2, &m_pAfterStatus, &m_pRelocationRow, &m_pRelocation);
    } else if (!moving && m_pRelocationRow) {
        m_ctrl.RemoveItem(m_pRelocationRow);
        ReleaseMarkupPointer(m_pRelocationRow);
        ReleaseMarkupPointer(m_pRelocation);
    }
    if (moving && m_pRelocation) {
        DWORD done = 0, total = 0;
        pItem->GetRelocationProgress(&done, &total);
        m_pRelocation->SetTotal(total);
        m_pRelocation->SetPos(done);
    }
}

void CDownPropGeneralPP::UpdateIcon(IDownloadItem* pItem)
{
    bool complete = pItem->GetSize() != 0 && pItem->GetSize() == pItem->GetBytesDone();
    // With a size of 100, the icon is fetched at the first update, reused up to 99 bytes, fetched
    // again at 100 and then kept.
    if (m_hIcon && (m_bComplete || !complete)) {
        // Set on each update, since a newly printed layout has an icon element without an icon.
        if (m_pIcon)
            m_pIcon->SetIcon(m_hIcon);
        return;
    }
    // Taken once, and once more when the file is complete (its type may only show then).
    m_bComplete = complete;
    // The old handle is destroyed at the end, once the element has the new one, so the element is
    // not left with a dead handle.
    HICON hOld = m_bShellIcon ? m_hIcon : nullptr;
    m_hIcon = nullptr;
    m_bShellIcon = false;
    if (!pItem->GetFileName().IsEmpty()) {
        SHFILEINFOA info = {};
        if (::SHGetFileInfoA(pItem->GetLocalPath(), 0, &info, sizeof(info), SHGFI_ICON) && info.hIcon) {
            m_hIcon = info.hIcon;
            m_bShellIcon = true;
        }
    }
    if (!m_hIcon)
        m_hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_DOWNPROP_FILE));
    if (m_pIcon)
        m_pIcon->SetIcon(m_hIcon);
    if (hOld)
        ::DestroyIcon(hOld);
}
