// Copying the program's folder into the installation folder: what arrives, the messages the copy page
// gets, the fallback folders and the abort.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "setup/CopyContext.h"
#include "setup/CopyFolderTree.h"
#include "setup/InstalledFileList.h"
#include "setup/SetupMessages.h"
#include "SetupTestTree.h"

namespace {

struct Msg
{
    UINT id;
    WPARAM w;
    LPARAM l;
    std::string name;
};

// A message-only window recording what the worker sends and posts to it.
class Recorder
{
public:
    Recorder()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TwCopyRecorder";
        ::RegisterClassA(&wc);
        hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Recorder() { ::DestroyWindow(hWnd); }
    // Serves messages until the worker reports it is done (bounded).
    bool PumpUntilDone(DWORD timeoutMs)
    {
        DWORD start = ::GetTickCount();
        while (!done) {
            if (::GetTickCount() - start > timeoutMs)
                return false;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            MSG m;
            while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&m);
        }
        return true;
    }
    std::vector<Msg> Of(UINT id) const
    {
        std::vector<Msg> out;
        for (const Msg& m : log)
            if (m.id == id)
                out.push_back(m);
        return out;
    }

    HWND hWnd;
    std::vector<Msg> log;
    bool done = false;
    std::function<void(const Msg&)> onNewFile;
    CCopyContext* pContext = nullptr;   // told when a progress message is taken, as the page does

private:
    static LRESULT CALLBACK Proc(HWND h, UINT id, WPARAM w, LPARAM l)
    {
        Recorder* self = reinterpret_cast<Recorder*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
        if (self && (id == MsgCopyNewFile || id == MsgCopyProgress || id == MsgSetupWorkDone)) {
            Msg m{id, w, l, id == MsgCopyNewFile ? reinterpret_cast<const char*>(l) : ""};
            self->log.push_back(m);
            if (id == MsgSetupWorkDone)
                self->done = true;
            if (id == MsgCopyNewFile && self->onNewFile)
                self->onNewFile(m);
            if (id == MsgCopyProgress && self->pContext)
                self->pContext->ProgressTaken();
            return 0;
        }
        return ::DefWindowProcA(h, id, w, l);
    }
};

// Runs the copy on a worker thread while this thread serves the recorder, as the copy page does.
bool CopyOnWorker(CCopyContext& ctx, Recorder& rec)
{
    std::thread worker([&] { CopyFiles(&ctx); });
    bool finished = rec.PumpUntilDone(60000);
    worker.join();
    return finished;
}

const size_t kBig = 2 * kCopyBlockSize + 45200;   // three blocks, the last one short

void MakeSource(const SetupTestTree& t)
{
    t.Folder("src");
    t.File("src\\Tarnwick.exe", 5000);
    t.File("src\\empty.txt", 0);
    t.File("src\\big.bin", kBig);
    t.Folder("src\\icons");
    t.Folder("src\\icons\\small");
    t.File("src\\icons\\small\\a.ico", 766);
    t.Folder("src\\nothing");
}

