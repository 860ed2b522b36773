#include "engine/FileRelocatorJob.h"

#include "core/ServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/DownloadStatus.h"
#include "engine/IDownloadItem.h"

CRelocationJob::CRelocationJob(const char* pszSource, const char* pszDestination, IDownloadItem* pItem)
    : m_csSource(pszSource ? pszSource : ""),
      m_csDestination(pszDestination ? pszDestination : ""),
      m_pItem(pItem),
      m_dwState(StateNotStarted),
      m_dwSavedStatus(StatusNone),
      m_hSource(INVALID_HANDLE_VALUE),
      m_hDestination(INVALID_HANDLE_VALUE),
      m_dwTotal(0),
      m_dwCopied(0),
      m_bFileOpen(FALSE),
      m_pDownloader(nullptr)
{
    if (m_pItem) {
        m_pItem->AddRef();
        m_dwSavedStatus = (DWORD)m_pItem->GetStatus();
        m_bFileOpen = m_pItem->IsFileOpen() ? TRUE : FALSE;
    }
    IServiceRegistry* pRegistry = nullptr;
    if (GetServiceRegistry(&pRegistry) && pRegistry) {
        IEngine* pEngine = nullptr;
        if (pRegistry->GetService(SID_Downloader, &pEngine))
            m_pDownloader = pEngine;
    }
}

CRelocationJob::~CRelocationJob()
{
    BOOL bDestinationOpen = m_hDestination != INVALID_HANDLE_VALUE;
    CloseHandles();
    if (bDestinationOpen && HasFailed())
        ::DeleteFileA(m_csDestination);
    if (m_pItem)
        m_pItem->Release();
    if (m_pDownloader)
        m_pDownloader->Release();
}

void CRelocationJob::CloseHandles()
{
    if (m_hSource != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hSource);
        m_hSource = INVALID_HANDLE_VALUE;
    }
    if (m_hDestination != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hDestination);
        m_hDestination = INVALID_HANDLE_VALUE;
    }
}

void CRelocationJob::Step(void* pBuffer, DWORD cbBuffer)
{
    try {
        if (m_dwState == StateNotStarted)
            Open();
        if (m_dwState == StateCopying)
            CopyBlock(pBuffer, cbBuffer);
    } catch (DWORD dwError) {
        // The files are let go before the failure is told: the download's file must be usable again the
        // moment its move is reported failed, and a partial destination goes.
        BOOL bDestinationOpen = m_hDestination != INVALID_HANDLE_VALUE;
        CloseHandles();
        if (bDestinationOpen)
            ::DeleteFileA(m_csDestination);
        m_dwState = dwError;
    }
}

void CRelocationJob::Open()
{
    // No sharing: nobody changes the source while it is copied, and a destination that is the source under
    // another spelling cannot be created over it.
    m_hSource = ::CreateFileA(m_csSource, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
    if (m_hSource == INVALID_HANDLE_VALUE)
        throw (DWORD)RelocErrOpenSource;
    DWORD dwHigh = 0;
    DWORD dwLow = ::GetFileSize(m_hSource, &dwHigh);
    if ((dwLow == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR) || dwHigh != 0)
        throw (DWORD)RelocErrOpenSource;
    m_dwTotal = dwLow;
    m_dwCopied = 0;

    m_hDestination = ::CreateFileA(m_csDestination, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hDestination == INVALID_HANDLE_VALUE)
        throw (DWORD)RelocErrCreateDestination;
    m_dwState = StateCopying;
}

void CRelocationJob::CopyBlock(void* pBuffer, DWORD cbBuffer)
{
    DWORD dwWant = m_dwTotal - m_dwCopied;
    if (dwWant > cbBuffer)
        dwWant = cbBuffer;
    DWORD dwRead = 0;
    if (dwWant > 0) {
        if (!pBuffer || !::ReadFile(m_hSource, pBuffer, dwWant, &dwRead, nullptr))
            throw (DWORD)RelocErrRead;
        // The file is held without sharing, so it cannot shrink; a short read is a failure, never an
        // endless copy.
        if (dwRead == 0)
            throw (DWORD)RelocErrRead;
        DWORD dwWritten = 0;
        if (!::WriteFile(m_hDestination, pBuffer, dwRead, &dwWritten, nullptr) || dwWritten != dwRead)
            throw (DWORD)RelocErrWrite;
    }
    m_dwCopied += dwRead;
    if (m_dwCopied < m_dwTotal)
        return;

    // The copy is complete: a failed close of the destination means its data may not be on disk.
    BOOL bFlushed = ::CloseHandle(m_hDestination);
    m_hDestination = INVALID_HANDLE_VALUE;
    ::CloseHandle(m_hSource);
    m_hSource = INVALID_HANDLE_VALUE;
    if (!bFlushed) {
        ::DeleteFileA(m_csDestination);
        throw (DWORD)RelocErrWrite;
    }
    if (!::DeleteFileA(m_csSource))
        throw (DWORD)RelocErrDeleteSource;
    m_dwState = StateDone;
}
