// The folder tree and the file list of the FTP browser window.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>

#include <ctime>

#include "core/FormatUtils.h"
#include "core/UrlText.h"
#include "core/Wildcard.h"
#include "ftpbrowser/FTPBrowserDlg.h"
#include "resources/resource.h"

namespace {

// Tree images of bitmap 199.
enum { ImageOpen = 0, ImageClosed = 1, ImageListingA = 2, ImageListingB = 3, ImageFailed = 4, ImageLocked = 5 };

// Names are kept URL-encoded in the node; decoding works on a copy, so "a%20b" shows as "a b" and
// the node keeps its own form.
CString DecodedName(IBrowserNode* pNode)
{
    CString name = pNode->GetName();
    UrlDecode(name);
    return name;
}

// With bEmptyAtMidnight a time of exactly 00:00:00 gives an empty text, while 00:00:01 is still
// formatted.
CString FormatLocal(time_t t, const char* pszFormat, bool bEmptyAtMidnight)
{
    struct tm local = {};
    const struct tm* pLocal = std::localtime(&t);
    // localtime returns null for a time it can't represent, which leaves the column blank.
    if (!pLocal)
        return CString();
    local = *pLocal;
    if (bEmptyAtMidnight && local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0)
        return CString();
    char buffer[64] = "";
    std::strftime(buffer, sizeof(buffer), pszFormat, &local);
    return CString(buffer);
}

}  // namespace

// Null stands for no item and also for a placeholder, whose item data is 0. No reference is added
// for the caller.
IBrowserFolder* CFTPBrowserDlg::TreeFolder(HTREEITEM hItem) const
{
    return hItem ? reinterpret_cast<IBrowserFolder*>(m_tree.GetItemData(hItem)) : nullptr;
}

