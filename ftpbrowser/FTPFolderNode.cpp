/*
 * Turns the browser's actions on FTP folders and files into engine commands, and listing results
 * into child nodes. An action has the folder's PrepareCommand fill in login and site, adds its own
 * paths and queues the command through the node's m_client, which later answers for its status.
 * SetURL has to come first, because it supplies the server, port and path these commands use. For
 * a listing, BeginListing marks the folder as listing, AddFolder and AddFile take the results, and
 * GetState brings the state up to date when asked.
 */
#include "ftpbrowser/FTPFolderNode.h"

#include "classlib/UrlParse.h"
#include "ftpbrowser/BrowserNames.h"
#include "ftpbrowser/FTPCommand.h"

CFTPFolderNode::CFTPFolderNode(HWND hOwnerWnd, IFTPLogSink* pLogSink)
    : CBrowserFolder(hOwnerWnd, nullptr), m_client(hOwnerWnd, pLogSink), m_nPort(21)
{
}

// Server, port and path are not taken from the parent: NewFolderNode calls SetURL right after
// construction, which reads them from the child's own URL. The login is a copy, so a later
// SetLogin on the parent does not reach existing subfolders.
CFTPFolderNode::CFTPFolderNode(CFTPFolderNode* pParent)
    : CBrowserFolder(pParent->GetOwnerWnd(), static_cast<IBrowserFolder*>(pParent)), m_client(pParent->m_client),
      m_nPort(21), m_csUser(pParent->m_csUser), m_csPassword(pParent->m_csPassword)
{
}

CFTPFolderNode::~CFTPFolderNode()
{
}

STDMETHODIMP CFTPFolderNode::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    // IUnknown has to give the same pointer at every query, because COM compares objects by it;
    // here that pointer is the list sink face.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFTPListSink))
    {
        *ppv = static_cast<IFTPListSink*>(this);
        AddRef();
        return S_OK;
    }
    return CBrowserFolder::QueryInterface(riid, ppv);
}

void CFTPFolderNode::SetLogin(const char* pszUser, const char* pszPassword)
{
    m_csUser = pszUser != nullptr ? pszUser : "";
    m_csPassword = pszPassword != nullptr ? pszPassword : "";
}

void STDMETHODCALLTYPE CFTPFolderNode::SetURL(const char* pszURL)
{
    CSingleLock lock(&m_lock, TRUE);
    m_csURL = pszURL != nullptr ? pszURL : "";
    DWORD dwService = 0;
    CString server, object;
    INTERNET_PORT nPort = 0;
    AfxParseURL(m_csURL, dwService, server, object, nPort);
    m_csServer = server;
    // A port of 0 after parsing means that none was found, and 21 is the standard FTP control
    // port.
    m_nPort = nPort != 0 ? (WORD)nPort : 21;
    // A path of "/a/b/" is stored as "/a/b" with the name "b". The site's root, whether given as
    // "/" or as nothing, is stored as an empty path and shows the whole URL as its name.
    if (!object.IsEmpty() && object != "/")
    {
        // A folder URL may end with "/": the name is the last element all the same.
        if (object.GetLength() > 1 && object[object.GetLength() - 1] == '/')
            object = object.Left(object.GetLength() - 1);
        m_csObjectPath = object;
        m_csName = GetLastPathPart(object);
    }
    else
    {
        m_csObjectPath.Empty();
        m_csName = m_csURL;
    }
}

BOOL STDMETHODCALLTYPE CFTPFolderNode::Allows(int nOperation)
{
    // The test is on the parent, not on the path, so a top folder whose URL points below the
    // site's root is refused as well.
    if (m_pParent == nullptr)
        return FALSE;
    return nOperation == BrowserAllowsDelete || nOperation == BrowserAllowsRename;
}

// Login and site are copied into the command, so a later SetLogin or SetURL does not alter what is
// already queued. The owner set here is let go by the engine's ReleaseOwner call when the command
// ends.
void CFTPFolderNode::PrepareCommand(CFTPCommand* pCommand, IFTPListSink* pOwner)
{
    pCommand->m_csUser = m_csUser;
    pCommand->m_csPassword = m_csPassword;
    pCommand->m_csSite = m_csServer;
    pCommand->m_nPort = m_nPort;
    pCommand->SetOwner(pOwner);
}

