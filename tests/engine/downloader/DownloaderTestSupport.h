// Support for the download engine tests: the real socket engine and downloader on their own threads,
// registered in the process's service registry, files of known content, and an event recorder.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/IDownloader.h"
#include "support/EngineTestSupport.h"

// An environment variable of the test run as a number (0 when not set).
int EnvInt(const char* name);
// A fresh folder under the test's scratch folder (Windows path with a trailing backslash).
std::string ScratchFolder(const char* name);
// A file under the nginx root (Windows path) and its URL.
std::string HttpRootPath(const char* name);
std::string HttpUrl(const char* name);
std::string FaultUrl(const char* pathAndQuery);

// Byte i of a test file.
inline unsigned char PatternByte(unsigned long long i) { return (unsigned char)((i * 131 + (i >> 12)) & 0xFF); }
bool WritePatternFile(const std::string& path, unsigned long long size);
// The file holds exactly the pattern of the given size.
bool IsPatternFile(const std::string& path, unsigned long long size);
std::string ReadText(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
long long FileLength(const std::string& path);
bool FileExists(const std::string& path);

// A downloader on its own thread, registered under SID_Downloader with listPath as its list file; waits
// until its first list is there. Stop() unregisters it, stops it (the list is saved) and waits for its thread.
// A sink given here is advised before the thread starts, so it hears the first load as well (it must
// outlive the downloader or be unadvised).
class CTestDownloader
{
public:
    explicit CTestDownloader(const std::string& listPath, IDownloadEvents* earlySink = nullptr);
    ~CTestDownloader();
    IDownloader* operator->() { return m_pDownloader; }
    IDownloader* Get() { return m_pDownloader; }
    bool IsStarted() const { return m_pDownloader != nullptr; }
    void Stop();

private:
    IEngine* m_pEngine = nullptr;
    IDownloader* m_pDownloader = nullptr;
};

// Adds a download and waits for the result; null when nothing was added. The caller releases it.
IDownloadItem* AddTestDownload(IDownloader* downloader, const std::string& url, const std::string& folder,
                               int startMode = StartNormal, int priority = PriorityNormal);

// Records what the downloader broadcasts.
class CEventRecorder : public IDownloadEvents
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void OnEvent(int event, DWORD_PTR arg1, DWORD_PTR arg2) override;

    std::atomic<unsigned long long> m_traffic{0};
    std::mutex m_lock;
    std::vector<std::pair<IDownloadItem*, DWORD>> m_statuses;   // items are not held
    std::vector<std::pair<std::string, int>> m_log;
    int m_nConnected = 0;   // connected events
    int CountStatus(IDownloadItem* item, DWORD status);
    // Log entries of the type, and connected events, heard so far.
    int CountLogs(int type);
    int Connected();
};

// Sets a traffic mode's record (mode 0..2).
void SetModeRecord(int mode, DWORD maxDownloads, DWORD maxSections, DWORD quota);
