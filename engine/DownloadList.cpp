/*
 * Keeps downloads in order as counted references and carries them to and from the list file and
 * the URL export. Load builds each download from its own group and passes it to Add, then fills in
 * missing IDs and renumbers; Save lets each user download write its group. The index stored in a
 * download is separate from its place in the array: Add and RemoveAt leave it alone, and Renumber
 * brings it up to date. Reorder looks up its targets by that stored index, so the numbers must be
 * current before it runs.
 */
#include "engine/DownloadList.h"

#include <cstdio>
#include <vector>

#include "core/PropertyTree.h"
#include "core/UrlText.h"
#include "engine/DownloadItem.h"

CReorderRequest::~CReorderRequest()
{
    for (int i = 0; i < m_items.GetSize(); ++i)
        if (m_items[i])
            m_items[i]->Release();
}

// A null item is stored too, so that the three arrays keep matching indexes; the destructor
// therefore tests for null.
void CReorderRequest::Add(IDownloadItem* item, int targetIndex, int direction)
{
    if (item)
        item->AddRef();
    m_items.Add(item);
    m_targets.Add(targetIndex);
    m_directions.Add(direction);
}

CDownloadList::~CDownloadList()
{
    Clear();
}

BOOL CDownloadList::GetAt(int i, IDownloadItem** out) const
{
    if (!out || i < 0 || i >= m_items.GetSize())
        return FALSE;
    *out = m_items[i];
    (*out)->AddRef();
    return TRUE;
}

int CDownloadList::Add(IDownloadItem* item)
{
    if (!item)
        return -1;
    item->AddRef();
    return m_items.Add(item);
}

int CDownloadList::IndexOf(IDownloadItem* item) const
{
    for (int i = 0; i < m_items.GetSize(); ++i)
        if (m_items[i] == item)
            return i;
    return -1;
}

void CDownloadList::RemoveAt(int i)
{
    if (i < 0 || i >= m_items.GetSize())
        return;
    IDownloadItem* item = m_items[i];
    // Taken out before the Release, which may destroy the download, so the array does not hold a
    // dead pointer.
    m_items.RemoveAt(i);
    item->Release();
}

void CDownloadList::Clear()
{
    // Every download is notified while the whole list is still in place; the references go only
    // afterwards, in Discard.
    for (int i = 0; i < m_items.GetSize(); ++i)
        m_items[i]->Notify(EventItemRemoved, (DWORD_PTR)m_items[i], 0);
    Discard();
}

void CDownloadList::Discard()
{
    CArray<IDownloadItem*> items;
    items.Copy(m_items);
    // The list is already empty when the releases run, so code reached from a destructor does not
    // find half-released entries.
    m_items.RemoveAll();
    for (int i = 0; i < items.GetSize(); ++i)
        items[i]->Release();
}

// Adds to what the list already holds. TRUE means that the group was found, even if some or all of
// its entries were skipped.
BOOL CDownloadList::Load(LPCSTR path, IDownloader* owner)
{
    if (!path)
        return FALSE;
    CPropertyTree tree;
    if (!tree.LoadFromFile(path))
        return FALSE;
    if (!tree.EnterGroup("DNL_LIST"))
        return FALSE;
    CPropertyNode* group = tree.GetCurrentGroup();
    std::vector<CDownloadItem*> withoutID;   // held by the list
    for (int i = 0; i < group->GetChildCount(); ++i) {
        CPropertyNode* child = group->GetChild(i);
        if (!child->m_bGroup || child->m_csName != "DNL")
            continue;
        tree.PushGroup(child);
        CDownloadItem* item = nullptr;
        try {
            // An exception from one entry is caught so that the remaining entries still load.
            item = new CDownloadItem(owner, tree);
        } catch (...) {
            item = nullptr;
        }
        tree.EndGroup();
        if (!item)
            continue;
        if (item->IsLoaded()) {
            Add(item);
            if (item->GetID() < 0)
                withoutID.push_back(item);
        }
        // Gives back the reference from creation. A loaded download lives on through the one Add
        // took; one that failed to load ends here.
        item->Release();
    }
    tree.EndGroup();
    // Entries without an ID get IDs free in this list (not in the owner's current one), once every stored
    // ID is known.
    for (CDownloadItem* item : withoutID)
        item->SetID(GetFreeID());
    Renumber();
    return TRUE;
}

