/*
 * Keeps the known children of one folder and hands them to a window as node objects.
 * ListSubfolders and ShowFiles set a deliver flag, then either replay what is stored or start a
 * listing. Results come in through StoreFolder and StoreFile, which keep each entry and post a
 * node for it while the matching flag is set. A posted node carries one reference, which passes to
 * the window. Nodes hold their parent, so a folder stays alive as long as a child made with it
 * does.
 */
#include "ftpbrowser/BrowserFolder.h"

#include <shellapi.h>

#include <cstring>

#include "ftpbrowser/BrowserNames.h"

CBrowserFolder::CBrowserFolder(HWND hOwnerWnd, IBrowserFolder* pParent)
    : m_nRefCount(1), m_hTreeItem(nullptr), m_hOwnerWnd(hOwnerWnd), m_pParent(pParent), m_nState(FolderNotListed),
      m_bDeliverFiles(FALSE), m_bDeliverSubfolders(FALSE)
{
    if (m_pParent != nullptr)
        m_pParent->AddRef();
}

CBrowserFolder::~CBrowserFolder()
{
    // If this child held the last reference, the parent is destroyed in turn, and so on up towards
    // the root.
    if (m_pParent != nullptr)
        m_pParent->Release();
}

STDMETHODIMP CBrowserFolder::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBrowserNode) || IsEqualIID(riid, IID_IBrowserFolder))
    {
        *ppv = static_cast<IBrowserFolder*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CBrowserFolder::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefCount);
}

STDMETHODIMP_(ULONG) CBrowserFolder::Release()
{
    LONG n = ::InterlockedDecrement(&m_nRefCount);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

bool CBrowserFolder::TryAddRef()
{
    // A folder whose last reference is gone (its destructor may be waiting for the thread that delivers)
    // gets no new children.
    for (;;)
    {
        // The swap succeeds only if the count is still n; if another thread moved it from 2 to 1
        // in between, the loop reads it again. A plain increment could raise a count of 0 back to
        // 1 while the destructor is already due.
        LONG n = m_nRefCount;
        if (n <= 0)
            return false;
        if (::InterlockedCompareExchange(&m_nRefCount, n + 1, n) == n)
            return true;
    }
}

void CBrowserFolder::DropTemporaryRef(bool bChildMade)
{
    // A new child holds its own reference, so this one never is the last.
    if (bChildMade)
        ::InterlockedDecrement(&m_nRefCount);
    else
        Release();
}

CString STDMETHODCALLTYPE CBrowserFolder::GetURL()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_csURL;
}

CString STDMETHODCALLTYPE CBrowserFolder::GetName()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_csName;
}

void STDMETHODCALLTYPE CBrowserFolder::SetTreeItem(HTREEITEM hItem)
{
    CSingleLock lock(&m_lock, TRUE);
    m_hTreeItem = hItem;
}

void STDMETHODCALLTYPE CBrowserFolder::ListSubfolders()
{
    CSingleLock lock(&m_lock, TRUE);
    RefreshState();
    // Set before the state is tested, so entries that a running or newly started listing still
    // brings are delivered too.
    m_bDeliverSubfolders = TRUE;
    if (m_nState == FolderListing || m_nState == FolderListed)
    {
        // The lock is held for the whole replay. An entry arriving meanwhile waits in StoreFolder
        // and is posted after these, so it is neither missed nor posted twice. Each call replays
        // the full list.
        for (int i = 0; i < m_subfolders.GetSize(); ++i)
            DeliverFolder(m_subfolders[i]);
        return;
    }
    lock.Unlock();
    BeginListing();
}

void STDMETHODCALLTYPE CBrowserFolder::ShowFiles()
{
    CSingleLock lock(&m_lock, TRUE);
    RefreshState();
    // One listing fills both lists. Files that came in while only subfolders were wanted were
    // stored without being posted, and are replayed here without a new listing.
    m_bDeliverFiles = TRUE;
    if (m_nState == FolderListing || m_nState == FolderListed)
    {
        for (int i = 0; i < m_files.GetSize(); ++i)
            DeliverFile(*m_files[i]);
        return;
    }
    lock.Unlock();
    BeginListing();
}

void STDMETHODCALLTYPE CBrowserFolder::StopSubfolders()
{
    CSingleLock lock(&m_lock, TRUE);
    // Only the posting stops: the listing goes on filling the list, and a later ListSubfolders
    // replays all of it. Outside a listing the flag is left as it is.
    if (m_nState == FolderListing)
        m_bDeliverSubfolders = FALSE;
}

void STDMETHODCALLTYPE CBrowserFolder::StopFiles()
{
    CSingleLock lock(&m_lock, TRUE);
    // The two flags are independent, so files can stop while subfolders still arrive.
    if (m_nState == FolderListing)
        m_bDeliverFiles = FALSE;
}

void STDMETHODCALLTYPE CBrowserFolder::Forget()
{
    CSingleLock lock(&m_lock, TRUE);
    m_files.RemoveAll();
    m_subfolders.RemoveAll();
    // Late results of a running listing are now dropped by the Store methods, and the next request
    // starts afresh. Nodes already posted are not called back.
    m_nState = FolderNotListed;
    m_bDeliverFiles = FALSE;
    m_bDeliverSubfolders = FALSE;
}

