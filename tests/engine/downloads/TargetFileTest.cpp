// The target file of a download: written blocks, sizes, partial files loaded from a list, existing files.
#include <gtest/gtest.h>

#include <string>

#include "core/PropertyTree.h"
#include "engine/DownloadItem.h"
#include "../downloader/DownloaderTestSupport.h"

namespace {

// Drives single download items against real files in scratch folders, with no downloader behind
// them and no transfer. An item comes either from fresh parameters (NewItem) or from a list node
// with ranges already written (LoadItem). SetFileSize then creates or adopts the target file, and
// WriteData fills it and records ranges until they cover the size, which finishes the item and
// closes the file. The tests compare the item's own account with the bytes on disk and end by
// releasing the item.
CDownloadItem* NewItem(const std::string& folder, const char* name)
{
    CDownloadParams params;
    params.m_csOriginalURL = "http://127.0.0.1:9/file.bin";
    params.SetURL(params.m_csOriginalURL);
    params.m_csLocalFolder = folder.c_str();
    params.SetFileName(name);
    params.m_iClientID = ClientUser;
    return new CDownloadItem(nullptr, &params);
}

// A list node for a file of the given size with the given written ranges.
CDownloadItem* LoadItem(const std::string& folder, const char* name, DWORD size,
                        std::initializer_list<CByteRange> ranges)
{
    CPropertyTree tree;
    tree.BeginGroup("DNL");
    tree.AddString("URL_original", "http://127.0.0.1:9/file.bin");
    tree.AddString("URL_remote", "http://127.0.0.1:9/file.bin");
    tree.AddString("LocalFolder", folder.c_str());
    tree.AddString("FileName", name);
    tree.AddNumber("Head_FSize", size);
    // The ranges sit one level deeper, each in a SECT group of its own. Every BeginGroup needs its
    // EndGroup, or the next range would be nested inside the previous one.
    tree.BeginGroup("SECT_LIST");
    for (const CByteRange& r : ranges) {
        tree.BeginGroup("SECT");
        tree.AddNumber("Start", r.m_dwStart);
        tree.AddNumber("Size", r.m_dwSize);
        tree.EndGroup();
    }
    tree.EndGroup();
    tree.EndGroup();
    // Building the tree has closed the DNL group again, so it is entered once more to let the
    // constructor read from that node.
    tree.EnterGroup("DNL");
    CDownloadItem* item = new CDownloadItem(nullptr, tree);
    // EXPECT rather than ASSERT, because a fatal assertion can stand only in a function returning
    // void.
    EXPECT_TRUE(item->IsLoaded());
    return item;
}

// The string returned is a temporary that lives until the end of the full expression, so its
// data() stays valid for the WriteData call it is passed to, but no longer.
std::string Block(size_t n, char c) { return std::string(n, c); }

} // namespace

TEST(TargetFile, BlocksAreWrittenMergedAndFinish)
{
    std::string folder = ScratchFolder("write");
    CDownloadItem* item = NewItem(folder, "w.bin");
    ASSERT_TRUE(item->SetFileSize(1000));
    EXPECT_EQ(1000, FileLength(folder + "w.bin"));   // allocated at once
    EXPECT_TRUE(item->WriteData(0, Block(100, 'a').data(), 100));
    EXPECT_TRUE(item->WriteData(100, Block(50, 'b').data(), 50));
    EXPECT_TRUE(item->WriteData(300, Block(10, 'c').data(), 10));
    // The first two blocks join into 0..150 and the third stays apart as 300..310, which gives 150
    // + 10 = 160 bytes.
    EXPECT_EQ(2, item->GetRangeCount());
    EXPECT_EQ(160u, item->GetBytesDone());
    // A block that runs into written bytes is written and recorded, and the connection is told to stop.
    EXPECT_FALSE(item->WriteData(250, Block(60, 'd').data(), 60));
    // The block covers 250..310 and takes in the old 300..310, so the ranges are 0..150 and
    // 250..310. The ten shared bytes count once: 150 + 60 = 210.
    EXPECT_EQ(2, item->GetRangeCount());
    EXPECT_EQ(210u, item->GetBytesDone());
    // A block past the known size is cut to it.
    EXPECT_FALSE(item->WriteData(900, Block(200, 'e').data(), 200));
    EXPECT_FALSE(item->IsFinished());
    // Fills the hole 150..250 and so joins everything up to 310.
    EXPECT_TRUE(item->WriteData(150, Block(100, 'f').data(), 100));
    // Covers 310..900, the last hole before the cut block at 900..1000. The write that completes
    // the file still returns TRUE, unlike one that runs into written bytes.
    EXPECT_TRUE(item->WriteData(310, Block(590, 'g').data(), 590));
    EXPECT_TRUE(item->IsFinished());
    EXPECT_FALSE(item->IsFileOpen());
    EXPECT_EQ(1000u, item->GetBytesDone());
    std::string text = ReadText(folder + "w.bin");
    ASSERT_EQ(1000u, text.size());
    // There is no 'c' in the expected text: the 60 'd' bytes written at 250 replaced the ten at
    // 300.
    EXPECT_EQ(Block(100, 'a') + Block(50, 'b') + Block(100, 'f') + Block(60, 'd') + Block(590, 'g') +
                  Block(100, 'e'),
              text);
    EXPECT_FALSE(item->WriteData(0, "x", 1));   // nothing more once finished
    item->Release();
}

