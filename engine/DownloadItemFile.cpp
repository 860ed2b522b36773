// CDownloadItem: the target file, written data, completion and following a web page served in place of
// the file.
#include "engine/DownloadItem.h"

#include <vector>

#include "core/DriveUtils.h"
#include "core/Settings.h"
#include "engine/HtmlScanner.h"

namespace {

// A page served in place of a file is read up to this size when its link is looked for.
const DWORD kMaxFollowedPage = 1024 * 1024;

bool SeekTo(HANDLE file, ULONGLONG offset)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = (LONGLONG)offset;
    return ::SetFilePointerEx(file, distance, &position, FILE_BEGIN) && (ULONGLONG)position.QuadPart == offset;
}

ULONGLONG FileLength(HANDLE file)
{
    LARGE_INTEGER size;
    return ::GetFileSizeEx(file, &size) ? (ULONGLONG)size.QuadPart : 0;
}

bool FileExists(const CString& path)
{
    DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The page's folder URL: scheme, host and the object path up to its last "/".
CString ResolveAgainst(const CString& pageURL, const CString& link)
{
    if (link.IsEmpty())
        return link;
    int colon = link.Find(':');
    int slash = link.FindOneOf("/?#");
    if (colon > 0 && (slash < 0 || colon < slash))
        return link;   // absolute (or a scheme Redirect refuses)
    if (link[0] == '/' || link[0] == '\\')
        return link;   // Redirect puts the server in front
    int schemeEnd = pageURL.Find("://");
    int pathStart = schemeEnd >= 0 ? pageURL.Find('/', schemeEnd + 3) : -1;
    if (pathStart < 0)
        return link;
    CString path = pageURL.Mid(pathStart);
    int query = path.FindOneOf("?#");
    if (query >= 0)
        path = path.Left(query);
    int last = path.ReverseFind('/');
    return pageURL.Left(pathStart) + path.Left(last + 1) + link;
}

} // namespace

void CDownloadItem::ResetRanges()
{
    CDownloadItemLock l(&m_lock);
    m_ranges.RemoveAll();
    m_dwBytesDone = 0;
    m_bWholeFile = 1;
}

void CDownloadItem::DropRanges()
{
    CDownloadItemLock l(&m_lock);
    m_ranges.RemoveAll();
    m_dwBytesDone = 0;
}

void CDownloadItem::ClipLoadedRanges()
{
    CDownloadItemLock l(&m_lock);
    ClipRanges(m_ranges, m_dwFileSize);
}

int CDownloadItem::GetRangeCount()
{
    CDownloadItemLock l(&m_lock);
    return m_ranges.GetSize();
}

BOOL CDownloadItem::GetRange(int i, DWORD* start, DWORD* size)
{
    CDownloadItemLock l(&m_lock);
    if (i < 0 || i >= m_ranges.GetSize())
        return FALSE;
    if (start)
        *start = m_ranges[i].m_dwStart;
    if (size)
        *size = m_ranges[i].m_dwSize;
    return TRUE;
}

bool CDownloadItem::CompactRanges()
{
    {
        CDownloadItemLock l(&m_lock);
        MergeRanges(m_ranges);
        ULONGLONG done = 0;
        for (int i = 0; i < m_ranges.GetSize(); ++i)
            done += m_ranges[i].m_dwSize;
        m_dwBytesDone = done > 0xFFFFFFFFull ? 0xFFFFFFFF : (DWORD)done;
    }
    return CheckComplete();
}

bool CDownloadItem::CheckComplete()
{
    if (m_dwFileSize == 0xFFFFFFFF || IsFinished())
        return false;
    bool complete;
    {
        CDownloadItemLock l(&m_lock);
        complete = m_ranges.GetSize() == 1 && m_ranges[0].m_dwStart == 0 && m_ranges[0].m_dwSize == m_dwFileSize;
    }
    if (complete)
        FollowHtmlPage();
    return complete;
}

