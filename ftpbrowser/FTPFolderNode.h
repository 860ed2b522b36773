// CFTPFolderNode and CFTPFileNode: folders and files of an FTP site. A folder lists itself with a list
// command of the FTP engine (the results come back through its IFTPListSink face on the FTP engine thread);
// both queue the browser's operations (delete, rename, create folder, upload) as FTP commands.
#pragma once

#include <windows.h>

#include "ftpbrowser/BrowserFolder.h"
#include "ftpbrowser/FTPCommandClient.h"
#include "ftpbrowser/IFTPListSink.h"

struct IFTPLogSink;

class CFTPFolderNode : public CBrowserFolder, public IFTPListSink
{
public:
    // A root folder of the window (hOwnerWnd receives the new nodes, pLogSink the session's log lines), or a
    // subfolder, which copies its parent's window, log, user name and password. One reference.
    CFTPFolderNode(HWND hOwnerWnd, IFTPLogSink* pLogSink);
    explicit CFTPFolderNode(CFTPFolderNode* pParent);

    // IUnknown: IUnknown gives the IFTPListSink face, IBrowserNode and IBrowserFolder the node; one count.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return CBrowserFolder::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CBrowserFolder::Release(); }

    void SetLogin(const char* pszUser, const char* pszPassword);

    // IBrowserNode
    void STDMETHODCALLTYPE SetURL(const char* pszURL) override;
    BOOL STDMETHODCALLTYPE Allows(int nOperation) override;
    void STDMETHODCALLTYPE Delete() override;
    void STDMETHODCALLTYPE Rename(const char* pszNewName) override;
    int STDMETHODCALLTYPE GetStatus(CString* pResult, int* pPercent) override;
    void STDMETHODCALLTYPE StopListing() override;
    void STDMETHODCALLTYPE CreateFolder(const char* pszName) override;
    void STDMETHODCALLTYPE Cancel() override;
    // IBrowserFolder
    BOOL STDMETHODCALLTYPE MayHaveSubfolders() override { return TRUE; }
    void STDMETHODCALLTYPE Upload(const char* pszLocalPath) override;
    int STDMETHODCALLTYPE GetState() override;
    CString STDMETHODCALLTYPE GetUser() override { return m_csUser; }
    CString STDMETHODCALLTYPE GetPassword() override { return m_csPassword; }

    // IFTPListSink (FTP engine thread)
    void STDMETHODCALLTYPE AddFolder(const char* pszName) override;
    void STDMETHODCALLTYPE AddFile(const char* pszName, DWORD dwSizeLow, DWORD dwSizeHigh, time_t tTime) override;

    // The URL's path on the server ("/a/b"); empty for the site's root.
    const CString& GetObjectPath() const { return m_csObjectPath; }
    const CString& GetServer() const { return m_csServer; }
    WORD GetPort() const { return m_nPort; }
    CFTPCommandClient& GetClient() { return m_client; }
    IFTPListSink* GetListSink() { return static_cast<IFTPListSink*>(this); }
    // Fills in login, site and owner of a command of this folder (or of one of its files, owned by pOwner).
    void PrepareCommand(CFTPCommand* pCommand, IFTPListSink* pOwner);

protected:
    ~CFTPFolderNode() override;
    void BeginListing() override;
    void RefreshState() override;
    IBrowserFolder* NewFolderNode(const CString& csName) override;
    IBrowserFile* NewFileNode(const CFileRecord& record) override;

private:
    CString ChildURL(const CString& csName) const;

    CFTPCommandClient m_client;
    CString m_csObjectPath;
    CString m_csServer;
    WORD m_nPort;
    CString m_csUser;
    CString m_csPassword;
};

class CFTPFileNode : public CBrowserFile, public IFTPListSink
{
public:
    // One reference; holds one on the folder.
    CFTPFileNode(CFTPFolderNode* pFolder, const CFileRecord& record);

    // IUnknown: IUnknown, IBrowserNode, IBrowserFile give the node; IFTPListSink its own face; one count.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return CBrowserFile::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CBrowserFile::Release(); }

    BOOL STDMETHODCALLTYPE Allows(int nOperation) override;
    void STDMETHODCALLTYPE Delete() override;
    void STDMETHODCALLTYPE Rename(const char* pszNewName) override;
    int STDMETHODCALLTYPE GetStatus(CString* pResult, int* pPercent) override;
    void STDMETHODCALLTYPE StopListing() override { m_client.Cancel(); }
    void STDMETHODCALLTYPE Cancel() override { m_client.Cancel(); }

    // IFTPListSink: files receive no listing.
    void STDMETHODCALLTYPE AddFolder(const char*) override {}
    void STDMETHODCALLTYPE AddFile(const char*, DWORD, DWORD, time_t) override {}

protected:
    ~CFTPFileNode() override;

private:
    CString FilePath() const;

    CFTPFolderNode* m_pFolder;   // the parent (its reference is the base's)
    CFTPCommandClient m_client;
};