TEST(TargetFile, SizesTheFileCannotTake)
{
    std::string folder = ScratchFolder("sizes");
    CDownloadItem* empty = NewItem(folder, "empty.bin");
    // A size of zero leaves nothing to write, so the item finishes inside SetFileSize, and the
    // empty file still has to exist.
    EXPECT_TRUE(empty->SetFileSize(0));
    EXPECT_TRUE(empty->IsFinished());
    EXPECT_EQ(0, FileLength(folder + "empty.bin"));
    empty->Release();

    CDownloadItem* huge = NewItem(folder, "huge.bin");
    // 0x100000000 is one more than a DWORD can hold. It has to be refused before a file is
    // created, not truncated to 0, which would look like an empty file.
    EXPECT_FALSE(huge->SetFileSize(0x100000000ull));
    EXPECT_EQ((DWORD)StatusFileTooBig, huge->GetStatus());
    EXPECT_FALSE(FileExists(folder + "huge.bin"));
    huge->Release();
}

TEST(TargetFile, AnotherSizeFromTheServerStartsTheFileAgain)
{
    std::string folder = ScratchFolder("resize");
    CDownloadItem* item = NewItem(folder, "r.bin");
    ASSERT_TRUE(item->SetFileSize(1000));
    ASSERT_TRUE(item->WriteData(0, Block(400, 'a').data(), 400));
    // The 400 bytes written belong to a file of another size, so their range is dropped and the
    // same target is set to the new length without a question to the user.
    ASSERT_TRUE(item->SetFileSize(2000));
    EXPECT_EQ(0, item->GetRangeCount());
    EXPECT_EQ(2000u, item->GetSize());
    EXPECT_EQ(2000, FileLength(folder + "r.bin"));
    item->Release();
}

TEST(TargetFile, ExistingFileAsksFirst)
{
    std::string folder = ScratchFolder("exists");
    ASSERT_TRUE(WriteText(folder + "mine.txt", "keep me"));
    CDownloadItem* item = NewItem(folder, "mine.txt");
    // The file was there before the item, so the item must not touch it. The main status says that
    // it waits and the super status says why.
    EXPECT_FALSE(item->SetFileSize(100));
    EXPECT_EQ((DWORD)StatusWaitForUser, item->GetStatus());
    EXPECT_EQ((DWORD)StatusTargetExists, item->GetSuperStatus());
    EXPECT_EQ("keep me", ReadText(folder + "mine.txt"));
    // The user's consent: the same SetFileSize call that was refused above now goes through.
    item->SetOverwrite(TRUE);
    EXPECT_TRUE(item->SetFileSize(100));
    EXPECT_EQ(100, FileLength(folder + "mine.txt"));
    item->Release();
    // Overwriting starts the file again: nothing of the old content is left.
    EXPECT_EQ(std::string(100, '\0'), ReadText(folder + "mine.txt"));

    CDownloadItem* nameless = NewItem(folder, "");
    // Clears the name in the item's own parameters, so that SetFileSize has no file name to
    // create.
    nameless->GetParams()->m_csFileName.Empty();
    EXPECT_FALSE(nameless->SetFileSize(100));
    EXPECT_EQ((DWORD)StatusCouldNotCreateFile, nameless->GetSuperStatus());
    nameless->Release();
}