void STDMETHODCALLTYPE CFTPFolderNode::Delete()
{
    // An empty path is the site's root, for which no delete command is ever queued.
    if (m_csObjectPath.IsEmpty())
        return;
    CFTPDeleteCommand* p = new CFTPDeleteCommand;
    PrepareCommand(p, GetListSink());
    p->m_csPath = m_csObjectPath;
    // 0 marks a folder and 1 a file, as in CFTPFileNode::Delete.
    p->m_bFile = 0;
    m_client.Queue(p);
}

void STDMETHODCALLTYPE CFTPFolderNode::Rename(const char* pszNewName)
{
    if (pszNewName == nullptr || *pszNewName == '\0')
        return;
    // For "/a/b" renamed to "c" the last slash is at 2, Left(3) gives "/a/" and the new path is
    // "/a/c". The root's empty path has no slash and ends here. The node's own name and path stay
    // as they were.
    int nSlash = m_csObjectPath.ReverseFind('/');
    if (nSlash < 0)
        return;
    CFTPRenameCommand* p = new CFTPRenameCommand;
    PrepareCommand(p, GetListSink());
    p->m_csOldPath = m_csObjectPath;
    p->m_csNewPath = m_csObjectPath.Left(nSlash + 1) + EncodeUrlName(pszNewName);
    m_client.Queue(p);
}

int STDMETHODCALLTYPE CFTPFolderNode::GetStatus(CString* pResult, int* pPercent)
{
    return m_client.GetStatus(pResult, pPercent);
}

void STDMETHODCALLTYPE CFTPFolderNode::StopListing()
{
    m_client.Cancel();
}

void STDMETHODCALLTYPE CFTPFolderNode::Cancel()
{
    m_client.Cancel();
}

void STDMETHODCALLTYPE CFTPFolderNode::CreateFolder(const char* pszName)
{
    if (pszName == nullptr || *pszName == '\0')
        return;
    CFTPCreateFolderCommand* p = new CFTPCreateFolderCommand;
    PrepareCommand(p, GetListSink());
    // Parent path and new name travel separately here, unlike in Upload, which sends one joined
    // path.
    p->m_csParentPath = WithTrailingSeparator(m_csObjectPath);
    p->m_csFolderName = pszName;
    m_client.Queue(p);
}

void STDMETHODCALLTYPE CFTPFolderNode::Upload(const char* pszLocalPath)
{
    if (pszLocalPath == nullptr || *pszLocalPath == '\0')
        return;
    CFTPUploadCommand* p = new CFTPUploadCommand;
    PrepareCommand(p, GetListSink());
    p->m_csLocalPath = pszLocalPath;
    // Just the last part of the local path is used, so the file lands directly in this folder
    // whatever its local directory.
    p->m_csRemoteName = WithTrailingSeparator(m_csObjectPath) + EncodeUrlName(GetLastPathPart(pszLocalPath));
    m_client.Queue(p);
}

void CFTPFolderNode::BeginListing()
{
    // Without an engine the folder keeps the state it had.
    if (!m_client.EnsureEngine())
        return;
    CFTPListCommand* p = new CFTPListCommand;
    PrepareCommand(p, GetListSink());
    p->m_csPath = m_csObjectPath;
    {
        // Set before queueing, because the engine may finish the listing before Queue returns, and
        // RefreshState looks at a folder in no other state.
        CSingleLock lock(&m_lock, TRUE);
        m_nState = FolderListing;
    }
    // Not under the lock: the engine thread may be delivering results to this folder meanwhile.
    if (!m_client.Queue(p))
    {
        // Nothing was queued, so no status would ever take the folder out of the listing state.
        CSingleLock lock(&m_lock, TRUE);
        m_nState = FolderFailed;
    }
}

// GetState calls this with m_lock held. The engine does not report the end of a listing to the
// folder; the state changes when somebody asks.
void CFTPFolderNode::RefreshState()
{
    // A negative id means there is no command yet whose status could be asked for.
    if (m_nState != FolderListing || m_client.GetLastId() < 0)
        return;
    // Running and unknown fall to the default and leave the folder listing. A cancelled listing
    // counts as not listed, not as failed.
    switch (m_client.GetStatus(nullptr, nullptr))
    {
    case FTPStatusDone: m_nState = FolderListed; break;
    case FTPStatusFailed: m_nState = FolderFailed; break;
    case FTPStatusCancelled: m_nState = FolderNotListed; break;
    case FTPStatusNoPermission: m_nState = FolderNoPermission; break;
    default: break;
    }
}

