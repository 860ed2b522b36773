// CLocalFolderNode and CLocalFileNode: folders and files of a local disk. A folder lists itself on a worker
// thread of its own; local nodes show the disk but offer no operations.
//
// Threads: the enumeration thread stores and delivers what it finds under the folder's lock; destroying
// the folder stops the thread and waits for it to end, except when the last reference goes on that thread
// itself: then the thread stops and deletes the folder as it ends.
#pragma once

#include <windows.h>

#include "ftpbrowser/BrowserFolder.h"

class CLocalFolderNode : public CBrowserFolder
{
public:
    // A root folder of the window, or a subfolder (same window). One reference.
    explicit CLocalFolderNode(HWND hOwnerWnd);
    explicit CLocalFolderNode(CLocalFolderNode* pParent);

    // The last release on the folder's own enumeration thread leaves the deleting to that thread's end.
    STDMETHODIMP_(ULONG) Release() override;

    // A path; a trailing "\" is dropped except on a drive root ("C:\").
    void STDMETHODCALLTYPE SetURL(const char* pszPath) override;
    BOOL STDMETHODCALLTYPE Allows(int) override { return FALSE; }
    void STDMETHODCALLTYPE Delete() override {}
    void STDMETHODCALLTYPE Rename(const char*) override {}
    int STDMETHODCALLTYPE GetStatus(CString*, int*) override { return 0; }
    void STDMETHODCALLTYPE StopListing() override {}
    void STDMETHODCALLTYPE CreateFolder(const char*) override {}
    void STDMETHODCALLTYPE Cancel() override {}
    BOOL STDMETHODCALLTYPE MayHaveSubfolders() override;
    void STDMETHODCALLTYPE Upload(const char*) override {}
    int STDMETHODCALLTYPE GetState() override;

    // Enumeration threads of all local folders that are running now.
    static LONG GetRunningEnumerations();

protected:
    ~CLocalFolderNode() override;
    void BeginListing() override;
    IBrowserFolder* NewFolderNode(const CString& csName) override;
    IBrowserFile* NewFileNode(const CFileRecord& record) override;

private:
    static DWORD WINAPI EnumerationThread(LPVOID pParam);
    void Enumerate();
    void StopThread();
    CString ChildPath(const CString& csName) const;

    HANDLE m_hThread;          // the enumeration thread, null when none was started
    DWORD m_dwThreadId;        // its id
    volatile LONG m_bStop;
    bool m_bDeleteWhenDone;    // set and read on the enumeration thread only
};

class CLocalFileNode : public CBrowserFile
{
public:
    CLocalFileNode(CLocalFolderNode* pFolder, const CFileRecord& record);

    BOOL STDMETHODCALLTYPE Allows(int) override { return FALSE; }
    void STDMETHODCALLTYPE Delete() override {}
    void STDMETHODCALLTYPE Rename(const char*) override {}
    int STDMETHODCALLTYPE GetStatus(CString*, int*) override { return 0; }
    void STDMETHODCALLTYPE Cancel() override {}

protected:
    ~CLocalFileNode() override {}
};