TEST(TargetFile, PartialFileShorterThanItsRangesIsCutToZero)
{
    std::string folder = ScratchFolder("partial-short");
    ASSERT_TRUE(WriteText(folder + "p.bin", Block(100, 'x')));
    // The list claims bytes 0..500 but the file holds 100, so the record cannot be true. Loading
    // alone drops the range and empties the file, before any size is set.
    CDownloadItem* item = LoadItem(folder, "p.bin", 1000, {CByteRange(0, 500)});
    EXPECT_EQ(0, item->GetRangeCount());
    EXPECT_EQ(0u, item->GetBytesDone());
    EXPECT_EQ(0, FileLength(folder + "p.bin"));
    // The download starts from the beginning in its own file, without asking about it.
    EXPECT_TRUE(item->SetFileSize(1000));
    EXPECT_TRUE(item->WriteData(0, Block(10, 'n').data(), 10));
    EXPECT_EQ((DWORD)StatusNone, item->GetSuperStatus());
    item->Release();
}

TEST(TargetFile, PartialFileWithItsRangesResumesWithoutAsking)
{
    std::string folder = ScratchFolder("partial-ok");
    ASSERT_TRUE(WriteText(folder + "p.bin", Block(500, 'o') + Block(500, '\0')));
    // The file is long enough for the recorded range 0..500, so the range is kept, unlike in the
    // test before.
    CDownloadItem* item = LoadItem(folder, "p.bin", 1000, {CByteRange(0, 500)});
    item->CloseTargetFile();   // as after a restart of the program with the file closed
    EXPECT_EQ(1, item->GetRangeCount());
    // No SetFileSize comes first: WriteData has to open the closed file again by itself, keeping
    // the first 500 bytes. 500 + 500 then completes the size of 1000.
    EXPECT_TRUE(item->WriteData(500, Block(500, 'n').data(), 500));
    EXPECT_TRUE(item->IsFinished());
    EXPECT_EQ((DWORD)StatusNone, item->GetSuperStatus());
    EXPECT_EQ(Block(500, 'o') + Block(500, 'n'), ReadText(folder + "p.bin"));
    item->Release();
}

TEST(TargetFile, LoadedRangesAreChecked)
{
    std::string folder = ScratchFolder("ranges");
    ASSERT_TRUE(WriteText(folder + "c.bin", Block(1000, 'z')));
    CDownloadItem* item = LoadItem(folder, "c.bin", 1000,
                                   {CByteRange(0, 0), CByteRange(100, 50), CByteRange(900, 500),
                                    CByteRange(5000, 10)});
    // The empty range and the one at 5000, past the size, are dropped. 900 + 500 would end at 1400
    // and is cut at 1000, leaving 100 bytes, so the total is 50 + 100 = 150.
    ASSERT_EQ(2, item->GetRangeCount());
    DWORD start = 0, size = 0;
    ASSERT_TRUE(item->GetRange(1, &start, &size));
    EXPECT_EQ(900u, start);
    EXPECT_EQ(100u, size);
    EXPECT_EQ(150u, item->GetBytesDone());
    item->Release();
}

TEST(TargetFile, PartialFileThatIsGoneDropsItsRanges)
{
    std::string folder = ScratchFolder("partial-gone");
    CDownloadItem* item = LoadItem(folder, "gone.bin", 1000, {CByteRange(0, 500)});
    // Ranges without a file would make the download skip bytes that are nowhere on disk, so it has
    // to begin with none.
    EXPECT_EQ(0, item->GetRangeCount());
    EXPECT_TRUE(item->SetFileSize(1000));
    EXPECT_TRUE(FileExists(folder + "gone.bin"));
    item->Release();
}

TEST(TargetFile, SizeThatCompletesTheWrittenRangesFinishesWithoutOpeningTheFileAgain)
{
    // A download of unknown size whose written range turns out to be the whole file once the size is told.
    std::string folder = ScratchFolder("size-completes");
    ASSERT_TRUE(WriteText(folder + "s.bin", Block(500, 's')));
    CDownloadItem* item = LoadItem(folder, "s.bin", 0, {CByteRange(0, 500)});
    ASSERT_EQ(1, item->GetRangeCount());
    // Closed here so that the IsFileOpen check below tells whether SetFileSize opened the file
    // again.
    item->CloseTargetFile();
    // The range 0..500 already covers the size now told, so the item finishes with no further
    // write.
    EXPECT_TRUE(item->SetFileSize(500));
    EXPECT_TRUE(item->IsFinished());
    EXPECT_FALSE(item->IsFileOpen());
    EXPECT_EQ(500u, item->GetBytesDone());
    EXPECT_EQ(Block(500, 's'), ReadText(folder + "s.bin"));
    item->Release();
}
