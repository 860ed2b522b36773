/*
 * Copies a folder tree for the setup worker and reports to the page's window. CopyThreadProc calls
 * CopyFiles, which tries up to three target folders through CopyFolderTree; CopyTree recurses over
 * the folders and CopyOneFile moves the data in blocks. They share the context, which carries the
 * pause event and abort flag in and the totals, file list and final folder out. A false result at
 * any depth ends the attempt.
 */
#include "setup/CopyFolderTree.h"

#include "setup/CopyContext.h"
#include "setup/InstalledFileList.h"
#include "setup/SetupMessages.h"
#include "setup/SetupPaths.h"

namespace {

// Closes its handle on leaving the scope, so the early returns in CopyOneFile need no cleanup of
// their own.
class CFileHandle
{
public:
    explicit CFileHandle(HANDLE h) : m_h(h) {}
    ~CFileHandle()
    {
        if (m_h != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_h);
    }
    bool IsValid() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_h; }

private:
    HANDLE m_h;
};

void PostProgress(CCopyContext* pContext, ULONGLONG nDone, bool bFileComplete)
{
    // The exchange marks a message as pending and tells whether one already was. If so, a block in
    // mid-file is not reported; the next message carries the newer totals, so no progress is lost.
    // The end of a file is posted regardless.
    if (::InterlockedExchange(&pContext->bProgressPending, 1) != 0 && !bFileComplete)
        return;
    if (pContext->hWnd)
        ::PostMessageA(pContext->hWnd, MsgCopyProgress, static_cast<WPARAM>(nDone >> pContext->nShift),
                       static_cast<LPARAM>(pContext->nTotal >> pContext->nShift));
}

bool CopyOneFile(const CString& csSource, const CString& csTarget, const char* pszName, CCopyContext* pContext)
{
    CFileHandle src(::CreateFileA(csSource, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!src.IsValid())
        return false;
    CFileHandle dst(::CreateFileA(csTarget, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!dst.IsValid())
        return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(src.Get(), &size))
        return false;
    const ULONGLONG nSize = static_cast<ULONGLONG>(size.QuadPart);
    // Sent rather than posted, so that pszName stays valid while the page reads it and the file
    // bar has its range before the first progress arrives.
    if (pContext->hWnd)
        ::SendMessageA(pContext->hWnd, MsgCopyNewFile, static_cast<WPARAM>(nSize >> pContext->nShift),
                       reinterpret_cast<LPARAM>(pszName));
    std::vector<char> block(kCopyBlockSize);
    ULONGLONG nDone = 0;
    // An empty file skips the loop: it is created, counts as copied and posts no progress.
    while (nDone < nSize) {
        ::WaitForSingleObject(pContext->hRunning, INFINITE);
        // Tested after the wait, because Abort wakes a paused worker by setting the same event.
        if (pContext->IsAborted())
            return false;
        // The last block is the remainder: 250,000 bytes are copied as 102,400, 102,400 and
        // 45,200.
        DWORD want = static_cast<DWORD>(nSize - nDone < kCopyBlockSize ? nSize - nDone : kCopyBlockSize);
        DWORD got = 0;
        // A short read is a failure too, for example when the file has shrunk since its size was
        // taken.
        if (!::ReadFile(src.Get(), block.data(), want, &got, nullptr) || got != want)
            return false;
        DWORD put = 0;
        if (!::WriteFile(dst.Get(), block.data(), want, &put, nullptr) || put != want)
            return false;
        nDone += want;
        pContext->nTotal += want;
        PostProgress(pContext, nDone, nDone == nSize);
    }
    return true;
}

// Copies (or, with bInPlace, only records) the tree below csSource into csTarget; csRelative is the
// folder's path below the attempt's target ("" at the top, else ending in a backslash).
bool CopyTree(const CString& csSource, const CString& csTarget, const CString& csRelative, const CString& csSkip,
              bool bInPlace, CCopyContext* pContext)
{
    if (!bInPlace && !::CreateDirectoryA(csTarget, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileA(JoinPath(csSource, "*.*"), &fd);
    if (hFind == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    do {
        CString name = fd.cFileName;
        if (name == "." || name == "..")
            continue;
        CString from = JoinPath(csSource, name);
        CString to = JoinPath(csTarget, name);
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Links and junctions are not followed, as they could lead out of the tree or back
            // into it.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                continue;
            if (!csSkip.IsEmpty() && IsSameFolder(from, csSkip))
                continue;
            ok = CopyTree(from, to, csRelative + name + "\\", csSkip, bInPlace, pContext);
        } else {
            // The source's own list, in its top folder, describes the earlier installation.
            // CopyFiles writes a new one for the target.
            if (csRelative.IsEmpty() && name.CompareNoCase(kInstalledFileListName) == 0)
                continue;
            ok = bInPlace || CopyOneFile(from, to, name, pContext);
            if (ok)
                pContext->files.push_back(csRelative + name);
        }
    } while (ok && ::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
    return ok;
}

}  // namespace

bool CopyFolderTree(const char* pszSource, const char* pszTarget, CCopyContext* pContext)
{
    CString source = FullFolderPath(pszSource);
    CString target = FullFolderPath(pszTarget);
    if (source.IsEmpty() || target.IsEmpty())
        return false;
    const bool bInPlace = IsSameFolder(source, target);
    // With source C:\App and target C:\App\New, the walk leaves out C:\App\New. Without this it
    // would find the files it had just written and copy them again, one level deeper.
    CString skip = !bInPlace && IsFolderInside(target, source) ? target : CString();
    return CopyTree(source, target, CString(), skip, bInPlace, pContext);
}

DWORD CopyFiles(CCopyContext* pContext)
{
    if (!pContext)
        return static_cast<DWORD>(-1);
    const CString base = pContext->csTarget;
    CString target;
    bool ok = false;
    for (int n = 0; n < 3 && !ok; ++n) {
        // Starts from the base each time, so the third attempt uses Bin2 beside Bin1 and not
        // inside it.
        target = base;
        if (n > 0) {
            CString bin;
            bin.Format("Bin%d", n);
            target = JoinPath(base, bin);
        }
        // Each attempt counts from zero, and the list must name just the files of the folder that
        // succeeds.
        pContext->nTotal = 0;
        pContext->files.clear();
        ok = CopyFolderTree(pContext->csSource, target, pContext);
    }
    // If the list cannot be written, the result is a failure, with no further attempt.
    if (ok)
        ok = WriteInstalledFileList(target, pContext->files);
    // Stored before the message is posted, since the page takes the folder from the context and
    // then deletes it.
    pContext->csTarget = target;
    if (pContext->hWnd)
        ::PostMessageA(pContext->hWnd, MsgSetupWorkDone, ok ? 1 : 0, 0);
    return ok ? 0 : 1;
}

DWORD WINAPI CopyThreadProc(LPVOID pParam)
{
    return CopyFiles(static_cast<CCopyContext*>(pParam));
}