void CDownloadItem::CheckPartialFile()
{
    if (GetFileName().IsEmpty()) {
        DropRanges();
        return;
    }
    ULONGLONG needed = 0;
    {
        CDownloadItemLock l(&m_lock);
        for (int i = 0; i < m_ranges.GetSize(); ++i)
            if (m_ranges[i].End() > needed)
                needed = m_ranges[i].End();
    }
    CreateTargetFile(false);
    if (!IsFileOpen()) {
        DropRanges();
        return;
    }
    if (FileLength(m_hFile) < needed) {
        // Shorter than what the list says was written: the ranges cannot be trusted, start from 0.
        SeekTo(m_hFile, 0);
        ::SetEndOfFile(m_hFile);
        DropRanges();
    }
}

BOOL CDownloadItem::OpenTargetFile()
{
    if (IsFileOpen())
        return TRUE;
    CString path = GetLocalPath();
    bool exists = FileExists(path);
    bool haveRanges = GetRangeCount() > 0;
    if (haveRanges) {
        if (exists) {
            // The download's own partial file: open it as it is.
            CreateTargetFile(false);
            if (IsFileOpen())
                return TRUE;
            SetSuperStatus(StatusCouldNotCreateFile);
            SetStatus(StatusWaitForUser);
            return FALSE;
        }
        DropRanges();   // the partial file is gone: its ranges go before a new file is made
    }
    if (!exists || m_bOverwrite || GetOverwriteAlways()) {
        if (!GetFileName().IsEmpty()) {
            CreateTargetFile(true);
            if (IsFileOpen())
                return TRUE;
        }
        SetSuperStatus(StatusCouldNotCreateFile);
    } else {
        SetSuperStatus(StatusTargetExists);
    }
    SetStatus(StatusWaitForUser);
    return FALSE;
}

void CDownloadItem::CreateTargetFile(bool create)
{
    if (IsFileOpen())
        return;
    CString path = GetLocalPath();
    if (!create) {
        m_hFile = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        return;
    }
    // A file that is not there yet is made new rather than "created always": truncating a fresh empty file
    // makes some file systems write all of its data out when it is closed, which at the end of a large
    // download costs about a second. An existing file is still truncated.
    m_hFile = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE && (::GetLastError() == ERROR_FILE_EXISTS ||
                                            ::GetLastError() == ERROR_ALREADY_EXISTS))
        m_hFile = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
}

void CDownloadItem::CloseTargetFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}

void CDownloadItem::DeleteTargetFile()
{
    CString path = GetLocalPath();
    ::DeleteFileA(path);
}

BOOL CDownloadItem::SetFileSize(ULONGLONG size)
{
    if (size >= 0xFFFFFFFFull) {
        SetStatus(StatusFileTooBig);
        return FALSE;
    }
    DWORD newSize = (DWORD)size;
    if (newSize == 0) {
        m_dwFileSize = 0;
        m_iPhase = 2;
        DropRanges();
        if (!OpenTargetFile())
            return FALSE;
        if (FileLength(m_hFile) != 0) {
            SeekTo(m_hFile, 0);
            ::SetEndOfFile(m_hFile);
        }
        CloseTargetFile();
        SetStatus(StatusFinished);
        return TRUE;
    }
    if (m_dwFileSize == 0xFFFFFFFF) {
        m_dwFileSize = newSize;
        m_iPhase = 2;
        ClipLoadedRanges();
        // What was written already is the whole file: the download is finished (or its page followed) and
        // its file closed, so there is no room to check and nothing to open again.
        if (CompactRanges())
            return TRUE;
    } else if (m_dwFileSize != newSize) {
        // The server now reports another size: what was written belongs to another file.
        DropRanges();
        m_dwFileSize = newSize;
        if (IsFileOpen()) {
            SeekTo(m_hFile, 0);
            ::SetEndOfFile(m_hFile);
        }
    }
    m_iPhase = 2;

    ULONGLONG needed = newSize;
    if (IsFileOpen()) {
        ULONGLONG have = FileLength(m_hFile);
        needed = have >= newSize ? 0 : newSize - have;
    }
    ULONGLONG freeBytes = 0;
    CString folder = GetLocalFolder();
    if (needed > 0 && GetFolderFreeSpace(folder, freeBytes) && freeBytes <= needed) {
        SetStatus(StatusFileTooBig);
        return FALSE;
    }
    if (!OpenTargetFile())
        return FALSE;
    if (FileLength(m_hFile) != newSize) {
        if (!SeekTo(m_hFile, newSize) || !::SetEndOfFile(m_hFile))
            return FALSE;
    }
    return TRUE;
}

