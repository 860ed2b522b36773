/*
 * Turns the downloader's notifications into pending row records and replays them against the rows
 * control. Queue filters an event and appends a record; Apply collapses the list and hands what is
 * left to an IRowEventTarget, oldest first. Both work on m_records under m_lock, and a record
 * holds its own reference to its download, so it outlives the event that made it. Downloads are
 * stored by identity pointer, which lets the code match records by comparing raw pointers.
 */
#include "ui/RowEventQueue.h"

#include "engine/DownloadEvents.h"
#include "engine/DownloadList.h"
#include "engine/DownloadParams.h"

namespace {

// The download as IUnknown, so that records compare by object identity.
IUnknown* Identity(IUnknown* object)
{
    if (!object)
        return nullptr;
    IUnknown* unknown = nullptr;
    if (FAILED(object->QueryInterface(IID_IUnknown, (void**)&unknown)) || !unknown)
        return nullptr;
    unknown->Release();   // the object is held by its caller
    return unknown;
}

IDownloadItem* AsDownload(IUnknown* object)
{
    IDownloadItem* item = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IDownloadItem, (void**)&item)))
        return nullptr;
    return item;   // counted
}

}  // namespace

CRowEvent::CRowEvent(IUnknown* object, int kind, void* argument)
    : m_pObject(object), m_iKind(kind), m_pArgument(argument)
{
    if (m_pObject)
        m_pObject->AddRef();
}

CRowEvent::~CRowEvent()
{
    if (m_iKind == RowsReordered)
        delete static_cast<CReorderRequest*>(m_pArgument);
    if (m_pObject)
        m_pObject->Release();
}

CRowEventQueue::~CRowEventQueue()
{
    for (CRowEvent* record : m_records)
        delete record;
}

// The code tells what the object is: a reorder carries a CReorderRequest, the others are queried
// as COM objects. The reorder test must therefore come before the cast to IUnknown.
int CRowEventQueue::Queue(int code, DWORD_PTR object)
{
    CSingleLock lock(&m_lock, TRUE);
    if (code == EventListReordered) {
        auto* request = reinterpret_cast<CReorderRequest*>(object);
        if (m_bStopped) {
            // Ownership passed to the queue with the call, so a refused request is freed here.
            delete request;
            return 0;
        }
        m_records.push_back(new CRowEvent(nullptr, RowsReordered, request));
        return RowsReordered;
    }
    if (m_bStopped || !(code & 0x80000))
        return 0;
    IDownloadItem* item = AsDownload(reinterpret_cast<IUnknown*>(object));
    if (!item)
        return 0;
    IUnknown* download = Identity(item);
    int kind = 0;
    if (item->GetClientID() == ClientUser) {
        switch (code) {
        case EventItemAdded:
            kind = RowAdded;
            break;
        case EventItemRemoved:
            // A removal makes the download's earlier records pointless: with Added A, Changed B,
            // Changed A waiting, removing A leaves Changed B, Removed A. The index moves on only
            // when nothing was erased.
            for (size_t i = 0; i < m_records.size();) {
                if (m_records[i]->m_pObject == download) {
                    delete m_records[i];
                    m_records.erase(m_records.begin() + i);
                } else {
                    ++i;
                }
            }
            kind = RowRemoved;
            break;
        case EventStatusChanged:
        case EventSuperStatusChanged:
        case EventRelocationProgress:
        case EventPriorityChanged:
            kind = RowChanged;
            break;
        default:
            break;
        }
    }
    // The record takes its own reference before the one from AsDownload is released below.
    if (kind)
        m_records.push_back(new CRowEvent(download, kind, nullptr));
    item->Release();
    return kind;
}

// The caller holds the lock. Changed A, Changed B, Changed A becomes Changed B, Changed A. The
// argument is compared too, so reorders with different requests are kept apart.
void CRowEventQueue::Collapse()
{
    for (size_t i = 0; i < m_records.size();) {
        const CRowEvent* record = m_records[i];
        bool later = false;
        for (size_t j = i + 1; j < m_records.size() && !later; ++j)
            later = m_records[j]->m_pObject == record->m_pObject && m_records[j]->m_iKind == record->m_iKind &&
                    m_records[j]->m_pArgument == record->m_pArgument;
        if (later) {
            delete m_records[i];
            m_records.erase(m_records.begin() + i);
        } else {
            ++i;
        }
    }
}

void CRowEventQueue::Apply(IRowEventTarget* target)
{
    CSingleLock lock(&m_lock, TRUE);
    if (m_records.empty())
        return;
    Collapse();
    while (!m_records.empty()) {
        CRowEvent* record = m_records.front();
        m_records.erase(m_records.begin());
        IUnknown* object = record->m_pObject;
        IDownloadItem* item = AsDownload(object);
        switch (record->m_iKind) {
        case RowAdded:
            if (item && target->PassesFilters(item) && !target->HasRow(object))
                target->AddRow(item);
            break;
        case RowRemoved:
            if (target->HasRow(object))
                target->RemoveRow(object);
            break;
        case RowChanged:
            if (!item || IsRemovalPendingLocked(object))
                break;
            // A change can carry a download across the filters: a row that no longer passes is
            // removed, and a download without a row that now passes gets one. With neither a row
            // nor a pass nothing happens.
            if (target->HasRow(object)) {
                if (target->PassesFilters(item))
                    target->RefreshRow(object);
                else
                    target->RemoveRow(object);
            } else if (target->PassesFilters(item)) {
                target->AddRow(item);
            }
            break;
        case RowsReordered:
            if (record->m_pArgument)
                target->ReorderRows(static_cast<CReorderRequest*>(record->m_pArgument));
            break;
        default:
            break;
        }
        // The cases leave by break, not return, so that this reference and the record are released
        // for every kind.
        if (item)
            item->Release();
        delete record;
    }
}

BOOL CRowEventQueue::IsRemovalPendingLocked(IUnknown* download) const
{
    for (const CRowEvent* record : m_records)
        if (record->m_iKind == RowRemoved && record->m_pObject == download)
            return TRUE;
    return FALSE;
}

BOOL CRowEventQueue::IsRemovalPending(IUnknown* download)
{
    CSingleLock lock(&m_lock, TRUE);
    // Records hold identity pointers, so the caller's pointer is converted before the comparison.
    return IsRemovalPendingLocked(Identity(download));
}

int CRowEventQueue::GetCount()
{
    CSingleLock lock(&m_lock, TRUE);
    return static_cast<int>(m_records.size());
}

void CRowEventQueue::Stop()
{
    CSingleLock lock(&m_lock, TRUE);
    // Set under the lock that Queue takes: an event either queued its record earlier, and it is
    // deleted below, or it finds the flag set.
    m_bStopped = true;
    for (CRowEvent* record : m_records)
        delete record;
    m_records.clear();
}

BOOL CRowEventQueue::IsStopped()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_bStopped;
}
