// The FTP browser's item model faces: every folder and file shown in the browser window is a node, of an FTP
// site or of a local disk. Folders list their contents and hand each subfolder and file to the owner window
// as a new node in a posted message (MsgNewFolderNode, MsgNewFileNode). FTP nodes also carry the browser's
// file operations as FTP engine commands whose progress the caller polls with GetStatus.
//
// Threads: the interface thread calls the operations; results of a listing arrive on the FTP engine thread
// (FTP) or on the folder's enumeration thread (local), under the folder's lock.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <unknwn.h>

#include <ctime>

#include "classlib/String.h"

// Posted to the owner window with a new node; the message carries the node's one reference, which passes to
// the window. WPARAM IBrowserFolder* and LPARAM the tree item of the folder that found it (HTREEITEM) /
// WPARAM IBrowserFile* and LPARAM 0.
const UINT MsgNewFolderNode = 0x80CC;
const UINT MsgNewFileNode = 0x80CD;

// Operations for Allows.
enum EBrowserOperation
{
    BrowserAllowsDelete = 1,
    BrowserAllowsRename = 2,
    BrowserAllowsDownload = 4,
};

// Folder states (GetState).
enum EBrowserFolderState
{
    FolderNotListed = 0,
    FolderListing = 1,
    FolderListed = 2,
    FolderNoPermission = 3,
    FolderFailed = 4,
};

// {DD153998-591F-4AB7-907C-A0FA3854BAF3}
inline const IID IID_IBrowserNode =
    {0xDD153998, 0x591F, 0x4AB7, {0x90, 0x7C, 0xA0, 0xFA, 0x38, 0x54, 0xBA, 0xF3}};
// {071A3798-37E0-4D5C-84D7-F4C0997A86EC}
inline const IID IID_IBrowserFile =
    {0x071A3798, 0x37E0, 0x4D5C, {0x84, 0xD7, 0xF4, 0xC0, 0x99, 0x7A, 0x86, 0xEC}};
// {55DA1D77-C67F-4438-B7C7-9088BB66ACD3}
inline const IID IID_IBrowserFolder =
    {0x55DA1D77, 0xC67F, 0x4438, {0xB7, 0xC7, 0x90, 0x88, 0xBB, 0x66, 0xAC, 0xD3}};

struct IBrowserFolder;

struct IBrowserNode : public IUnknown
{
    // FTP nodes take a URL whose path is %XX-encoded; local nodes a path.
    virtual void STDMETHODCALLTYPE SetURL(const char* pszURL) = 0;
    virtual CString STDMETHODCALLTYPE GetURL() = 0;
    // The display name as it stands in the URL (FTP: still %XX-encoded; the window decodes it).
    virtual CString STDMETHODCALLTYPE GetName() = 0;
    virtual BOOL STDMETHODCALLTYPE Allows(int nOperation) = 0;
    virtual void STDMETHODCALLTYPE Delete() = 0;
    virtual void STDMETHODCALLTYPE Rename(const char* pszNewName) = 0;
    // The status of the node's last command (EFTPCommandStatus); either out pointer may be null.
    virtual int STDMETHODCALLTYPE GetStatus(CString* pResult, int* pPercent) = 0;
    virtual void STDMETHODCALLTYPE StopListing() = 0;
    // Folders only.
    virtual void STDMETHODCALLTYPE CreateFolder(const char* pszName) = 0;
    virtual void STDMETHODCALLTYPE Cancel() = 0;
};

struct IBrowserFile : public IBrowserNode
{
    virtual ULONGLONG STDMETHODCALLTYPE GetSize() = 0;
    virtual time_t STDMETHODCALLTYPE GetDate() = 0;
    // The folder the file was listed in, with a reference.
    virtual BOOL STDMETHODCALLTYPE GetParentFolder(IBrowserFolder** ppFolder) = 0;
    // A small shell icon for the file's type; owned by the node.
    virtual HICON STDMETHODCALLTYPE GetIcon() = 0;
    // Nodes are destroyed by their last Release only.
    virtual ~IBrowserFile() {}
};

struct IBrowserFolder : public IBrowserNode
{
    virtual void STDMETHODCALLTYPE SetTreeItem(HTREEITEM hItem) = 0;
    virtual BOOL STDMETHODCALLTYPE MayHaveSubfolders() = 0;
    // Delivers the subfolders (MsgNewFolderNode) / files (MsgNewFileNode), listing the folder first when it
    // is not listed yet.
    virtual void STDMETHODCALLTYPE ListSubfolders() = 0;
    virtual void STDMETHODCALLTYPE ShowFiles() = 0;
    // Stop delivering subfolders / files of a listing under way.
    virtual void STDMETHODCALLTYPE StopSubfolders() = 0;
    virtual void STDMETHODCALLTYPE StopFiles() = 0;
    // FTP: queues an upload of the local file into this folder.
    virtual void STDMETHODCALLTYPE Upload(const char* pszLocalPath) = 0;
    // Drops what was listed: the next ListSubfolders or ShowFiles lists again.
    virtual void STDMETHODCALLTYPE Forget() = 0;
    // The parent folder with a reference; FALSE for a root.
    virtual BOOL STDMETHODCALLTYPE GetParent(IBrowserFolder** ppFolder) = 0;
    virtual int STDMETHODCALLTYPE GetState() = 0;
    virtual CString STDMETHODCALLTYPE GetUser() = 0;
    virtual CString STDMETHODCALLTYPE GetPassword() = 0;
    virtual ~IBrowserFolder() {}
};

// One listed file.
struct CFileRecord
{
    CString m_csName;
    DWORD m_dwSizeLow;
    DWORD m_dwSizeHigh;
    time_t m_tTime;

    ULONGLONG GetSize() const { return ((ULONGLONG)m_dwSizeHigh << 32) | m_dwSizeLow; }
};