BOOL STDMETHODCALLTYPE CBrowserFolder::GetParent(IBrowserFolder** ppFolder)
{
    if (ppFolder == nullptr || m_pParent == nullptr)
        return FALSE;
    // The reference is for the caller, who has to release it.
    m_pParent->AddRef();
    *ppFolder = m_pParent;
    return TRUE;
}

bool CBrowserFolder::IsChildName(const char* pszName)
{
    // Listing lines without a name (a "total" line, layouts the parser does not read) and the folder's own
    // "." and ".." entries make no nodes.
    return pszName != nullptr && *pszName != '\0' && std::strcmp(pszName, ".") != 0 && std::strcmp(pszName, "..") != 0;
}

void CBrowserFolder::StoreFolder(const char* pszName)
{
    if (!IsChildName(pszName))
        return;
    CSingleLock lock(&m_lock, TRUE);
    if (m_nState != FolderListing)
        return;   // a listing that was forgotten meanwhile
    m_subfolders.Add(pszName);
    DeliverFolder(pszName);
}

void CBrowserFolder::StoreFile(const char* pszName, DWORD dwSizeLow, DWORD dwSizeHigh, time_t tTime)
{
    if (!IsChildName(pszName))
        return;
    CSingleLock lock(&m_lock, TRUE);
    if (m_nState != FolderListing)
        return;
    CFileRecord* pRecord = new CFileRecord;
    pRecord->m_csName = pszName;
    pRecord->m_dwSizeLow = dwSizeLow;
    pRecord->m_dwSizeHigh = dwSizeHigh;
    pRecord->m_tTime = tTime;
    // Forget needs the same lock to empty the list, so the record stays in place while DeliverFile
    // reads it.
    m_files.Add(pRecord);
    DeliverFile(*pRecord);
}

void CBrowserFolder::DeliverFolder(const CString& csName)
{
    // The flag is tested first, so no reference is taken when nothing is wanted. The temporary one
    // keeps this folder alive until the child has taken its own.
    if (!m_bDeliverSubfolders || !TryAddRef())
        return;
    IBrowserFolder* pNode = NewFolderNode(csName);
    DropTemporaryRef(pNode != nullptr);
    if (pNode == nullptr)
        return;
    // Posting does not wait for the receiver, so it cannot deadlock with a window thread that
    // wants the lock. If there is no window or the post fails, nobody will receive the node, and
    // its only reference is released here.
    if (m_hOwnerWnd == nullptr ||
        !::PostMessageA(m_hOwnerWnd, MsgNewFolderNode, (WPARAM)pNode, (LPARAM)m_hTreeItem))
        pNode->Release();
}

void CBrowserFolder::DeliverFile(const CFileRecord& record)
{
    if (!m_bDeliverFiles || !TryAddRef())
        return;
    IBrowserFile* pNode = NewFileNode(record);
    DropTemporaryRef(pNode != nullptr);
    if (pNode == nullptr)
        return;
    // Ownership passes as for folders, but the message carries no tree item.
    if (m_hOwnerWnd == nullptr || !::PostMessageA(m_hOwnerWnd, MsgNewFileNode, (WPARAM)pNode, 0))
        pNode->Release();
}

// Size and time are taken from the record here and the record is not kept, so the node remains
// usable after Forget.
CBrowserFile::CBrowserFile(IBrowserFolder* pParent, const CFileRecord& record)
    : m_nRefCount(1), m_pParent(pParent), m_hIcon(nullptr), m_ullSize(record.GetSize()), m_tTime(record.m_tTime)
{
    if (m_pParent != nullptr)
        m_pParent->AddRef();
}

CBrowserFile::~CBrowserFile()
{
    // An icon obtained through SHGFI_ICON belongs to the caller, who must destroy it.
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    if (m_pParent != nullptr)
        m_pParent->Release();
}

STDMETHODIMP CBrowserFile::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IBrowserNode) || IsEqualIID(riid, IID_IBrowserFile))
    {
        *ppv = static_cast<IBrowserFile*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CBrowserFile::AddRef()
{
    return (ULONG)::InterlockedIncrement(&m_nRefCount);
}

STDMETHODIMP_(ULONG) CBrowserFile::Release()
{
    LONG n = ::InterlockedDecrement(&m_nRefCount);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

void STDMETHODCALLTYPE CBrowserFile::SetURL(const char* pszURL)
{
    m_csURL = pszURL != nullptr ? pszURL : "";
    m_csName = GetLastPathPart(m_csURL);
}

BOOL STDMETHODCALLTYPE CBrowserFile::GetParentFolder(IBrowserFolder** ppFolder)
{
    if (ppFolder == nullptr || m_pParent == nullptr)
        return FALSE;
    m_pParent->AddRef();
    *ppFolder = m_pParent;
    return TRUE;
}

HICON STDMETHODCALLTYPE CBrowserFile::GetIcon()
{
    // The node keeps ownership of the handle, so callers must not destroy it. A failed lookup
    // leaves it null and is tried again on the next call.
    if (m_hIcon == nullptr)
    {
        SHFILEINFOA info;
        std::memset(&info, 0, sizeof(info));
        // SHGFI_USEFILEATTRIBUTES makes the shell go by the name alone without opening the file,
        // which need not exist on this machine.
        if (::SHGetFileInfoA(m_csName, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                             SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES))
            m_hIcon = info.hIcon;
    }
    return m_hIcon;
}