int STDMETHODCALLTYPE CFTPFolderNode::GetState()
{
    CSingleLock lock(&m_lock, TRUE);
    RefreshState();
    return m_nState;
}

void STDMETHODCALLTYPE CFTPFolderNode::AddFolder(const char* pszName)
{
    StoreFolder(pszName);
}

void STDMETHODCALLTYPE CFTPFolderNode::AddFile(const char* pszName, DWORD dwSizeLow, DWORD dwSizeHigh, time_t tTime)
{
    StoreFile(pszName, dwSizeLow, dwSizeHigh, tTime);
}

CString CFTPFolderNode::ChildURL(const CString& csName) const
{
    return WithTrailingSeparator(m_csURL) + EncodeUrlName(csName);
}

IBrowserFolder* CFTPFolderNode::NewFolderNode(const CString& csName)
{
    CFTPFolderNode* p = new CFTPFolderNode(this);
    // The URL gives the child its server, port, path and name, so it is set before the node is
    // handed out. The node's first reference passes to the caller.
    p->SetURL(ChildURL(csName));
    return static_cast<IBrowserFolder*>(p);
}

IBrowserFile* CFTPFolderNode::NewFileNode(const CFileRecord& record)
{
    CFTPFileNode* p = new CFTPFileNode(this, record);
    p->SetURL(ChildURL(record.m_csName));
    return static_cast<IBrowserFile*>(p);
}

CFTPFileNode::CFTPFileNode(CFTPFolderNode* pFolder, const CFileRecord& record)
    : CBrowserFile(static_cast<IBrowserFolder*>(pFolder), record), m_pFolder(pFolder), m_client(pFolder->GetClient())
{
}

CFTPFileNode::~CFTPFileNode()
{
}

STDMETHODIMP CFTPFileNode::QueryInterface(REFIID riid, void** ppv)
{
    if (ppv == nullptr)
        return E_INVALIDARG;
    if (IsEqualIID(riid, IID_IFTPListSink))
    {
        *ppv = static_cast<IFTPListSink*>(this);
        AddRef();
        return S_OK;
    }
    return CBrowserFile::QueryInterface(riid, ppv);
}

BOOL STDMETHODCALLTYPE CFTPFileNode::Allows(int nOperation)
{
    return nOperation == BrowserAllowsDelete || nOperation == BrowserAllowsRename ||
           nOperation == BrowserAllowsDownload;
}

CString CFTPFileNode::FilePath() const
{
    // Built at each call from the folder's current path, not from the file's URL.
    return WithTrailingSeparator(m_pFolder->GetObjectPath()) + m_csName;
}

void STDMETHODCALLTYPE CFTPFileNode::Delete()
{
    CFTPDeleteCommand* p = new CFTPDeleteCommand;
    // The folder supplies login and site, but the owner is this file node, since the command acts
    // on the file.
    m_pFolder->PrepareCommand(p, static_cast<IFTPListSink*>(this));
    p->m_csPath = FilePath();
    p->m_bFile = 1;
    m_client.Queue(p);
}

void STDMETHODCALLTYPE CFTPFileNode::Rename(const char* pszNewName)
{
    if (pszNewName == nullptr || *pszNewName == '\0')
        return;
    CFTPRenameCommand* p = new CFTPRenameCommand;
    m_pFolder->PrepareCommand(p, static_cast<IFTPListSink*>(this));
    p->m_csOldPath = FilePath();
    // The folder's path is at hand, so no slash has to be searched for; the file stays in the same
    // folder.
    p->m_csNewPath = WithTrailingSeparator(m_pFolder->GetObjectPath()) + EncodeUrlName(pszNewName);
    m_client.Queue(p);
}

int STDMETHODCALLTYPE CFTPFileNode::GetStatus(CString* pResult, int* pPercent)
{
    return m_client.GetStatus(pResult, pPercent);
}