std::vector<std::string> Sorted(std::vector<CString> v)
{
    std::vector<std::string> out;
    for (const CString& s : v)
        out.push_back(static_cast<const char*>(s));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(CopyFolderTree, CopiesNestedFoldersAndReportsEveryFileAndBlock)
{
    SetupTestTree t;
    MakeSource(t);
    Recorder rec;
    CCopyContext ctx(rec.hWnd, t.Path("dst").c_str());
    ctx.csSource = t.Path("src").c_str();
    rec.pContext = &ctx;
    ASSERT_TRUE(CopyOnWorker(ctx, rec));

    for (const char* f : {"Tarnwick.exe", "empty.txt", "big.bin", "icons\\small\\a.ico"})
        EXPECT_EQ(t.Read(std::string("src\\") + f), t.Read(std::string("dst\\") + f)) << f;
    EXPECT_TRUE(t.Exists("dst\\nothing")) << "an empty folder is made too";
    EXPECT_STREQ(t.Path("dst").c_str(), ctx.csTarget);

    std::vector<Msg> done = rec.Of(MsgSetupWorkDone);
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ(1u, done[0].w);
    EXPECT_EQ(MsgSetupWorkDone, rec.log.back().id);

    // One announcement per file with its size; the empty file gets no block.
    std::vector<Msg> news = rec.Of(MsgCopyNewFile);
    std::vector<std::pair<std::string, WPARAM>> announced;
    for (const Msg& m : news)
        announced.emplace_back(m.name, m.w);
    std::sort(announced.begin(), announced.end());
    std::vector<std::pair<std::string, WPARAM>> expected = {
        {"Tarnwick.exe", 5000}, {"a.ico", 766}, {"big.bin", kBig}, {"empty.txt", 0}};
    EXPECT_EQ(expected, announced);

    // Progress: the attempt's total grows; within a file the file's count restarts. Blocks the page has not
    // caught up with are not reported, the end of each file always is.
    std::vector<Msg> progress = rec.Of(MsgCopyProgress);
    ASSERT_GE(progress.size(), 3u);
    ASSERT_LE(progress.size(), 5u);
    LPARAM last = 0;
    std::vector<WPARAM> bigBlocks;
    for (const Msg& m : progress) {
        EXPECT_GT(m.l, last);
        last = m.l;
        if (m.w > 5000)
            bigBlocks.push_back(m.w);
    }
    EXPECT_EQ(static_cast<LPARAM>(5000 + 766 + kBig), last);
    ASSERT_FALSE(bigBlocks.empty());
    EXPECT_EQ(kBig, bigBlocks.back());
    for (WPARAM b : bigBlocks)
        EXPECT_TRUE(b == kCopyBlockSize || b == 2 * kCopyBlockSize || b == kBig) << b;

    std::vector<CString> listed;
    ASSERT_TRUE(ReadInstalledFileList(t.Path("dst").c_str(), listed));
    EXPECT_EQ((std::vector<std::string>{"Tarnwick.exe", "big.bin", "empty.txt", "icons\\small\\a.ico"}), Sorted(listed));
}

TEST(CopyFolderTree, AFailingTargetTriesBin1ThenBin2)
{
    // A folder where a source file should go makes an attempt fail; a file named like the next "Bin"
    // folder makes that attempt fail too.
    struct Case { bool blockBase, blockBin1, blockBin2; bool ok; const char* used; } cases[] = {
        {true, false, false, true, "dst\\Bin1"},
        {true, true, false, true, "dst\\Bin2"},
        {true, true, true, false, "dst\\Bin2"},
    };
    for (const Case& c : cases) {
        SetupTestTree t;
        MakeSource(t);
        t.Folder("dst");
        if (c.blockBase)
            t.Folder("dst\\empty.txt");
        if (c.blockBin1)
            t.Write("dst\\Bin1", "x");
        if (c.blockBin2)
            t.Write("dst\\Bin2", "x");
        CCopyContext ctx(nullptr, t.Path("dst").c_str());
        ctx.csSource = t.Path("src").c_str();
        EXPECT_EQ(c.ok ? 0u : 1u, CopyFiles(&ctx)) << c.used;
        EXPECT_STREQ(t.Path(c.used).c_str(), ctx.csTarget);
        if (c.ok) {
            EXPECT_EQ(t.Read("src\\big.bin"), t.Read(std::string(c.used) + "\\big.bin"));
            EXPECT_TRUE(t.Exists(std::string(c.used) + "\\" + kInstalledFileListName));
        }
    }
}

TEST(CopyFolderTree, AbortEndsTheAttemptAndTheRemainingOnesAtTheirFirstBlock)
{
    SetupTestTree t;
    MakeSource(t);
    Recorder rec;
    CCopyContext ctx(rec.hWnd, t.Path("dst").c_str());
    ctx.csSource = t.Path("src").c_str();
    // The page pauses the worker while it asks, then aborts: the worker is inside the send meanwhile.
    rec.onNewFile = [&](const Msg& m) {
        if (m.name == "big.bin") {
            ctx.Pause();
            ctx.Abort();
        }
    };
    ASSERT_TRUE(CopyOnWorker(ctx, rec));
    std::vector<Msg> done = rec.Of(MsgSetupWorkDone);
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ(0u, done[0].w);
    EXPECT_STREQ(t.Path("dst\\Bin2").c_str(), ctx.csTarget);
    EXPECT_TRUE(t.Exists("dst\\Bin1")) << "every attempt makes its folder before the first block";
    EXPECT_TRUE(t.Exists("dst\\Bin2"));
    EXPECT_FALSE(t.Exists("dst\\" + std::string(kInstalledFileListName)));
}

TEST(CopyFolderTree, NeverCopiesAFolderIntoItself)
{
    SetupTestTree t;
    MakeSource(t);
    const std::string before = t.Read("src\\big.bin");
    {
        // Installing from the installed copy into the same folder leaves the files as they are.
        CCopyContext ctx(nullptr, t.Path("src").c_str());
        ctx.csSource = (t.Path("src") + "\\").c_str();
        EXPECT_EQ(0u, CopyFiles(&ctx));
        EXPECT_EQ(before, t.Read("src\\big.bin"));
        EXPECT_EQ(5000u, t.Read("src\\Tarnwick.exe").size());
        std::vector<CString> listed;
        ASSERT_TRUE(ReadInstalledFileList(t.Path("src").c_str(), listed));
        EXPECT_EQ(4u, listed.size());
    }
    {
        // A target below the source is not walked into.
        CCopyContext ctx(nullptr, t.Path("src\\inner").c_str());
        ctx.csSource = t.Path("src").c_str();
        EXPECT_EQ(0u, CopyFiles(&ctx));
        EXPECT_EQ(before, t.Read("src\\inner\\big.bin"));
        EXPECT_FALSE(t.Exists("src\\inner\\inner"));
    }
}
