// The relocator on its own thread: jobs in order, one block per tick, reports to the downloader, cancel.
#include <gtest/gtest.h>

#include <vector>

#include "RelocatorFiles.h"
#include "ReportRecorder.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "engine/FileRelocator.h"

using namespace relocator_test;

// Defines the MFC run-time class data for the recorder, with CEngine as its base. It has to stand
// outside the unnamed namespace, in the scope where the class is declared.
IMPLEMENT_DYNCREATE(CReportRecorder, CEngine)

namespace {

const DWORD kBlock = CRelocationJob::BlockSize;

class FileRelocatorTest : public ::testing::Test
{
protected:
    // The recorder takes the downloader's place in the registry before the relocator starts, so
    // there is a receiver from the first report on. The relocator's job face is then fetched
    // through the registry, as another component would get it.
    void SetUp() override
    {
        ASSERT_TRUE(GetServiceRegistry(&m_pRegistry));
        m_pRecorder = CReportRecorder::Create();
        ASSERT_NE(m_pRecorder, nullptr);
        ASSERT_TRUE(m_pRegistry->RegisterService(SID_Downloader, m_pRecorder->GetEngineFace()));
        m_pRelocator = static_cast<CFileRelocator*>(StartFileRelocator());
        ASSERT_NE(m_pRelocator, nullptr);
        ASSERT_TRUE(m_pRegistry->RegisterService(SID_FileRelocator, m_pRelocator->GetEngineFace()));
        IEngine* pEngine = nullptr;
        ASSERT_TRUE(m_pRegistry->GetService(SID_FileRelocator, &pEngine));
        ASSERT_EQ(pEngine->QueryInterface(IID_IFileRelocator, (void**)&m_pFace), S_OK);
        // Gives back the reference from GetService; m_pFace holds its own until TearDown.
        pEngine->Release();
        m_folder = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Runs even when an ASSERT ended SetUp halfway, hence the null checks. The relocator goes
    // before the recorder, because it is the one that sends the reports.
    void TearDown() override
    {
        if (m_pFace)
            m_pFace->Release();
        if (m_pRelocator) {
            m_pRelocator->Stop();
            m_pRegistry->UnregisterService(SID_FileRelocator);
            m_pRelocator->Release();   // the last reference: waits for the thread
        }
        if (m_pRecorder) {
            // A test that failed between Close and Open leaves the recorder closed; it is opened
            // so that it can take its commands and end.
            m_pRecorder->Open();
            m_pRecorder->Stop();
            m_pRegistry->UnregisterService(SID_Downloader);
            m_pRecorder->Release();
        }
    }

    std::string MakeSource(const char* name, DWORD size, unsigned seed, std::vector<char>* pData = nullptr)
    {
        std::string path = m_folder + "\\" + name;
        std::vector<char> data = Pattern(size, seed);
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(WriteWholeFile(path, data));
        if (pData)
            *pData = data;
        return path;
    }

    IServiceRegistry* m_pRegistry = nullptr;
    CReportRecorder* m_pRecorder = nullptr;
    CFileRelocator* m_pRelocator = nullptr;
    IFileRelocator* m_pFace = nullptr;
    std::string m_folder;
};

}  // namespace

TEST_F(FileRelocatorTest, JobsAreCopiedOneAtATimeInOrder)
{
    std::vector<char> a, b;
    std::string srcA = MakeSource("a.bin", 3 * kBlock + 100, 1, &a);
    std::string srcB = MakeSource("b.bin", 1000, 2, &b);
    std::string dstA = m_folder + "\\a-moved.bin", dstB = m_folder + "\\b-moved.bin";
    m_pFace->AddJob(new CRelocationJob(srcA.c_str(), dstA.c_str(), nullptr));
    m_pFace->AddJob(new CRelocationJob(srcB.c_str(), dstB.c_str(), nullptr));
    // A null job must add nothing to the seven reports expected below.
    m_pFace->AddJob(nullptr);
    // Type 124 ends a job and 125 reports its progress, so two of type 124 mean that both jobs are
    // over.
    ASSERT_TRUE(m_pRecorder->WaitFor(124, 2));

    std::vector<CReportRecorder::Report> r = m_pRecorder->Reports();
    struct Expected
    {
        // Job a has three full blocks and 100 bytes more, so it gives four progress reports and
        // one end report, at indexes 0 to 4. Job b fits in one block and takes indexes 5 and 6. No
        // report of b may come before the end of a.
        int type;
        DWORD done, total;
    } expected[] = {{125, kBlock, 3 * kBlock + 100},
                    {125, 2 * kBlock, 3 * kBlock + 100},
                    {125, 3 * kBlock, 3 * kBlock + 100},
                    {125, 3 * kBlock + 100, 3 * kBlock + 100},
                    {124, 3 * kBlock + 100, 3 * kBlock + 100},
                    {125, 1000, 1000},
                    {124, 1000, 1000}};
    // Fatal on a mismatch, because the loop and the checks after it index both arrays.
    ASSERT_EQ(r.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].type, expected[i].type);
        EXPECT_EQ(r[i].done, expected[i].done);
        EXPECT_EQ(r[i].total, expected[i].total);
    }
    EXPECT_EQ(r[4].state, (DWORD)CRelocationJob::StateDone);
    EXPECT_EQ(r[4].destination, dstA);
    EXPECT_EQ(r[6].destination, dstB);

    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(dstA, back));
    EXPECT_TRUE(back == a);
    ASSERT_TRUE(ReadWholeFile(dstB, back));
    EXPECT_TRUE(back == b);
    // A move, not a copy: the sources must be gone once the end is reported.
    EXPECT_FALSE(PathExists(srcA));
    EXPECT_FALSE(PathExists(srcB));
}

