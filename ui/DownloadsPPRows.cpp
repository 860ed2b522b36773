// The downloads page's rows: made, refreshed, moved and removed as the queued events are applied.
#include "ui/DownloadsPP.h"

#include "core/FileUtils.h"
#include "core/FormatUtils.h"
#include "core/Settings.h"
#include "engine/DownloadList.h"
#include "engine/DownloadParams.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/DownloadSectionsBar.h"
#include "uikit/ColumnSet.h"
#include "uikit/HybridElements.h"
#include "uikit/IHybridItem.h"
#include "uikit/ITextStyle.h"

namespace {

// COM gives one IUnknown pointer per object whichever interface is asked, so these pointers can be
// compared to tell whether two interfaces belong to the same download. The result carries no
// reference and is null for a null object or a failed query.
IUnknown* IdentityOf(IUnknown* object)
{
    IUnknown* unknown = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))) || !unknown)
        return nullptr;
    unknown->Release();   // the caller holds the object
    return unknown;
}

}  // namespace

// The unknown text stands for the total when bytes have arrived but total is 0. Equal values, 0
// and 0 included, show one size; otherwise both sizes appear: done 50 of total 200 takes the last
// form, with the percent in brackets.
CString CDownloadsPP::FormatProgress(ULONGLONG done, ULONGLONG total, const char* unknown)
{
    CString doneText = FormatFileSize(static_cast<LONGLONG>(done), 0);
    CString text;
    if (total == 0 && done > 0) {
        text.Format("%s / %s", doneText.GetString(), unknown ? unknown : "");
        return text;
    }
    int percent = CalcPercent(static_cast<LONGLONG>(total), static_cast<LONGLONG>(done));
    if (done == total)
        text.Format("%s (%d%c)", doneText.GetString(), percent, '%');
    else
        text.Format("%s / %s (%d%c)", doneText.GetString(), FormatFileSize(static_cast<LONGLONG>(total), 0).GetString(),
                    percent, '%');
    return text;
}

// Compares identities row by row and returns -1 for a null download or no match. With countPending
// TRUE, a row whose removal is still queued counts as gone; the event handlers below pass FALSE
// because they must still reach such a row to remove it.
int CDownloadsPP::FindRow(IUnknown* download, BOOL countPending)
{
    IUnknown* identity = IdentityOf(download);
    if (!identity)
        return -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].pIdentity == identity) {
            if (countPending && m_events.IsRemovalPending(identity))
                return -1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The lock covers both the index check and the pending test. The returned pointer has no added
// reference: the row's own reference keeps the download alive, and RemoveRowAt gives it up.
IDownloadItem* CDownloadsPP::GetRowDownload(int index)
{
    CSingleLock lock(&m_events.GetLock(), TRUE);
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    if (m_events.IsRemovalPending(m_rows[index].pIdentity))
        return nullptr;
    return m_rows[index].pDownload;
}

CString CDownloadsPP::GetCellText(int index, int column)
{
    if (index < 0 || index >= GetRowCount() || column < 1 || column > 4 || !m_rows[index].pText[column])
        return CString();
    return m_rows[index].pText[column]->GetText();
}

// By list position, the row goes before the first row whose download has a greater list index:
// with rows at 0, 2 and 5, a download at 3 goes to row 2. Otherwise, or when none is greater, it
// goes to the end. Returns the row's index, or -1 when its item could not be made.
int CDownloadsPP::AddRowAt(IDownloadItem* download, BOOL byListPosition, BOOL select)
{
    size_t at = m_rows.size();
    if (byListPosition) {
        int listIndex = download->GetListIndex();
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].pDownload->GetListIndex() > listIndex) {
                at = i;
                break;
            }
        }
    }
    CRow row;
    row.pDownload = download;
    // The row's own reference, released in RemoveRowAt, or below when no item comes back.
    download->AddRef();
    row.pIdentity = IdentityOf(download);
    IHybridItem* before = at < m_rows.size() ? m_rows[at].pItem : nullptr;
    PrintMarkup(&m_rowsCtrl, "C(%h%r%I%S%b)", &m_pColumns, &row.pItem,
                static_cast<int>(reinterpret_cast<INT_PTR>(download)), StyleFramed, &before);
    if (!row.pItem) {
        download->Release();
        return -1;
    }
    // A finished download whose file is not at its local path gets its first text cell in grey.
    // RefreshCells does not test this again, so the style stays as chosen here.
    BOOL grey = download->IsFinished() && !FileExists(download->GetLocalPath());
    for (int column = 1; column <= 4; ++column) {
        ITextStyle** style = column == 1 && grey ? &m_pGrey : &m_pNormal;
        PrintMarkup(&m_rowsCtrl, "C(%p){T(%n%s%r)}", &row.pItem, column, reinterpret_cast<INT_PTR>(style),
                    &row.pText[column]);
    }
    if (row.pText[1])
        row.pText[1]->SetTextFlags(StyleMultiLine);
    row.pBar = new CDownloadSectionsBar;
    row.pBar->AddRef();
    PrintMarkup(&m_rowsCtrl, "C(%p){U(%n%o)}", &row.pItem, 5, static_cast<IHybridElement*>(row.pBar));
    PrintMarkup(&m_rowsCtrl, "C(%p){P(%n%r)}", &row.pItem, 0, &row.pPicture);
    if (select)
        row.pItem->SetSelected(true);
    // The row must be in m_rows before RefreshCells, which finds it by index and fills the cells
    // made empty above.
    m_rows.insert(m_rows.begin() + at, row);
    m_bRowsChanged = TRUE;
    RefreshCells(static_cast<int>(at));
    return static_cast<int>(at);
}

