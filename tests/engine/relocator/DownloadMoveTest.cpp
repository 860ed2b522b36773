// Moving a real download's file: fetched from the test's web server by the real downloader, then moved by
// the relocator at the download's request (another folder, another drive), or refused and left in place.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "RelocatorFiles.h"
#include "engine/downloader/DownloaderTestSupport.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/TrafficMode.h"
#include "engine/DownloadParams.h"
#include "engine/FileRelocator.h"
#include "engine/IDownloader.h"
#include "engine/ISocketEngine.h"

using namespace relocator_test;

namespace {

// Downloads and moves on the test's web server are given this long.
const DWORD kWaitMs = 30000;

class DownloadMoveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Env("TW_HTTP_PORT").empty()) << "needs the test web server";
        ASSERT_TRUE(GetServiceRegistry(&m_pRegistry));

        m_pRelocator = static_cast<CFileRelocator*>(StartFileRelocator());
        ASSERT_NE(m_pRelocator, nullptr);
        ASSERT_TRUE(m_pRegistry->RegisterService(SID_FileRelocator, m_pRelocator->GetEngineFace()));

        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_folder = ScratchFolder(name);
        // With the socket engine, which lives for the whole process as in the program.
        m_downloader.reset(new CTestDownloader(m_folder + "\\list.twl"));
        ASSERT_TRUE(m_downloader->IsStarted());
        m_pDownloader = m_downloader->Get();
        ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->HasList() != FALSE; }, kWaitMs));
    }

    void TearDown() override
    {
        if (m_pItem)
            m_pItem->Release();
        m_downloader.reset();
        if (m_pRelocator) {
            m_pRelocator->Stop();
            m_pRegistry->UnregisterService(SID_FileRelocator);
            m_pRelocator->Release();
        }
    }

    // Serves a file of the size from the web server and downloads it into a folder of its own; the URL's
    // path is the name unless given.
    void DownloadFile(const std::string& name, DWORD size, const std::string& urlPath = "")
    {
        m_data = Pattern(size, size);
        ASSERT_TRUE(WriteWholeFile(Env("TW_HTTP_ROOT_WIN") + "\\" + name, m_data));
        std::string url = "http://127.0.0.1:" + Env("TW_HTTP_PORT") + "/" + (urlPath.empty() ? name : urlPath);
        std::string into = m_folder + "\\downloaded";
        ::CreateDirectoryA(into.c_str(), nullptr);

        CDownloadParams* pParams = new CDownloadParams;
        pParams->m_csOriginalURL = url.c_str();
        ASSERT_TRUE(pParams->SetURL(url.c_str()));
        pParams->m_csLocalFolder = (into + "\\").c_str();
        pParams->m_iClientID = ClientUser;
        pParams->m_iStartMode = StartNormal;
        pParams->m_iPriority = PriorityNormal;
        int id = -1;
        m_pDownloader->AddDownload(pParams, &id, &m_pItem);
        ASSERT_NE(m_pItem, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return m_pItem->IsFinished() != FALSE; }, kWaitMs))
            << std::hex << m_pItem->GetStatus();
        m_path = (const char*)m_pItem->GetLocalPath();
        ASSERT_EQ(m_path, into + "\\" + name);
        AssertContent(m_path);
    }

    void AssertContent(const std::string& path)
    {
        std::vector<char> back;
        ASSERT_TRUE(ReadWholeFile(path, back)) << path;
        EXPECT_TRUE(back == m_data) << path;
    }

    // Waits until the move has ended (the status has left Moving).
    bool WaitForMoveEnd()
    {
        return WaitUntil([&] { return m_pItem->GetStatus() != StatusMoving; }, kWaitMs);
    }

    IServiceRegistry* m_pRegistry = nullptr;
    CFileRelocator* m_pRelocator = nullptr;
    std::unique_ptr<CTestDownloader> m_downloader;
    IDownloader* m_pDownloader = nullptr;  // m_downloader's
    IDownloadItem* m_pItem = nullptr;
    std::string m_folder;
    std::string m_path;
    std::vector<char> m_data;
};

}  // namespace

TEST_F(DownloadMoveTest, FinishedFileMovesToAnotherFolderThenToAnotherDrive)
{
    const DWORD size = 3 * CRelocationJob::BlockSize + 12345;
    DownloadFile("moved.bin", size);

    std::string folder = m_folder + "\\archive";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    m_pItem->Move(folder.c_str(), TRUE);
    ASSERT_TRUE(WaitUntil([&] { return m_pItem->GetStatus() == StatusMoving; }, 5000));
    ASSERT_TRUE(WaitForMoveEnd());
    EXPECT_EQ(m_pItem->GetStatus(), (DWORD)StatusFinished) << std::hex << m_pItem->GetStatus();
    std::string moved = folder + "\\moved.bin";
    EXPECT_STRCASEEQ(m_pItem->GetLocalPath(), moved.c_str());
    AssertContent(moved);
    EXPECT_FALSE(PathExists(m_path));
    DWORD done = 0, total = 0;
    m_pItem->GetRelocationProgress(&done, &total);
    EXPECT_EQ(done, size);
    EXPECT_EQ(total, size);

    // From drive Z: (the scratch folder) to the system drive C: of the prefix.
    std::string other = TempFolder("download");
    ASSERT_EQ(other.compare(0, 2, "C:"), 0) << other;
    std::string target = other + "\\renamed.bin";
    m_pItem->Move(target.c_str(), FALSE);
    ASSERT_TRUE(WaitUntil([&] { return _stricmp(m_pItem->GetLocalPath(), target.c_str()) == 0; }, kWaitMs));
    ASSERT_TRUE(WaitForMoveEnd());
    EXPECT_EQ(m_pItem->GetStatus(), (DWORD)StatusFinished);
    AssertContent(target);
    EXPECT_FALSE(PathExists(moved));
    RemoveFile(target);
    ::RemoveDirectoryA(other.c_str());
}