TEST_F(FileRelocatorTest, EmptyFileReportsZeroBytesOnceAndEnds)
{
    std::string src = MakeSource("empty.txt", 0, 0);
    std::string dst = m_folder + "\\empty-moved.txt";
    m_pFace->AddJob(new CRelocationJob(src.c_str(), dst.c_str(), nullptr));
    ASSERT_TRUE(m_pRecorder->WaitFor(124, 1));
    std::vector<CReportRecorder::Report> r = m_pRecorder->Reports();
    // Even with nothing to copy there is one progress report, 0 of 0, before the end report.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].type, 125);
    EXPECT_EQ(r[0].done, 0u);
    EXPECT_EQ(r[0].total, 0u);
    EXPECT_EQ(r[1].state, (DWORD)CRelocationJob::StateDone);
    EXPECT_TRUE(PathExists(dst));
    EXPECT_FALSE(PathExists(src));
}

TEST_F(FileRelocatorTest, FailedMoveIsReportedAndTheNextJobStillRuns)
{
    std::vector<char> a;
    std::string srcA = MakeSource("stays.bin", kBlock + 1, 3, &a);
    std::string srcB = MakeSource("goes.bin", 10, 4);
    // The folder "missing" is never made, so the destination cannot be created and the job ends
    // before its first block.
    m_pFace->AddJob(new CRelocationJob(srcA.c_str(), (m_folder + "\\missing\\stays.bin").c_str(), nullptr));
    m_pFace->AddJob(new CRelocationJob(srcB.c_str(), (m_folder + "\\gone.bin").c_str(), nullptr));
    ASSERT_TRUE(m_pRecorder->WaitFor(124, 2));
    std::vector<CReportRecorder::Report> r = m_pRecorder->Reports();
    // One end report for the failed job, then progress and end for the 10 bytes of the second,
    // which puts its result at index 2.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].type, 124) << "a job that could not start reports no progress";
    // On failure the state field carries the error code in place of StateDone.
    EXPECT_EQ(r[0].state, (DWORD)RelocErrCreateDestination);
    EXPECT_EQ(r[2].state, (DWORD)CRelocationJob::StateDone);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(srcA, back));
    EXPECT_TRUE(back == a);
}

// The downloader may read the reports long after they were posted: each carries the counts of its own
// block, not whatever the job holds later (by then the job may be gone).
TEST_F(FileRelocatorTest, ProgressReportsCarryTheirOwnCounts)
{
    std::string src = MakeSource("late.bin", 2 * kBlock + 7, 5);
    std::string dst = m_folder + "\\late-moved.bin";
    // While closed, the recorder takes in no reports; they pile up until Open.
    m_pRecorder->Close();
    m_pFace->AddJob(new CRelocationJob(src.c_str(), dst.c_str(), nullptr));
    // With no reports to wait for, the vanished source is the sign that the move has finished.
    ASSERT_TRUE(WaitUntil([&] { return !PathExists(src); }, 20000)) << "the copy ends while the downloader is busy";
    EXPECT_EQ(m_pRecorder->Count(125), 0);
    m_pRecorder->Open();
    ASSERT_TRUE(m_pRecorder->WaitFor(124, 1));
    std::vector<CReportRecorder::Report> r = m_pRecorder->Reports();
    ASSERT_EQ(r.size(), 4u);
    // Three different counts, for two full blocks and the last 7 bytes. Reports that read the job
    // when they are taken in would all show the final count.
    EXPECT_EQ(r[0].done, kBlock);
    EXPECT_EQ(r[1].done, 2 * kBlock);
    EXPECT_EQ(r[2].done, 2 * kBlock + 7);
}

TEST_F(FileRelocatorTest, CancelWhileCopyingDeletesTheJobWithoutAResult)
{
    std::vector<char> data;
    // Twelve blocks leave plenty to copy when the cancel comes after the second progress report.
    std::string src = MakeSource("big.bin", 12 * kBlock, 6, &data);
    std::string dst = m_folder + "\\big-moved.bin";
    m_pFace->AddJob(new CRelocationJob(src.c_str(), dst.c_str(), nullptr));
    ASSERT_TRUE(m_pRecorder->WaitFor(125, 2));
    // The job has no download; a cancel for "no download" matches it (both null).
    m_pRelocator->GetEngineFace()->PostCommand(CmdCancelRelocationJob, nullptr, 1, TRUE);
    // The job is gone from the relocator's thread, where its blocks are copied. Once the recorder has
    // taken the reports posted until then, their number stays, whatever the relocator does next.
    m_pRecorder->GetEngineFace()->PostCommand(0, nullptr, 0, TRUE);
    int progress = m_pRecorder->Count(125);
    // First the relocator handles an empty command, then the recorder does. A block copied after
    // the cancel would have its report counted by now.
    m_pRelocator->GetEngineFace()->PostCommand(0, nullptr, 0, TRUE);
    m_pRecorder->GetEngineFace()->PostCommand(0, nullptr, 0, TRUE);
    EXPECT_EQ(m_pRecorder->Count(124), 0);
    EXPECT_EQ(m_pRecorder->Count(125), progress) << "no block is copied after the cancel";
    // A complete copy would have given 12 progress reports, one for each block.
    EXPECT_LT(m_pRecorder->Count(125), 12);
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(src, back));
    EXPECT_TRUE(back == data) << "the source stays";
    ASSERT_TRUE(ReadWholeFile(dst, back)) << "the partial destination stays on disk";
    EXPECT_LT(back.size(), data.size());
}
