// A move's copy on plain files: block by block, then the source goes; failures leave the source intact.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RelocatorFiles.h"
#include "engine/DownloadStatus.h"
#include "engine/FileRelocatorJob.h"

using namespace relocator_test;

namespace {

// One block's worth of buffer, used by all the tests here. The step counts they expect rest on a
// block of 409600 bytes.
std::vector<char> g_buffer(CRelocationJob::BlockSize);

// Steps the job until it leaves the copying state; returns the number of steps (at most limit).
int RunJob(CRelocationJob& job, int limit = 1000)
{
    // The first Step comes before the state is asked, so a job still in StateNotStarted gets going
    // and an empty or failing one counts as one step. The limit ends a job that never stops
    // copying.
    int steps = 0;
    do {
        job.Step(g_buffer.data(), (DWORD)g_buffer.size());
        ++steps;
    } while (job.IsCopying() && steps < limit);
    return steps;
}

}  // namespace

TEST(RelocationJob, CopiesOneBlockPerStepAndDeletesTheSource)
{
    // Sizes on both sides of a block's end. The step that copies the last byte also finishes the
    // job: 409600 bytes take one step, 409601 take two, and 3 * 409600 + 17 take three full blocks
    // and a fourth of 17 bytes.
    struct Case
    {
        DWORD size;
        int steps;
    } cases[] = {{0, 1}, {1, 1}, {409599, 1}, {409600, 1}, {409601, 2}, {3 * 409600 + 17, 4}};
    std::string folder = ScratchFolder("blocks");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        std::string src = folder + "\\src" + std::to_string(n) + ".bin";
        std::string dst = folder + "\\dst" + std::to_string(n) + ".bin";
        ++n;
        // n has already been raised, so it seeds each case with content of its own.
        std::vector<char> data = Pattern(c.size, n);
        ASSERT_TRUE(WriteWholeFile(src, data));

        CRelocationJob job(src.c_str(), dst.c_str(), nullptr);
        EXPECT_EQ(job.GetState(), (DWORD)CRelocationJob::StateNotStarted);
        EXPECT_EQ(job.GetSavedStatus(), StatusNone) << "without a download the saved status is none";
        EXPECT_EQ(RunJob(job), c.steps);
        EXPECT_TRUE(job.IsDone()) << std::hex << job.GetState();
        EXPECT_EQ(job.GetTotalSize(), c.size);
        EXPECT_EQ(job.GetBytesCopied(), c.size);
        EXPECT_FALSE(PathExists(src));
        std::vector<char> back;
        // The job still exists here. ReadWholeFile shares the file for reading only, so this also
        // shows that the job has closed its writing handle.
        ASSERT_TRUE(ReadWholeFile(dst, back));
        EXPECT_TRUE(back == data);
    }
}

TEST(RelocationJob, MovesFromTheSystemDriveToAnotherDrive)
{
    std::string from = TempFolder("drive");
    std::string to = ScratchFolder("otherdrive");
    // The premise is checked first: the source is on C: and the destination path does not begin
    // with that letter, in either case.
    ASSERT_EQ(from.compare(0, 2, "C:"), 0) << from;
    ASSERT_NE(std::toupper(to[0]), 'C') << to;
    std::string src = from + "\\movie.avi";
    std::string dst = to + "\\movie.avi";
    std::vector<char> data = Pattern(2 * 409600 + 1000, 7);
    ASSERT_TRUE(WriteWholeFile(src, data));

    CRelocationJob job(src.c_str(), dst.c_str(), nullptr);
    // 820200 bytes: two full blocks and one of 1000.
    EXPECT_EQ(RunJob(job), 3);
    EXPECT_TRUE(job.IsDone());
    EXPECT_FALSE(PathExists(src));
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(dst, back));
    EXPECT_TRUE(back == data);
    ::RemoveDirectoryA(from.c_str());
}