TEST_F(DownloadMoveTest, MovedFileKeepsANameThatLooksEscaped)
{
    // The file is really called "p%41.bin": after the move the download still names that file.
    DownloadFile("p%41.bin", 40000, "p%2541.bin");
    std::string folder = m_folder + "\\escaped";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    m_pItem->Move(folder.c_str(), TRUE);
    ASSERT_TRUE(WaitUntil([&] {
        return _strnicmp(m_pItem->GetLocalPath(), folder.c_str(), folder.size()) == 0 &&
               m_pItem->GetStatus() != StatusMoving;
    }, kWaitMs));
    EXPECT_EQ(m_pItem->GetStatus(), (DWORD)StatusFinished) << std::hex << m_pItem->GetStatus();
    EXPECT_STREQ("p%41.bin", m_pItem->GetFileName());
    AssertContent(folder + "\\p%41.bin");
    EXPECT_TRUE(PathExists((const char*)m_pItem->GetLocalPath()));
}

TEST_F(DownloadMoveTest, FailedMoveIsReportedAndTheFileStaysWhereItWas)
{
    DownloadFile("stays.bin", CRelocationJob::BlockSize + 1);
    std::string target = m_folder + "\\no such folder\\stays.bin";
    m_pItem->Move(target.c_str(), FALSE);
    ASSERT_TRUE(WaitUntil([&] { return m_pItem->GetStatus() == StatusRelocationFailed; }, kWaitMs))
        << std::hex << m_pItem->GetStatus();
    EXPECT_STRCASEEQ(m_pItem->GetLocalPath(), m_path.c_str());
    AssertContent(m_path);
    EXPECT_FALSE(PathExists(target));
}

TEST_F(DownloadMoveTest, MoveOntoItsOwnFileUnderAnotherSpellingFailsAndKeepsTheFile)
{
    DownloadFile("Same.bin", 5000);
    // Case-insensitive equality is caught before any copy; a different spelling of the same file (here a
    // second separator) reaches the relocator, which must not create the destination over its source.
    std::string doubled = m_folder + "\\downloaded\\\\Same.bin";
    m_pItem->Move(doubled.c_str(), FALSE);
    ASSERT_TRUE(WaitForMoveEnd());
    ASSERT_TRUE(WaitUntil([&] { return m_pItem->GetStatus() == StatusRelocationFailed; }, kWaitMs))
        << std::hex << m_pItem->GetStatus();
    AssertContent(m_path);
}

TEST_F(DownloadMoveTest, DeletingADownloadWhileItsFileMovesCancelsTheMove)
{
    const DWORD size = 24 * CRelocationJob::BlockSize;   // about 2.5 s of copying
    DownloadFile("deleted.bin", size);
    std::string folder = m_folder + "\\target";
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    std::string target = folder + "\\deleted.bin";
    m_pItem->Move(folder.c_str(), TRUE);
    ASSERT_TRUE(WaitUntil([&] {
        DWORD done = 0, total = 0;
        m_pItem->GetRelocationProgress(&done, &total);
        return done >= 2 * CRelocationJob::BlockSize;
    }, kWaitMs));
    m_pItem->PostRequest(new CDownloadRequest(m_pItem, RequestDelete), TRUE);
    ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->GetCount() == 0; }, kWaitMs));

    long long written = -1;
    {
        std::vector<char> partial;
        ASSERT_TRUE(ReadWholeFile(target, partial)) << "the partial copy of a cancelled move stays";
        written = (long long)partial.size();
    }
    // The delete waited for the relocator to drop the job, and with no job left it copies nothing: a
    // command it has handled since proves that it has moved on.
    ASSERT_TRUE(m_pRelocator->GetEngineFace()->PostCommand(0, nullptr, 0, TRUE));
    std::vector<char> later;
    ASSERT_TRUE(ReadWholeFile(target, later));
    EXPECT_EQ((long long)later.size(), written) << "nothing is copied after the cancel";
    EXPECT_LT(later.size(), (size_t)size);
    AssertContent(m_path);   // the source was never removed
    EXPECT_EQ(m_pItem->GetStatus(), (DWORD)StatusMoving) << "no result reached the removed download";
}
