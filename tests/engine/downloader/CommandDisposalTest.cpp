// Commands that never run: what they carry (a download reference, a lookup result, a request) is freed by
// the engine they were posted to, not dropped. The engines here never start, so their whole queue is
// handed back when they are released, as what is left in it is when a loop ends.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>

#include "DownloaderTestSupport.h"
#include "core/IEngine.h"
#include "engine/DownloadItem.h"
#include "engine/FileRelocator.h"
#include "engine/HostLookup.h"
#include "engine/ISocketEngine.h"

namespace {

long RefsOf(IUnknown* object)
{
    object->AddRef();
    return (long)object->Release();
}

CDownloadItem* NewItem()
{
    CDownloadParams params;
    params.m_csOriginalURL = "http://127.0.0.1:9/file.bin";
    params.SetURL(params.m_csOriginalURL);
    params.m_csLocalFolder = "C:\\";
    params.m_iClientID = ClientUser;
    return new CDownloadItem(nullptr, &params);
}

IEngine* NewDownloader() { return StartDownloaderWithList(nullptr); }

} // namespace

TEST(CommandDisposal, PayloadsOfCommandsThatNeverRunAreFreedByTheirEngine)
{
    struct Case {
        const char* what;
        IEngine* (*start)();
        int type;
        std::function<void*(CDownloadItem*)> make;   // the payload; it holds one reference on the download
        DWORD param;
    };
    const Case cases[] = {
        {"a download request", NewDownloader, CmdExecuteRequest,
         [](CDownloadItem* item) -> void* { return new CDownloadRequest(item, RequestPause); }, 0},
        {"a new download with its result item", NewDownloader, CmdAddDownload,
         [](CDownloadItem* item) -> void* {
             CDownloadParams* params = new CDownloadParams;
             params->m_iClientID = ClientUser;
             params->SetResultItem(item);
             return params;
         }, 0},
        {"a relocation progress report", NewDownloader, CmdRelocationProgress,
         [](CDownloadItem* item) -> void* { return new CRelocationProgress(item, 1, 2); }, 0},
        {"a relocation cancel that does not wait", StartFileRelocator, CmdCancelRelocationJob,
         [](CDownloadItem* item) -> void* {
             item->AddRef();
             return static_cast<IDownloadItem*>(item);
         }, 0},
        {"a host lookup result", StartSocketEngine, CmdDeliverResolve,
         [](CDownloadItem* item) -> void* {
             IHostResolveSink* sink = nullptr;
             item->QueryInterface(IID_IHostResolveSink, (void**)&sink);
             sockaddr_in address = {};
             address.sin_family = AF_INET;
             CHostResolveRequest* request = new CHostResolveRequest(address, "example.invalid", sink);
             sink->Release();
             return request;
         }, 0},
    };
    for (const Case& c : cases) {
        CDownloadItem* item = NewItem();
        ASSERT_EQ(1, RefsOf(item)) << c.what;
        IEngine* engine = c.start();
        ASSERT_NE(nullptr, engine) << c.what;
        ASSERT_TRUE(engine->PostCommand(c.type, c.make(item), c.param, FALSE)) << c.what;
        EXPECT_EQ(2, RefsOf(item)) << c.what;
        engine->Stop();
        engine->Release();   // never started: the queued commands go back to the engine
        EXPECT_EQ(1, RefsOf(item)) << c.what << ": the reference it carried was not released";
        item->Release();
    }
}