void CDownloadsPP::RemoveRowAt(int index)
{
    if (index < 0 || index >= GetRowCount())
        return;
    CRow row = m_rows[index];
    m_rows.erase(m_rows.begin() + index);
    m_bRowsChanged = TRUE;
    if (row.pItem) {
        m_rowsCtrl.RemoveItem(row.pItem);
        row.pItem->Release();
    }
    for (ITextElement* text : row.pText)
        if (text)
            text->Release();
    if (row.pPicture)
        row.pPicture->Release();
    if (row.pBar)
        row.pBar->Release();
    row.pDownload->Release();
}

void CDownloadsPP::RemoveAllRows()
{
    while (!m_rows.empty())
        RemoveRowAt(GetRowCount() - 1);
}

// A negative column refreshes every cell, 0 to 5 just that one. An index of -1 is ignored, so
// callers can pass on FindRow's result unchecked.
void CDownloadsPP::RefreshCells(int index, int column)
{
    if (index < 0 || index >= GetRowCount())
        return;
    CRow& row = m_rows[index];
    if (m_events.IsRemovalPending(row.pIdentity))
        return;
    IDownloadItem* d = row.pDownload;
    ::InterlockedIncrement(&m_nRefreshes);
    if ((column < 0 || column == 0) && row.pPicture) {
        DWORD bitmap = static_cast<DWORD>(GetStatusBitmap(d->GetStatus()));
        if (bitmap != row.nBitmap) {
            row.nBitmap = bitmap;
            row.pPicture->SetBitmap(bitmap, 0xC0C0C0);
        }
    }
    if ((column < 0 || column == 1) && row.pText[1]) {
        CString text;
        if (GetShowDownloadFullPath()) {
            text = d->GetURL();
        } else {
            text = d->GetFileName();
            if (text.IsEmpty())
                text.LoadString(IDS_DOWNPROP_REDIRECTED);
        }
        row.pText[1]->SetTextFlags(GetWrapURLs() ? StyleMultiLine : StyleDraggable);
        row.pText[1]->SetText(text);
    }
    if ((column < 0 || column == 2) && row.pText[2])
        row.pText[2]->SetText(FormatDuration(d->GetTimeLeft()));
    if ((column < 0 || column == 3) && row.pText[3])
        row.pText[3]->SetText(FormatDownloadStatus(d));
    if ((column < 0 || column == 4) && row.pText[4]) {
        DWORD done = 0, total = 0;
        // While the file is being moved, the cell counts the move's progress instead of the
        // downloaded bytes.
        if (d->GetStatus() == StatusMoving) {
            d->GetRelocationProgress(&done, &total);
        } else {
            done = d->GetBytesDone();
            total = d->GetSize();
        }
        if (m_csUnknownSize.IsEmpty())
            m_csUnknownSize.LoadString(IDS_DL_SIZE_UNKNOWN);
        row.pText[4]->SetText(FormatProgress(done, total, m_csUnknownSize));
    }
    if ((column < 0 || column == 5) && row.pBar)
        row.pBar->SetDownload(d);
}

void CDownloadsPP::RefreshColumn(int column)
{
    for (int i = 0; i < GetRowCount(); ++i)
        RefreshCells(i, column);
    m_rowsCtrl.RequestLayout();
}

// ---------------------------------------------------------------------------------------------------------
// The row-event queue's target (user-interface thread, page lock held)

BOOL CDownloadsPP::HasRow(IUnknown* download) { return FindRow(download, FALSE) >= 0; }

BOOL CDownloadsPP::PassesFilters(IDownloadItem* download)
{
    // Held through the whole match, so code that takes the same lock cannot change m_filters under
    // it.
    CSingleLock lock(&m_filterLock, TRUE);
    return download->MatchesFilter(&m_filters);
}

void CDownloadsPP::AddRow(IDownloadItem* download) { AddRowAt(download, FALSE, FALSE); }

void CDownloadsPP::RemoveRow(IUnknown* download)
{
    RemoveRowAt(FindRow(download, FALSE));
    m_prompts.RemoveDownload(download);
}

void CDownloadsPP::RefreshRow(IUnknown* download) { RefreshCells(FindRow(download, FALSE)); }

// Each listed download's row is taken out and made anew at its list position, selected; downloads
// without a row are skipped.
void CDownloadsPP::ReorderRows(CReorderRequest* request)
{
    for (int i = 0; i < request->m_items.GetSize(); ++i) {
        IDownloadItem* download = request->m_items[i];
        int index = FindRow(download, FALSE);
        if (index < 0)
            continue;
        // Read before the removal, since the new row has a different item and the focus must be
        // put on it by hand.
        bool focused = m_rowsCtrl.IsFocusItem(m_rows[index].pItem);
        // RemoveRowAt releases the row's reference, which may be the last; this one keeps the
        // download alive until the new row holds its own.
        download->AddRef();
        RemoveRowAt(index);
        int added = AddRowAt(download, TRUE, TRUE);
        download->Release();
        if (focused && added >= 0) {
            m_rowsCtrl.SetCurrentItem(m_rows[added].pItem, true);
            m_rowsCtrl.EnsureVisible(m_rows[added].pItem);
        }
    }
    m_rowsCtrl.RequestLayout();
}
