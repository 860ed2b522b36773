#include "ftpbrowser/LocalFolderNode.h"

#include "core/FolderUtils.h"
#include "ftpbrowser/BrowserNames.h"

namespace {

volatile LONG g_nRunningEnumerations = 0;

time_t FileTimeToTime(const FILETIME& ft)
{
    ULARGE_INTEGER u;
    u.LowPart = ft.dwLowDateTime;
    u.HighPart = ft.dwHighDateTime;
    // 100 ns steps since 1601 to seconds since 1970.
    const ULONGLONG kEpoch = 116444736000000000ULL;
    if (u.QuadPart < kEpoch)
        return 0;
    return (time_t)((u.QuadPart - kEpoch) / 10000000ULL);
}

}  // namespace

CLocalFolderNode::CLocalFolderNode(HWND hOwnerWnd)
    : CBrowserFolder(hOwnerWnd, nullptr), m_hThread(nullptr), m_dwThreadId(0), m_bStop(0), m_bDeleteWhenDone(false)
{
}

CLocalFolderNode::CLocalFolderNode(CLocalFolderNode* pParent)
    : CBrowserFolder(pParent->GetOwnerWnd(), static_cast<IBrowserFolder*>(pParent)), m_hThread(nullptr),
      m_dwThreadId(0), m_bStop(0), m_bDeleteWhenDone(false)
{
}

CLocalFolderNode::~CLocalFolderNode()
{
    StopThread();
}

STDMETHODIMP_(ULONG) CLocalFolderNode::Release()
{
    LONG n = ::InterlockedDecrement(&m_nRefCount);
    if (n != 0)
        return (ULONG)n;
    // The last reference can go on the enumeration thread itself (a child it made and could not deliver,
    // or its own hold on the folder while a delivery ran). That thread still uses the folder and cannot
    // wait for itself: it stops, and deletes the folder when it has left it.
    if (m_hThread != nullptr && ::GetCurrentThreadId() == m_dwThreadId)
    {
        ::InterlockedExchange(&m_bStop, 1);
        m_bDeleteWhenDone = true;
        return 0;
    }
    delete this;
    return 0;
}

LONG CLocalFolderNode::GetRunningEnumerations()
{
    return ::InterlockedCompareExchange(&g_nRunningEnumerations, 0, 0);
}

void STDMETHODCALLTYPE CLocalFolderNode::SetURL(const char* pszPath)
{
    CSingleLock lock(&m_lock, TRUE);
    m_csURL = pszPath != nullptr ? pszPath : "";
    if (m_csURL.GetLength() > 3 && m_csURL[m_csURL.GetLength() - 1] == '\\')
        m_csURL = m_csURL.Left(m_csURL.GetLength() - 1);
    if (m_csURL.GetLength() > 3)
        m_csName = m_csURL.Mid(m_csURL.ReverseFind('\\') + 1);
    else
        m_csName = m_csURL;
}

BOOL STDMETHODCALLTYPE CLocalFolderNode::MayHaveSubfolders()
{
    BOOL bHasFolders = FALSE;
    CheckFolderContents(GetURL(), nullptr, &bHasFolders);
    return bHasFolders;
}

int STDMETHODCALLTYPE CLocalFolderNode::GetState()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nState;
}

void CLocalFolderNode::StopThread()
{
    if (m_hThread == nullptr)
        return;
    if (::GetCurrentThreadId() == m_dwThreadId)
    {
        // Deleted by the enumeration thread as it ends (Release): nothing to wait for.
        ::CloseHandle(m_hThread);
        m_hThread = nullptr;
        return;
    }
    {
        CSingleLock lock(&m_lock, TRUE);
        ::InterlockedExchange(&m_bStop, 1);
    }
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_dwThreadId = 0;
    ::InterlockedExchange(&m_bStop, 0);
}

void CLocalFolderNode::BeginListing()
{
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_nState != FolderNotListed)
            return;
    }
    // A listing forgotten while it ran is stopped before the new one starts.
    StopThread();
    CSingleLock lock(&m_lock, TRUE);
    m_nState = FolderListing;
    m_hThread = ::CreateThread(nullptr, 0, EnumerationThread, this, CREATE_SUSPENDED, &m_dwThreadId);
    if (m_hThread == nullptr)
    {
        m_nState = FolderFailed;
        return;
    }
    ::InterlockedIncrement(&g_nRunningEnumerations);
    ::ResumeThread(m_hThread);
}

DWORD WINAPI CLocalFolderNode::EnumerationThread(LPVOID pParam)
{
    CLocalFolderNode* pThis = static_cast<CLocalFolderNode*>(pParam);
    try
    {
        pThis->Enumerate();
    }
    catch (...)
    {
    }
    if (pThis->m_bDeleteWhenDone)
        delete pThis;
    ::InterlockedDecrement(&g_nRunningEnumerations);
    return 0;
}

void CLocalFolderNode::Enumerate()
{
    CString pattern = WithTrailingSeparator(GetURL(), '\\') + "*.*";
    WIN32_FIND_DATAA data;
    HANDLE hFind = ::FindFirstFileA(pattern, &data);
    if (hFind != INVALID_HANDLE_VALUE)
    {
        do
        {
            // The stop flag is set under the lock: once it is seen here nothing more is delivered.
            CSingleLock lock(&m_lock, TRUE);
            if (m_bStop)
                break;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                StoreFolder(data.cFileName);
            else
                StoreFile(data.cFileName, data.nFileSizeLow, data.nFileSizeHigh, FileTimeToTime(data.ftLastWriteTime));
        } while (::FindNextFileA(hFind, &data));
        ::FindClose(hFind);
    }
    CSingleLock lock(&m_lock, TRUE);
    if (m_nState == FolderListing)
        m_nState = FolderListed;
}

CString CLocalFolderNode::ChildPath(const CString& csName) const
{
    return WithTrailingSeparator(m_csURL, '\\') + csName;
}

IBrowserFolder* CLocalFolderNode::NewFolderNode(const CString& csName)
{
    CLocalFolderNode* p = new CLocalFolderNode(this);
    p->SetURL(ChildPath(csName));
    return static_cast<IBrowserFolder*>(p);
}

IBrowserFile* CLocalFolderNode::NewFileNode(const CFileRecord& record)
{
    CLocalFileNode* p = new CLocalFileNode(this, record);
    p->SetURL(ChildPath(record.m_csName));
    return static_cast<IBrowserFile*>(p);
}

CLocalFileNode::CLocalFileNode(CLocalFolderNode* pFolder, const CFileRecord& record)
    : CBrowserFile(static_cast<IBrowserFolder*>(pFolder), record)
{
}