TEST(RelocationJob, ReplacesAnExistingDestination)
{
    std::string folder = ScratchFolder("replace");
    std::string src = folder + "\\new.bin", dst = folder + "\\old.bin";
    std::vector<char> data = Pattern(5000, 3);
    ASSERT_TRUE(WriteWholeFile(src, data));
    // The old file is much longer than the new one, so a tail left over from it would make the
    // comparison fail.
    ASSERT_TRUE(WriteWholeFile(dst, Pattern(900000, 4)));
    CRelocationJob job(src.c_str(), dst.c_str(), nullptr);
    RunJob(job);
    EXPECT_TRUE(job.IsDone());
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(dst, back));
    EXPECT_TRUE(back == data);
}

// Every failure keeps the source as it was and leaves no partial destination behind.
TEST(RelocationJob, FailuresLeaveTheSourceIntact)
{
    std::string folder = ScratchFolder("fail");
    // More than one block, so a copy that went through would need two steps, not the one expected
    // below.
    std::vector<char> data = Pattern(600000, 11);

    struct Case
    {
        const char* name;
        DWORD error;
    } cases[] = {
        {"missing folder", RelocErrCreateDestination},
        {"source held open", RelocErrOpenSource},
        {"missing source", RelocErrOpenSource},
        {"destination is the source spelled otherwise", RelocErrCreateDestination},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string src = folder + "\\file.dat";
        std::string dst = folder + "\\moved.dat";
        // Written anew for each case, so none depends on what the one before left.
        ASSERT_TRUE(WriteWholeFile(src, data));
        // A share mode of 0 makes every other open of the file fail while this handle is held.
        HANDLE hHeld = INVALID_HANDLE_VALUE;
        std::string what = c.name;
        if (what == "missing folder")
            dst = folder + "\\no such folder\\moved.dat";
        else if (what == "source held open")
            hHeld = ::CreateFileA(src.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        else if (what == "missing source")
            src = folder + "\\absent.dat";
        else
            dst = folder + "\\FILE.DAT";

        {
            CRelocationJob job(src.c_str(), dst.c_str(), nullptr);
            EXPECT_EQ(RunJob(job), 1);
            EXPECT_TRUE(job.HasFailed());
            EXPECT_EQ(job.GetState(), c.error) << std::hex << job.GetState();
        }
        // Closed before the read-back, which the exclusive handle would refuse.
        if (hHeld != INVALID_HANDLE_VALUE)
            ::CloseHandle(hHeld);
        std::vector<char> back;
        // The path is spelled out because src names another file in the missing source case.
        ASSERT_TRUE(ReadWholeFile(folder + "\\file.dat", back));
        EXPECT_TRUE(back == data);
        // In that case dst is the source itself, since Windows ignores case in file names, and it
        // has to exist.
        if (what != "destination is the source spelled otherwise") {
            EXPECT_FALSE(PathExists(dst));
        }
    }
}

TEST(RelocationJob, SourceThatCannotBeDeletedKeepsBothFiles)
{
    std::string folder = ScratchFolder("readonly");
    std::string src = folder + "\\kept.bin", dst = folder + "\\copy.bin";
    std::vector<char> data = Pattern(409600 + 5, 5);
    ASSERT_TRUE(WriteWholeFile(src, data));
    // Windows lets a read-only file be read but refuses to delete it, so only the last part of the
    // move fails.
    ASSERT_TRUE(::SetFileAttributesA(src.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        CRelocationJob job(src.c_str(), dst.c_str(), nullptr);
        // 409605 bytes take two steps; the failed delete belongs to the second and adds none.
        EXPECT_EQ(RunJob(job), 2);
        EXPECT_EQ(job.GetState(), (DWORD)RelocErrDeleteSource) << std::hex << job.GetState();
        EXPECT_EQ(job.GetBytesCopied(), (DWORD)data.size());
    }
    std::vector<char> back;
    ASSERT_TRUE(ReadWholeFile(src, back));
    EXPECT_TRUE(back == data);
    ASSERT_TRUE(ReadWholeFile(dst, back)) << "the finished copy stays";
    EXPECT_TRUE(back == data);
    // RemoveFile clears the read-only attribute first. A source left read-only could not be
    // written again by the next run.
    RemoveFile(src);
}
