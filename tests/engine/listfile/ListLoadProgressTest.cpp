// The progress window of a long list load, through the hooks the program puts in place: lists of more
// than 100 downloads open it with their size, move it before every entry and close it at the end.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/downloader/DownloaderTestSupport.h"
#include "core/TrafficMode.h"
#include "engine/ListLoadProgress.h"

namespace {

// Guards g_calls, since the hooks may be called from another thread than the test's. They are
// plain function pointers without a context argument, hence the globals.
std::mutex g_lock;
std::vector<std::string> g_calls;

void Record(const std::string& call)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_calls.push_back(call);
}
int RecordOpen(int range, const char* text)
{
    // A std::string cannot be built from a null pointer, so a missing text is recorded as a word.
    Record("open " + std::to_string(range) + " " + (text ? text : "(null)"));
    return 1;
}
void RecordPos(int pos) { Record("pos " + std::to_string(pos)); }
void RecordClose() { Record("close"); }

std::string ListOf(int count, const std::string& folder)
{
    std::string text = "TW\r\n{\r\n\tDNL_LIST\r\n\t{\r\n";
    // The index makes each URL different: a count of 2 gives 0.bin and 1.bin.
    for (int i = 0; i < count; i++)
        text += "\t\tDNL\r\n\t\t{\r\n\t\t\tURL_original : |http://127.0.0.1:9/" + std::to_string(i) +
                ".bin|\r\n\t\t\tURL_remote : |http://127.0.0.1:9/" + std::to_string(i) + ".bin|\r\n\t\t\tLocalFolder : |" +
                folder + "|\r\n\t\t\tStatus : |6|\r\n\t\t}\r\n";
    return text + "\t}\r\n}\r\n";
}

}  // namespace

TEST(ListLoadProgress, OnlyListsAboveOneHundredShowTheWindow)
{
    SetTrafficMode(TrafficStopped);
    // Static, so the pointer handed over stays valid for as long as the hooks are in place.
    static const SListLoadProgressHooks hooks = {RecordOpen, RecordPos, RecordClose};
    SetListLoadProgressHooks(&hooks);
    // The two sides of the limit: 100 must record nothing, 101 must record 103 calls, which are
    // open, pos 0 to pos 100, and close.
    for (int count : {100, 101}) {
        {
            // The lock is held for the clearing only; Record needs it during the load.
            std::lock_guard<std::mutex> hold(g_lock);
            g_calls.clear();
        }
        std::string folder = ScratchFolder(("progress" + std::to_string(count)).c_str());
        std::string listPath = folder + "list.twl";
        ASSERT_TRUE(WriteText(listPath, ListOf(count, folder)));
        CTestDownloader downloader(listPath);
        ASSERT_EQ(count, downloader->GetCount());
        // Stopped before the calls are compared, so that the load is over by then.
        downloader.Stop();
        std::vector<std::string> expected;
        if (count > 100) {
            expected.push_back("open 101 Loading download list");
            for (int i = 0; i < count; i++)
                expected.push_back("pos " + std::to_string(i));
            expected.push_back("close");
        }
        std::lock_guard<std::mutex> hold(g_lock);
        EXPECT_EQ(expected, g_calls) << count << " downloads";
    }
    SetListLoadProgressHooks(nullptr);
    SetTrafficMode(TrafficFast);
}