// Looks at the list afresh on each call, so an ID just set by Load counts for the next one: with 0
// and 2 stored, two entries without an ID get 1 and 3.
int CDownloadList::GetFreeID() const
{
    // The answer is never above the number of downloads, so the table needs no more entries than that.
    size_t size = (size_t)m_items.GetSize() + 1 > 100 ? (size_t)m_items.GetSize() + 1 : 100;
    std::vector<bool> used(size, false);
    for (int i = 0; i < m_items.GetSize(); ++i) {
        int id = m_items[i]->GetID();
        if (id >= 0 && (size_t)id < size)
            used[(size_t)id] = true;
    }
    // The table has at least one entry more than there are downloads, so a free one is always
    // found.
    for (size_t i = 0; i < size; ++i)
        if (!used[i])
            return (int)i;
    return (int)size;
}

BOOL CDownloadList::Save(LPCSTR path) const
{
    if (!path)
        return FALSE;
    CPropertyTree tree;
    tree.BeginGroup("DNL_LIST");
    for (int i = 0; i < m_items.GetSize(); ++i) {
        IDownloadItem* item = m_items[i];
        if (item->GetClientID() != ClientUser)
            continue;
        // Downloads that do not offer the persist interface are left out of the file.
        IDownloadItemPersist* persist = nullptr;
        if (FAILED(item->QueryInterface(IID_IDownloadItemPersist, (void**)&persist)) || !persist)
            continue;
        tree.BeginGroup("DNL");
        persist->Save(tree);
        // A save that stopped part-way leaves its group open at some depth: close back to "DNL_LIST".
        while (tree.GetCurrentGroup()->m_csName != "DNL")
            tree.EndGroup();
        tree.EndGroup();
        persist->Release();
    }
    tree.EndGroup();
    return tree.SaveToFile(path);
}

BOOL CDownloadList::ExportURLs(LPCSTR path) const
{
    if (!path || !*path)
        return FALSE;
    // Binary mode, since text mode on Windows would turn the CR LF into CR CR LF.
    FILE* file = fopen(path, "wb");
    if (!file)
        return FALSE;
    bool ok = true;
    for (int i = 0; i < m_items.GetSize() && ok; ++i) {
        CString line = StripUrlPassword(m_items[i]->GetOriginalURL());
        line += "\r\n";
        ok = fwrite((const char*)line, 1, (size_t)line.GetLength(), file) == (size_t)line.GetLength();
    }
    // Buffered data may reach the disk only here, so a full disk can show up as a failed close.
    if (fclose(file) != 0)
        ok = false;
    return ok;
}

void CDownloadList::Renumber()
{
    for (int i = 0; i < m_items.GetSize(); ++i)
        m_items[i]->SetListIndex(i);
}

// The stored indexes stay unchanged during the loop, so all targets refer to the order before the
// move, even after earlier entries have shifted.
void CDownloadList::Reorder(const CReorderRequest* request)
{
    if (!request || request->m_items.GetSize() == 0)
        return;
    int direction = request->m_directions.GetSize() > 0 ? request->m_directions[0] : 0;
    for (int k = 0; k < request->m_items.GetSize(); ++k) {
        IDownloadItem* moving = request->m_items[k];
        int c = IndexOf(moving);
        if (c < 0)
            continue;   // deleted after the page built the request
        int target = k < request->m_targets.GetSize() ? request->m_targets[k] : -1;
        int i = -1;
        for (int p = 0; p < m_items.GetSize(); ++p)
            if (m_items[p]->GetListIndex() == target) {
                i = p;
                break;
            }
        if (i < 0)
            continue;
        // The pointer is only moved, so the list's reference count stays as it is, and the
        // request's own reference keeps the download alive.
        m_items.RemoveAt(c);
        // With A B C D, moving D down to target 1 gives i = 2 and A B D C. Moving A to target 2
        // needs no change, because its removal has already shifted C to 1.
        if (direction == 1 && c >= i)
            i += 1;
        // Moving A up to target 2 takes i to 1, just before C, and gives B A C D.
        if (direction == 0 && c < i)
            i -= 1;
        if (i < 0)
            i = 0;
        if (i > m_items.GetSize())
            i = m_items.GetSize();
        m_items.InsertAt(i, moving);
    }
    Renumber();
}
