#include "search/PageScanner.h"

#include <new>
#include <vector>

#include "classlib/UrlParse.h"
#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/UrlText.h"
#include "engine/DownloadParams.h"
#include "engine/IDownloadItem.h"
#include "engine/IDownloader.h"
#include "search/SearchSession.h"

namespace {

IUnknown* Identity(IUnknown* object)
{
    IUnknown* unknown = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IUnknown, (void**)&unknown)) || !unknown)
        return object;
    unknown->Release();   // the object outlives the comparison: the caller holds it
    return unknown;
}

IDownloader* LookUpDownloader()
{
    IServiceRegistry* registry = nullptr;
    if (!GetServiceRegistry(&registry) || !registry)
        return nullptr;
    IEngine* engine = nullptr;
    if (!registry->GetService(SID_Downloader, &engine) || !engine)
        return nullptr;
    IDownloader* downloader = nullptr;
    if (FAILED(engine->QueryInterface(IID_IDownloader, (void**)&downloader)))
        downloader = nullptr;
    engine->Release();
    return downloader;
}

}  // namespace

CPageScanner::CPageScanner(CSearchQueueEntry* entry, CSearchSession* session)
    : m_pDownloader(nullptr), m_pDownload(nullptr), m_pSession(session), m_pEntry(entry),
      m_pHtml(new CHtmlScanner)
{
    if (!m_pEntry)
        m_pEntry = new CSearchQueueEntry{CString(), CString(), 0, 0};
    if (m_pSession) {
        CString text;
        text.Format("%s: %d", m_pEntry->m_csURL.GetString(), (int)m_pEntry->m_dwPoints);
        m_pSession->Trace("Create scanner: ", text);
    }
    m_csPageURL = m_pEntry->m_csURL;
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    if (m_csPageURL.IsEmpty() || !AfxParseURL(m_csPageURL, service, server, object, port))
        return;
    m_csBase = CString("http://") + server;
    m_csPageHostLabel = GetHostLabel(server, 2);

    m_pDownloader = LookUpDownloader();
    if (!m_pDownloader)
        return;
    CDownloadParams* params = new (std::nothrow) CDownloadParams;
    if (!params)
        return;
    params->m_csOriginalURL = m_pEntry->m_csURL;
    if (!params->SetURL(m_pEntry->m_csURL)) {
        delete params;
        return;
    }
    CString folder = GetDefDownloadFolder();
    params->m_csLocalFolder = folder;
    params->m_iStartMode = StartPaused;
    params->m_iPriority = PriorityHighest;
    params->m_iClientID = ClientSearch;
    params->m_bSingleConnection = 1;
    char temp[MAX_PATH + 16] = {0};
    if (!::GetTempFileNameA(folder, "srch", 0, temp)) {
        delete params;
        return;
    }
    m_csTempPath = temp;
    CString name = temp;
    int slash = name.ReverseFind('\\');
    params->SetFileName(slash >= 0 ? name.Mid(slash + 1) : name);
    params->SetFlags(DownloadFlagWholeFile);
    int id = -1;
    IDownloadItem* download = nullptr;
    m_pDownloader->AddDownload(params, &id, &download);   // waits; frees the record
    if (!download)
        return;
    m_pDownload = download;
    m_csFetchURL = m_pDownload->GetURL();
    m_pDownload->SetOverwrite(TRUE);
    m_pDownload->Resume();
}

CPageScanner::~CPageScanner()
{
    if (m_pDownload) {
        // Waiting: the download's file is closed once the request has run, so the file can go too.
        m_pDownload->PostRequest(new CDownloadRequest(m_pDownload, RequestDelete), TRUE);
        m_pDownload->Release();
        m_pDownload = nullptr;
    }
    if (!m_csTempPath.IsEmpty())
        ::DeleteFileA(m_csTempPath);
    if (m_pDownloader)
        m_pDownloader->Release();
    m_links.RemoveAll();
    delete m_pHtml;
    delete m_pEntry;
}

bool CPageScanner::IsOwnDownload(IDownloadItem* download) const
{
    if (!m_pDownload && !download)
        return true;
    if (!m_pDownload || !download)
        return false;
    return Identity(m_pDownload) == Identity(download);
}

BOOL CPageScanner::OnDownloadEvent(int event, IDownloadItem* download)
{
    if (!m_pSession || !IsOwnDownload(download) || !m_pDownload)
        return FALSE;
    if (event != EventStatusChanged && event != EventSuperStatusChanged)
        return TRUE;
    DWORD status = m_pDownload->GetStatus();
    DWORD superStatus = m_pDownload->GetSuperStatus();
    if (IsErrorStatus(status))
        m_pSession->Trace("!Dnl failed:", m_pEntry->m_csURL);
    if (status == StatusWaitForUser) {
        // The download waits for an answer (a login for a 401 page) that nobody gives a hidden download:
        // the page is not to be had, and this scanner's part of the search ends here.
        EndScan(false);   // destroys this scanner
        return TRUE;
    }
    if (superStatus == StatusRedirecting && !IsErrorStatus(status) && status != StatusFinished) {
        m_csPageURL = m_pDownload->GetURL();
        return TRUE;
    }
    if (status == StatusFinished || IsErrorStatus(status)) {
        // The events arrive late: a redirect may be over before its event is read here, so the download's
        // URL tells whether the page came from elsewhere.
        CString url = m_pDownload->GetURL();
        if (superStatus == StatusRedirecting || url != m_csFetchURL)
            m_csPageURL = url;
        EndScan(true);   // destroys this scanner
        return TRUE;
    }
    return TRUE;
}

bool CPageScanner::ReadPage()
{
    CString path = m_pDownload->GetLocalPath();
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_RANDOM_ACCESS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD high = 0;
    DWORD size = ::GetFileSize(file, &high);
    if (size == INVALID_FILE_SIZE && ::GetLastError() != NO_ERROR)
        size = 0;
    // A page is read with a bound: anything past what the HTML reader takes is left alone.
    if (high != 0 || size > (DWORD)CHtmlScanner::kMaxPageLength)
        size = (DWORD)CHtmlScanner::kMaxPageLength;
    if (size > 0) {
        std::vector<char> text;
        try {
            text.resize(size);
        } catch (...) {
            size = 0;
        }
        DWORD got = 0;
        if (size > 0 && ::ReadFile(file, text.data(), size, &got, nullptr) && got == size)
            m_pHtml->Parse(text.data(), (int)got);
    }
    ::CloseHandle(file);
    return true;
}

void CPageScanner::EndScan(bool readPage)
{
    if (readPage && ReadPage()) {
        m_pHtml->CollectLinks(m_links);
        for (int i = 0; i < m_links.GetSize(); ++i)
            m_pSession->OnLink(this, m_links[i]);
    }
    // A page that cannot be read ends its part of the search like one without links.
    CString path = m_pDownload->GetLocalPath();
    ::DeleteFileA(path);
    m_pSession->RemoveScanner(this);
}
