// CBrowserFolder and CBrowserFile: what FTP and local folder and file nodes share (URL, reference count,
// parent, the folder's known subfolders and files and their delivery to the owner window).
//
// Threads: the interface thread calls the operations; a folder's listing results (StoreFolder, StoreFile)
// come from another thread. The subfolder names, file records, state and deliver flags are guarded by the
// folder's lock; delivering happens under it (it only creates nodes and posts messages).
#pragma once

#include <windows.h>

#include "classlib/Collections.h"
#include "classlib/Sync.h"
#include "core/OwningArrays.h"
#include "ftpbrowser/IBrowserNode.h"

class CBrowserFolder : public IBrowserFolder
{
public:
    // IUnknown: IUnknown, IBrowserNode and IBrowserFolder; derived nodes add their faces.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    CString STDMETHODCALLTYPE GetURL() override;
    CString STDMETHODCALLTYPE GetName() override;
    void STDMETHODCALLTYPE SetTreeItem(HTREEITEM hItem) override;
    void STDMETHODCALLTYPE ListSubfolders() override;
    void STDMETHODCALLTYPE ShowFiles() override;
    void STDMETHODCALLTYPE StopSubfolders() override;
    void STDMETHODCALLTYPE StopFiles() override;
    void STDMETHODCALLTYPE Forget() override;
    BOOL STDMETHODCALLTYPE GetParent(IBrowserFolder** ppFolder) override;
    CString STDMETHODCALLTYPE GetUser() override { return CString(); }
    CString STDMETHODCALLTYPE GetPassword() override { return CString(); }

    HWND GetOwnerWnd() const { return m_hOwnerWnd; }

protected:
    // One reference (the creator's); holds a reference to the parent.
    CBrowserFolder(HWND hOwnerWnd, IBrowserFolder* pParent);
    ~CBrowserFolder() override;

    // Starts a listing (the state is neither 1 nor 2). Called without the lock held.
    virtual void BeginListing() = 0;
    // Brings the state up to date before it is used (FTP: from the list command's status). Lock held.
    virtual void RefreshState() {}
    // A new node (one reference) for a subfolder / file of this folder.
    virtual IBrowserFolder* NewFolderNode(const CString& csName) = 0;
    virtual IBrowserFile* NewFileNode(const CFileRecord& record) = 0;

    // A listed name that stands for a child: not empty, not "." or "..".
    static bool IsChildName(const char* pszName);
    // Listing results: kept and delivered (while the state is 1, listing). Names that are no child's are
    // dropped.
    void StoreFolder(const char* pszName);
    void StoreFile(const char* pszName, DWORD dwSizeLow, DWORD dwSizeHigh, time_t tTime);

    // Deliver a child node to the owner window while the deliver flag is set (lock held).
    void DeliverFolder(const CString& csName);
    void DeliverFile(const CFileRecord& record);

    bool TryAddRef();
    void DropTemporaryRef(bool bChildMade);

    volatile LONG m_nRefCount;
    CString m_csURL;
    CString m_csName;
    HTREEITEM m_hTreeItem;
    HWND m_hOwnerWnd;
    IBrowserFolder* m_pParent;             // counted; null for a root
    int m_nState;                          // EBrowserFolderState
    CStringArray m_subfolders;
    COwningPtrArray<CFileRecord> m_files;
    BOOL m_bDeliverFiles;
    BOOL m_bDeliverSubfolders;
    CCriticalSection m_lock;
};

class CBrowserFile : public IBrowserFile
{
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // The display name is the last part of the URL or path.
    void STDMETHODCALLTYPE SetURL(const char* pszURL) override;
    CString STDMETHODCALLTYPE GetURL() override { return m_csURL; }
    CString STDMETHODCALLTYPE GetName() override { return m_csName; }
    void STDMETHODCALLTYPE StopListing() override {}
    void STDMETHODCALLTYPE CreateFolder(const char*) override {}
    ULONGLONG STDMETHODCALLTYPE GetSize() override { return m_ullSize; }
    time_t STDMETHODCALLTYPE GetDate() override { return m_tTime; }
    BOOL STDMETHODCALLTYPE GetParentFolder(IBrowserFolder** ppFolder) override;
    HICON STDMETHODCALLTYPE GetIcon() override;

protected:
    CBrowserFile(IBrowserFolder* pParent, const CFileRecord& record);
    ~CBrowserFile() override;

    volatile LONG m_nRefCount;
    CString m_csURL;
    CString m_csName;
    IBrowserFolder* m_pParent;   // counted
    HICON m_hIcon;               // made on first need, destroyed with the node
    ULONGLONG m_ullSize;
    time_t m_tTime;
};