BOOL CDownloadItem::WriteData(DWORD offset, const void* data, DWORD size)
{
    if (IsFinished())
        return FALSE;
    if (!data || !size)
        return TRUE;
    m_iAttempt = 1;
    if (!OpenTargetFile())
        return FALSE;

    bool pastEnd = false;
    if (m_dwFileSize != 0xFFFFFFFF) {
        if (offset >= m_dwFileSize) {
            if (m_iWebPage)
                FollowHtmlPage();
            return FALSE;
        }
        if ((ULONGLONG)offset + size > m_dwFileSize) {
            size = m_dwFileSize - offset;   // never past the known size
            pastEnd = true;
        }
    } else if ((ULONGLONG)offset + size > 0xFFFFFFFFull) {
        size = 0xFFFFFFFF - offset;
        pastEnd = true;
        if (!size)
            return FALSE;
    }

    bool overlap = false;
    {
        CDownloadItemLock l(&m_lock);
        ULONGLONG last = (ULONGLONG)offset + size - 1;
        for (int i = 0; i < m_ranges.GetSize() && !overlap; ++i)
            overlap = m_ranges[i].Contains(last);
    }
    if (m_dwTransferStart == 0xFFFFFFFF) {
        // The first data since the transfer (re)started: the speed counts bytes and time from here.
        m_dwTransferStart = ::GetTickCount();
        m_dwReceived = 0;
    }
    m_dwReceived += size;

    DWORD written = 0;
    if (!SeekTo(m_hFile, offset) || !::WriteFile(m_hFile, data, size, &written, nullptr) || written != size)
        return FALSE;
    {
        CDownloadItemLock l(&m_lock);
        m_ranges.Add(CByteRange(offset, size));
    }
    CompactRanges();
    if (IsFinished())
        LogWithURL(LogTypeDownloadCompleted);
    Notify(EventRelocationProgress, (DWORD_PTR)static_cast<IDownloadItem*>(this), 0);
    if (pastEnd) {
        if (m_iWebPage && !IsFinished())
            FollowHtmlPage();
        return FALSE;
    }
    return !overlap;
}

void CDownloadItem::FollowHtmlPage()
{
    CloseTargetFile();
    if (!m_iWebPage) {
        SetStatus(StatusFinished);
        return;
    }
    CString path = GetLocalPath();
    CString link;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ULONGLONG length = FileLength(file);
        DWORD toRead = length > kMaxFollowedPage ? kMaxFollowedPage : (DWORD)length;
        std::vector<char> text(toRead + 1, 0);
        DWORD got = 0;
        if (toRead && ::ReadFile(file, text.data(), toRead, &got, nullptr)) {
            CHtmlScanner scanner;
            scanner.Parse(text.data(), (int)got);
            scanner.FindMetaRefresh();
            link = scanner.GetRefreshURL();
            if (link.IsEmpty()) {
                CHtmlElementArray links;
                scanner.CollectLinks(links);
                if (links.GetSize() > 0)
                    link = links[0]->GetHref();
            }
        }
        ::CloseHandle(file);
    }
    ::DeleteFileA(path);
    m_iWebPage = 0;
    m_bWholeFile = (m_params.m_dwFlags & DownloadFlagWholeFile) ? 1 : 0;
    link.Trim();
    if (!link.IsEmpty()) {
        DropRanges();
        m_dwFileSize = 0xFFFFFFFF;
        Redirect(ResolveAgainst(GetURL(), link));
    } else {
        SetStatus(StatusNotAvailable);
    }
}
