#include "DownloaderTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/Engine.h"
#include "core/Guid.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/TrafficMode.h"
#include "engine/ISocketEngine.h"

int EnvInt(const char* name)
{
    return atoi(Env(name).c_str());
}

std::string ScratchFolder(const char* name)
{
    std::string folder = Env("TW_TEST_WORK_WIN") + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\";
}

std::string HttpRootPath(const char* name)
{
    return Env("TW_HTTP_ROOT_WIN") + "\\" + name;
}

std::string HttpUrl(const char* name)
{
    return "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/" + name;
}

std::string FaultUrl(const char* pathAndQuery)
{
    return "http://127.0.0.1:" + Env("TW_FAULT_PORT") + pathAndQuery;
}

bool WritePatternFile(const std::string& path, unsigned long long size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::vector<unsigned char> block(1 << 20);
    bool ok = true;
    for (unsigned long long done = 0; done < size && ok;) {
        size_t n = (size_t)(size - done < block.size() ? size - done : block.size());
        for (size_t i = 0; i < n; ++i)
            block[i] = PatternByte(done + i);
        ok = fwrite(block.data(), 1, n, file) == n;
        done += n;
    }
    return fclose(file) == 0 && ok;
}

bool IsPatternFile(const std::string& path, unsigned long long size)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<unsigned char> block(1 << 20);
    unsigned long long done = 0;
    bool ok = true;
    size_t n;
    while (ok && (n = fread(block.data(), 1, block.size(), file)) > 0) {
        for (size_t i = 0; i < n && ok; ++i)
            ok = block[i] == PatternByte(done + i);
        done += n;
    }
    fclose(file);
    return ok && done == size;
}

std::string ReadText(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}

bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && ok;
}

long long FileLength(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

CTestDownloader::CTestDownloader(const std::string& listPath, IDownloadEvents* earlySink)
{
    EnsureSocketEngine();
    m_pEngine = StartDownloaderWithList(listPath.c_str());
    if (!m_pEngine)
        return;
    m_pEngine->QueryInterface(IID_IDownloader, (void**)&m_pDownloader);
    if (earlySink)
        m_pDownloader->Advise(earlySink);
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    if (!registry->RegisterService(SID_Downloader, m_pEngine)) {
        m_pDownloader->Release();
        m_pDownloader = nullptr;
        m_pEngine->Release();
        m_pEngine = nullptr;
        return;
    }
    IDownloader* downloader = m_pDownloader;
    WaitUntil([downloader] { return downloader->HasList() != FALSE; }, 10000);
}

CTestDownloader::~CTestDownloader()
{
    Stop();
}

void CTestDownloader::Stop()
{
    if (!m_pEngine)
        return;
    IServiceRegistry* registry = nullptr;
    GetServiceRegistry(&registry);
    // Downloads the test still holds keep the engine object alive, so wait for the thread itself: the list
    // is saved once it has ended.
    HANDLE thread = nullptr;
    CEngine* engine = static_cast<CEngine*>(m_pEngine);
    DuplicateHandle(GetCurrentProcess(), engine->m_hThread, GetCurrentProcess(), &thread, SYNCHRONIZE, FALSE, 0);
    registry->UnregisterService(SID_Downloader);
    m_pEngine->Stop();
    if (thread) {
        WaitForSingleObject(thread, 60000);
        CloseHandle(thread);
    }
    m_pDownloader->Release();
    m_pDownloader = nullptr;
    m_pEngine->Release();
    m_pEngine = nullptr;
}

IDownloadItem* AddTestDownload(IDownloader* downloader, const std::string& url, const std::string& folder,
                               int startMode, int priority)
{
    CDownloadParams* params = new CDownloadParams;
    params->m_csOriginalURL = url.c_str();
    if (!params->SetURL(url.c_str())) {
        delete params;
        return nullptr;
    }
    params->m_csLocalFolder = folder.c_str();
    params->m_iClientID = ClientUser;
    params->m_iStartMode = startMode;
    params->m_iPriority = priority;
    int id = -1;
    IDownloadItem* item = nullptr;
    downloader->AddDownload(params, &id, &item);
    return item;
}

HRESULT CEventRecorder::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    if (IsSameGuid(riid, IID_IUnknown) || IsSameGuid(riid, IID_IDownloadEvents)) {
        *ppv = static_cast<IDownloadEvents*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

void CEventRecorder::OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2)
{
    if (event == EventTraffic) {
        m_traffic += arg1;
        return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    if (event == EventStatusChanged)
        m_statuses.push_back({(IDownloadItem*)arg1, (DWORD)arg2});
    else if (event == EventLog)
        m_log.push_back({arg1 ? (const char*)arg1 : "", (int)arg2});
    else if (event == EventConnected)
        ++m_nConnected;
}

int CEventRecorder::CountLogs(int type)
{
    std::lock_guard<std::mutex> lock(m_lock);
    int n = 0;
    for (auto& l : m_log)
        n += l.second == type;
    return n;
}

int CEventRecorder::Connected()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nConnected;
}

int CEventRecorder::CountStatus(IDownloadItem* item, DWORD status)
{
    std::lock_guard<std::mutex> lock(m_lock);
    int n = 0;
    for (auto& s : m_statuses)
        if (s.first == item && s.second == status)
            ++n;
    return n;
}

void SetModeRecord(int mode, DWORD maxDownloads, DWORD maxSections, DWORD quota)
{
    CTrafficMode record;
    record.Set(maxDownloads, 10240, maxSections, quota);
    SetTrafficModeInfo(mode, record);
}