// Null when the row doesn't exist or is the ".." row, which carries no node. The pointer is
// borrowed from the row.
IBrowserNode* CFTPBrowserDlg::RowNode(int nRow) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nRow;
    if (!::SendMessageA(m_hList, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<IBrowserNode*>(item.lParam);
}

int CFTPBrowserDlg::RowCount() const { return ListView_GetItemCount(m_hList); }

int CFTPBrowserDlg::FocusedRow() const { return ListView_GetNextItem(m_hList, -1, LVNI_FOCUSED); }

// The dummy child gives a folder its expand button before its subfolders are known. Its item data
// of 0 is how TreeFolder tells it from a real folder.
void CFTPBrowserDlg::InsertPlaceholder(HTREEITEM hItem) { m_tree.InsertItem("-", 0, ImageListingA, ImageListingA, hItem); }

// Takes over the reference that comes with pFolder: it ends up as the tree item's data, or is
// released on each path that makes no item.
void CFTPBrowserDlg::OnNewFolder(IBrowserFolder* pFolder, HTREEITEM hParent)
{
    if (!pFolder)
        return;
    if (!m_tree.m_hWnd || (hParent != TVI_ROOT && TreeFolder(hParent) == nullptr)) {
        // Its parent item went away while the message was under way.
        pFolder->StopSubfolders();
        pFolder->Release();
        return;
    }
    CString name = DecodedName(pFolder);
    HTREEITEM hItem = m_tree.InsertItem(name, reinterpret_cast<LPARAM>(pFolder), ImageListingA, ImageListingA, hParent);
    if (!hItem) {
        pFolder->Release();
        return;
    }
    UpdateFolderImages(hItem, pFolder);
    if (hParent != TVI_ROOT) {
        // The flag keeps OnTreeItemExpanding from listing the parent's subfolders again when the
        // expansion is only meant to show the new child.
        m_bExpandingSelf = true;
        m_tree.Expand(hParent, TVE_EXPAND);
        m_bExpandingSelf = false;
    }
    pFolder->SetTreeItem(hItem);
    if (pFolder->MayHaveSubfolders())
        InsertPlaceholder(hItem);
    // The placeholder has to be in by now, because an item without children can't be expanded.
    // m_bExpandingSelf is left clear so that OnTreeItemExpanding starts the listing.
    if (hParent == TVI_ROOT) {
        // A new root: its subfolders are listed at once and its files shown.
        m_tree.Expand(hItem, TVE_EXPAND);
        m_tree.SelectItem(hItem);
    }
}

// Takes over the reference that comes with pFile: the new row keeps it, otherwise it is released
// here.
void CFTPBrowserDlg::OnNewFile(IBrowserFile* pFile)
{
    if (!pFile)
        return;
    // Only files of the folder shown now are listed (a delivery may still be under way for the last one).
    IBrowserFolder* pParent = nullptr;
    bool bCurrent = pFile->GetParentFolder(&pParent) && pParent == m_pCurrent;
    // Only the pointer's identity mattered, so the parent's reference can go at once.
    if (pParent)
        pParent->Release();
    CString name = DecodedName(pFile);
    if (!bCurrent || !m_hList || !MatchWildcardList(name, m_csFilter)) {
        pFile->StopListing();
        pFile->Release();
        return;
    }
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = RowCount();
    item.pszText = const_cast<char*>(name.GetString());
    // The cast to IBrowserNode comes first because RowNode reads the value back as exactly that
    // type; another base's address could differ.
    item.lParam = reinterpret_cast<LPARAM>(static_cast<IBrowserNode*>(pFile));
    int row = static_cast<int>(::SendMessageA(m_hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (row < 0) {
        pFile->Release();
        return;
    }
    CString size = FormatFileSize(static_cast<LONGLONG>(pFile->GetSize()), 0);
    CString date = FormatLocal(pFile->GetDate(), "%x", false);
    // A date without a time of day reads as midnight, so its time column stays empty.
    CString time = FormatLocal(pFile->GetDate(), "%X", true);
    ListView_SetItemText(m_hList, row, 1, const_cast<char*>(size.GetString()));
    ListView_SetItemText(m_hList, row, 2, const_cast<char*>(date.GetString()));
    ListView_SetItemText(m_hList, row, 3, const_cast<char*>(time.GetString()));
}

// Must run while m_pCurrent is still the folder whose files are listed, so that its delivery stops
// before the rows go.
void CFTPBrowserDlg::ClearList()
{
    if (m_pCurrent)
        m_pCurrent->StopFiles();
    if (!m_hList)
        return;
    int count = RowCount();
    for (int i = 0; i < count; ++i) {
        // Each row owns one reference to its node, which has to be given back before the rows are
        // deleted; the ".." row has none.
        if (IBrowserNode* pNode = RowNode(i)) {
            pNode->StopListing();
            pNode->Release();
        }
    }
    ListView_DeleteAllItems(m_hList);
}

void CFTPBrowserDlg::ShowFolderFiles(IBrowserFolder* pFolder)
{
    ClearList();
    // The new folder is referenced before the old one is released, since Refresh passes the folder
    // that may already be current.
    if (pFolder)
        pFolder->AddRef();
    if (m_pCurrent)
        m_pCurrent->Release();
    // Set before ShowFiles, because OnNewFile turns away files whose parent isn't m_pCurrent.
    m_pCurrent = pFolder;
    if (!pFolder)
        return;
    pFolder->ShowFiles();
    IBrowserFolder* pParent = nullptr;
    // The ".." row is added only if no file has arrived by now and the folder has a parent. Its
    // zero lParam makes RowNode return null.
    if (RowCount() == 0 && pFolder->GetParent(&pParent)) {
        LVITEMA item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.pszText = const_cast<char*>("..");
        item.lParam = 0;
        ::SendMessageA(m_hList, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    if (pParent)
        pParent->Release();
}

// Works from the deepest children up and gives back each item's reference, but leaves the items in
// the tree. The caller must delete them next, as their data still holds the released pointers.
void CFTPBrowserDlg::ReleaseItemTree(HTREEITEM hItem)
{
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild; hChild = m_tree.GetNextSiblingItem(hChild))
        ReleaseItemTree(hChild);
    IBrowserFolder* pFolder = TreeFolder(hItem);
    if (!pFolder)
        return;
    // m_listing holds uncounted pointers, so the entry has to go before the release or the blink
    // timer would use a dead folder.
    m_listing.erase(pFolder);
    pFolder->StopSubfolders();
    pFolder->StopFiles();
    pFolder->SetTreeItem(nullptr);
    pFolder->Release();
}

void CFTPBrowserDlg::DeleteChildItems(HTREEITEM hItem)
{
    HTREEITEM hChild = m_tree.GetChildItem(hItem);
    while (hChild) {
        // The next sibling is fetched first, since the handle is of no use once its item is
        // deleted.
        HTREEITEM hNext = m_tree.GetNextSiblingItem(hChild);
        ReleaseItemTree(hChild);
        m_tree.DeleteItem(hChild);
        hChild = hNext;
    }
}

void CFTPBrowserDlg::ClearTree()
{
    if (!m_tree.m_hWnd)
        return;
    bool bWasClearing = m_bClearingTree;
    // Deleting items moves the selection; the flag makes OnTreeSelChanged ignore that while item
    // data points to released folders.
    m_bClearingTree = true;
    for (HTREEITEM hItem = m_tree.GetRootItem(); hItem; hItem = m_tree.GetNextSiblingItem(hItem))
        ReleaseItemTree(hItem);
    m_listing.clear();
    m_tree.DeleteAllItems();
    // Restoring the earlier value rather than false keeps the guard up if the caller had already
    // set it.
    m_bClearingTree = bWasClearing;
}

void CFTPBrowserDlg::OnTreeSelChanged(HTREEITEM hItem)
{
    if (m_bClearingTree)
        return;
    if (m_pCurrent)
        m_pCurrent->StopFiles();
    ReadTexts();
    IBrowserFolder* pFolder = TreeFolder(hItem);
    ShowFolderFiles(pFolder);
    // A folder that isn't listed yet is noted so the blink timer keeps its image up to date until
    // the listing ends.
    if (pFolder && pFolder->GetState() != FolderListed)
        m_listing[pFolder] = hItem;
}

void CFTPBrowserDlg::OnTreeItemExpanding(HTREEITEM hItem, UINT nAction)
{
    if (m_bExpandingSelf)
        return;
    IBrowserFolder* pFolder = TreeFolder(hItem);
    if (!pFolder)
        return;
    if (nAction & TVE_EXPAND) {
        // The placeholder goes; the subfolders arrive as messages.
        HTREEITEM hChild = m_tree.GetChildItem(hItem);
        while (hChild) {
            HTREEITEM hNext = m_tree.GetNextSiblingItem(hChild);
            // Only placeholders are removed; subfolders already in the tree stay.
            if (!TreeFolder(hChild))
                m_tree.DeleteItem(hChild);
            hChild = hNext;
        }
        pFolder->ListSubfolders();
        if (pFolder->GetState() != FolderListed)
            m_listing[pFolder] = hItem;
    } else if (nAction & TVE_COLLAPSE) {
        // Collapsing throws the subfolder items away, and the fresh placeholder lets the folder be
        // expanded again. Delivery is stopped first, so that children don't keep arriving for a
        // closed item.
        pFolder->StopSubfolders();
        DeleteChildItems(hItem);
        if (pFolder->MayHaveSubfolders())
            InsertPlaceholder(hItem);
    }
}

// Relists the selected folder from scratch: old subfolder items go first, then the folder forgets
// its contents, and only then are subfolders and files asked for again.
void CFTPBrowserDlg::Refresh()
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    IBrowserFolder* pFolder = TreeFolder(hItem);
    if (!pFolder)
        return;
    pFolder->StopSubfolders();
    DeleteChildItems(hItem);
    // Entered without a look at the state, because the blink timer drops the entry itself once the
    // folder isn't listing.
    m_listing[pFolder] = hItem;
    pFolder->Forget();
    pFolder->ListSubfolders();
    ReadTexts();
    ShowFolderFiles(pFolder);
    UpdateFolderImages(hItem, pFolder);
}

// Maps the folder's state to a pair of images, for the unselected and the selected item. They
// differ only for a listed folder: closed and open.
void CFTPBrowserDlg::UpdateFolderImages(HTREEITEM hItem, IBrowserFolder* pFolder)
{
    int image = ImageListingA, selected = ImageListingA;
    switch (pFolder->GetState()) {
    case FolderListing:
        image = selected = m_bBlink ? ImageListingB : ImageListingA;
        break;
    case FolderListed:
        image = ImageClosed;
        selected = ImageOpen;
        break;
    case FolderNoPermission:
        image = selected = ImageLocked;
        // The first refusal in the window's life shows the login row, so a login can be typed.
        if (!m_bLoginShownOnce && !m_bLoginRowShown) {
            // Set ahead of the command, so that further refused folders don't issue it again.
            m_bLoginShownOnce = true;
            OnCommandId(ID_FTPB_SURFER_OPTIONS);
        }
        break;
    case FolderFailed:
        image = selected = ImageFailed;
        break;
    default:
        break;
    }
    m_tree.SetItemImage(hItem, image, selected);
}

void CFTPBrowserDlg::OnBlinkTimer()
{
    m_bBlink = !m_bBlink;
    for (auto it = m_listing.begin(); it != m_listing.end();) {
        IBrowserFolder* pFolder = it->first;
        // The image is set before the state is tested, so a folder that has just finished gets its
        // final image and then leaves the map.
        UpdateFolderImages(it->second, pFolder);
        if (pFolder->GetState() != FolderListing)
            it = m_listing.erase(it);
        else
            ++it;
    }
}

// Searches depth first: each item, then its children, then the next sibling. A null pFolder would
// match the first placeholder, which is why SelectFolder turns null away.
HTREEITEM CFTPBrowserDlg::FindFolderItem(HTREEITEM hStart, IBrowserFolder* pFolder) const
{
    for (HTREEITEM hItem = hStart; hItem; hItem = m_tree.GetNextSiblingItem(hItem)) {
        if (TreeFolder(hItem) == pFolder)
            return hItem;
        if (HTREEITEM hFound = FindFolderItem(m_tree.GetChildItem(hItem), pFolder))
            return hFound;
    }
    return nullptr;
}

void CFTPBrowserDlg::SelectFolder(IBrowserFolder* pFolder)
{
    if (!pFolder)
        return;
    // The pointer is only compared with item data, so a folder no longer in the tree changes
    // nothing.
    if (HTREEITEM hItem = FindFolderItem(m_tree.GetRootItem(), pFolder))
        m_tree.SelectItem(hItem);
}

void CFTPBrowserDlg::SelectAllRows()
{
    int count = RowCount();
    // The ".." row has no node, so it is deselected and stays out of operations on the selection.
    for (int i = 0; i < count; ++i)
        ListView_SetItemState(m_hList, i, RowNode(i) ? LVIS_SELECTED : 0, LVIS_SELECTED);
}
