// The list file (save, load, layout, damaged files, loading another list) and URL list import and export,
// with the downloader on its own thread. The Stopped traffic mode keeps the downloads from running.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/downloader/DownloaderTestSupport.h"
#include "core/IEngine.h"
#include "core/TrafficMode.h"
#include "engine/DownloadItem.h"
#include "engine/DownloadList.h"

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The names of the leaves and groups directly inside the first group called name.
std::vector<std::string> ChildrenOf(const std::string& text, const std::string& name)
{
    std::vector<std::string> lines = Lines(text), names;
    size_t i = 0;
    size_t depth = 0;
    for (; i < lines.size(); ++i) {
        size_t tabs = lines[i].find_first_not_of('\t');
        if (tabs != std::string::npos && lines[i].substr(tabs) == name) {
            depth = tabs + 1;
            break;
        }
    }
    for (i += 2; i < lines.size(); ++i) {
        size_t tabs = lines[i].find_first_not_of('\t');
        if (tabs == std::string::npos)
            continue;
        if (tabs < depth)
            break;
        if (tabs == depth && lines[i][tabs] != '{' && lines[i][tabs] != '}')
            names.push_back(lines[i].substr(tabs, lines[i].find(' ', tabs) - tabs));
    }
    return names;
}

class ListFileTest : public ::testing::Test
{
protected:
    void SetUp() override { SetTrafficMode(TrafficStopped); }
    void TearDown() override { SetTrafficMode(TrafficFast); }
};

} // namespace

TEST_F(ListFileTest, SaveWritesTheLayoutAndLoadBringsItBack)
{
    std::string folder = ScratchFolder("layout");
    std::string listPath = folder + "list.twl";
    int id = -1;
    {
        CTestDownloader downloader(listPath);
        IDownloadItem* a = AddTestDownload(downloader.Get(), "http://joe:s3cret@example.com/files/a.zip", folder,
                                           StartNormal, 7);
        IDownloadItem* b = AddTestDownload(downloader.Get(), "http://example.com/b.zip", folder, StartPaused);
        ASSERT_TRUE(a && b);
        id = b->GetID();
        CDownloadParams* search = new CDownloadParams;
        search->m_csOriginalURL = "http://example.com/result.html";
        search->SetURL(search->m_csOriginalURL);
        search->m_csLocalFolder = folder.c_str();
        search->m_iClientID = ClientSearch;
        downloader->AddDownload(search, nullptr, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return downloader->GetCount() == 3 && b->IsPaused(); }, 5000));
        a->Release();
        b->Release();
        downloader.Stop();
    }
    std::string text = ReadText(listPath);
    EXPECT_EQ(std::string::npos, text.find("s3cret")) << "a password in clear in the list file";
    EXPECT_EQ(std::string::npos, text.find("result.html")) << "search downloads are never saved";
    std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("TW", lines[0]);
    std::vector<std::string> top = ChildrenOf(text, "DNL_LIST");
    EXPECT_EQ((std::vector<std::string>{"DNL", "DNL"}), top);
    std::vector<std::string> expected = {"URL_original", "URL_remote", "LocalFolder", "Prior", "ClientID",
                                         "csPrevServer", "FileName", "LOGIN", "Flags", "ID", "SECT_LIST"};
    EXPECT_EQ(expected, ChildrenOf(text, "DNL"));
    EXPECT_NE(std::string::npos, text.find("URL_original : |http://joe@example.com/files/a.zip|"));
    EXPECT_NE(std::string::npos, text.find("Prior : |7|"));
    EXPECT_NE(std::string::npos, text.find("Status : |6|"));   // Paused is kept

    CTestDownloader again(listPath);
    ASSERT_EQ(2, again->GetCount());
    IDownloadItem* a = nullptr;
    IDownloadItem* b = nullptr;
    ASSERT_TRUE(again->GetAt(0, &a));
    ASSERT_TRUE(again->GetAt(1, &b));
    EXPECT_STREQ("a.zip", a->GetFileName());
    EXPECT_EQ(7, a->GetPriority());
    CDownloadParams params;
    a->CopyParams(params);
    EXPECT_STREQ("joe", params.m_login.GetUser());
    EXPECT_STREQ("s3cret", params.m_login.GetPassword());
    EXPECT_TRUE(b->IsPaused());
    EXPECT_EQ(id, b->GetID());
    EXPECT_EQ(1, b->GetListIndex());
    a->Release();
    b->Release();
}

TEST_F(ListFileTest, ValuesWithTheFormatsOwnMarksComeBackUnchanged)
{
    std::string folder = ScratchFolder("marks");
    std::string listPath = folder + "list.twl";
    const char* url = "http://example.com/get.php?a={1}|b=%7C&c=2.zip";
    {
        CTestDownloader downloader(listPath);
        IDownloadItem* item = AddTestDownload(downloader.Get(), url, folder);
        ASSERT_NE(nullptr, item);
        item->Release();
        IDownloadItem* after = AddTestDownload(downloader.Get(), "http://example.com/after.zip", folder);
        ASSERT_NE(nullptr, after);
        after->Release();
        downloader.Stop();
    }
    CTestDownloader again(listPath);
    ASSERT_EQ(2, again->GetCount());
    IDownloadItem* item = nullptr;
    ASSERT_TRUE(again->GetAt(0, &item));
    EXPECT_STREQ(url, item->GetOriginalURL());
    item->Release();
}

TEST_F(ListFileTest, DamagedEntriesAreSkippedAndDuplicateIdsKept)
{
    std::string folder = ScratchFolder("damaged");
    std::string listPath = folder + "list.twl";
    std::string text =
        "TW\r\n{\r\n\tDNL_LIST\r\n\t{\r\n"
        "\t\tDNL\r\n\t\t{\r\n\t\t\tURL_original : |http://h/1.bin|\r\n\t\t\tURL_remote : |http://h/1.bin|\r\n"
        "\t\t\tLocalFolder : |" + folder + "|\r\n\t\t\tID : |4|\r\n"
        "\t\t\tLOGIN : |1|\r\n"   // a leaf where the login group goes: no login, the entry stays
        "\t\t}\r\n"
        "\t\tDNL\r\n\t\t{\r\n\t\t\tURL_original : |http://h/2.bin|\r\n\t\t\tURL_remote : |http://h/2.bin|\r\n"
        "\t\t\tID : |5|\r\n\t\t}\r\n"
        "\t\tDNL\r\n\t\t{\r\n\t\t\tURL_original : |http://h/3.bin|\r\n\t\t\tURL_remote : |http://h/3.bin|\r\n"
        "\t\t\tLocalFolder : |" + folder + "|\r\n\t\t\tID : |4|\r\n\t\t\tHead_FSize : |100|\r\n"
        "\t\t\tSECT_LIST\r\n\t\t\t{\r\n\t\t\t\tSECT\r\n\t\t\t\t{\r\n\t\t\t\t\tStart : |0|\r\n\t\t\t\t}\r\n\t\t\t}\r\n"
        "\t\t}\r\n\t}\r\n}\r\n";
    ASSERT_TRUE(WriteText(listPath, text));
    CTestDownloader downloader(listPath);
    ASSERT_EQ(2, downloader->GetCount());
    IDownloadItem* first = nullptr;
    IDownloadItem* second = nullptr;
    ASSERT_TRUE(downloader->GetAt(0, &first));
    ASSERT_TRUE(downloader->GetAt(1, &second));
    EXPECT_EQ(4, first->GetID());
    EXPECT_EQ(4, second->GetID());
    EXPECT_EQ(0, first->GetListIndex());
    EXPECT_EQ(1, second->GetListIndex());
    EXPECT_EQ(0u, second->GetBytesDone());   // the range without a size was dropped
    EXPECT_EQ(0, downloader->GetFreeID());
    first->Release();
    second->Release();
}

namespace {

// A list file of five entries; only the second and the fourth have an "ID" (0 and 2).
std::string ListWithoutSomeIds(const std::string& folder)
{
    std::string text = "TW\r\n{\r\n\tDNL_LIST\r\n\t{\r\n";
    const char* ids[] = {nullptr, "0", nullptr, "2", nullptr};
    for (int i = 0; i < 5; ++i) {
        std::string url = "http://h/" + std::to_string(i) + ".bin";
        text += "\t\tDNL\r\n\t\t{\r\n\t\t\tURL_original : |" + url + "|\r\n\t\t\tURL_remote : |" + url +
                "|\r\n\t\t\tLocalFolder : |" + folder + "|\r\n\t\t\tStatus : |6|\r\n";
        if (ids[i])
            text += std::string("\t\t\tID : |") + ids[i] + "|\r\n";
        text += "\t\t}\r\n";
    }
    return text + "\t}\r\n}\r\n";
}

// Log entries of the type whose text is exactly the given one.
int CountLogsWith(CEventRecorder& recorder, int type, const std::string& text)
{
    std::lock_guard<std::mutex> lock(recorder.m_lock);
    int n = 0;
    for (auto& entry : recorder.m_log)
        if (entry.second == type && entry.first == text)
            ++n;
    return n;
}

std::vector<int> IdsOf(IDownloader* downloader)
{
    std::vector<int> ids;
    for (int i = 0; i < downloader->GetCount(); ++i) {
        IDownloadItem* item = nullptr;
        if (downloader->GetAt(i, &item)) {
            ids.push_back(item->GetID());
            item->Release();
        }
    }
    return ids;
}

} // namespace

TEST_F(ListFileTest, EntriesWithoutAnIdGetIdsOfTheirOwnInTheListBeingLoaded)
{
    // The stored IDs stay; the others get the smallest IDs left free in the new list, whether it is the
    // first list or replaces one that has downloads of its own.
    const std::vector<int> expected = {1, 0, 3, 2, 4};
    std::string folder = ScratchFolder("noids");
    std::string listPath = folder + "list.twl";
    ASSERT_TRUE(WriteText(listPath, ListWithoutSomeIds(folder)));
    {
        CTestDownloader downloader(listPath);
        ASSERT_EQ(5, downloader->GetCount());
        EXPECT_EQ(expected, IdsOf(downloader.Get()));
        EXPECT_EQ(5, downloader->GetFreeID());
    }

    std::string other = folder + "other.twl";
    ASSERT_TRUE(WriteText(other, ListWithoutSomeIds(folder)));
    CTestDownloader downloader(folder + "own.twl");
    for (const char* url : {"http://h/own1.bin", "http://h/own2.bin", "http://h/own3.bin"}) {
        IDownloadItem* item = AddTestDownload(downloader.Get(), url, folder, StartPaused);
        ASSERT_NE(nullptr, item);
        item->Release();
    }
    downloader->LoadList(other.c_str());
    ASSERT_TRUE(WaitUntil([&] { return downloader->GetListPath() == other.c_str(); }, 10000));
    ASSERT_EQ(5, downloader->GetCount());
    EXPECT_EQ(expected, IdsOf(downloader.Get()));
}

TEST_F(ListFileTest, UnreadableDefaultListIsSetAsideBeforeAnySave)
{
    std::string folder = ScratchFolder("unreadable");
    std::string listPath = folder + "Default.twl";
    std::string garbage = "TW\r\n{\r\n\t{ this is not a list |\r\n";
    ASSERT_TRUE(WriteText(listPath, garbage));
    CEventRecorder recorder;
    {
        CTestDownloader downloader(listPath, &recorder);
        ASSERT_TRUE(downloader->HasList());
        EXPECT_EQ(0, downloader->GetCount());
        downloader.Stop();   // saves the (empty) list to the default path
    }
    EXPECT_EQ(garbage, ReadText(listPath + ".bad"));
    // The user is told what happened, and not that the list was loaded.
    EXPECT_EQ(1, CountLogsWith(recorder, LogTypeNote,
                               "Download list " + listPath + " could not be read and was kept as " + listPath +
                                   ".bad"));
    EXPECT_EQ(0, recorder.CountLogs(LogTypeListLoaded));
    std::string saved = ReadText(listPath);
    EXPECT_NE(std::string::npos, saved.find("DNL_LIST"));
}

TEST_F(ListFileTest, AChosenListThatCannotBeLoadedIsReportedAndTheCurrentOneStays)
{
    std::string folder = ScratchFolder("chosen");
    std::string listPath = folder + "list.twl";
    std::string broken = folder + "broken.twl";
    std::string missing = folder + "missing.twl";
    const std::string garbage = "TW\r\n{\r\n\t{ this is not a list |\r\n";
    ASSERT_TRUE(WriteText(broken, garbage));
    CEventRecorder recorder;
    CTestDownloader downloader(listPath, &recorder);
    IDownloadItem* item = AddTestDownload(downloader.Get(), "http://h/kept.bin", folder, StartPaused);
    ASSERT_NE(nullptr, item);
    item->Release();
    for (const std::string& chosen : {broken, missing}) {
        downloader->LoadList(chosen.c_str());
        std::string text = "Download list " + chosen + " could not be loaded";
        EXPECT_TRUE(WaitUntil([&] { return CountLogsWith(recorder, LogTypeNote, text) == 1; }, 10000)) << chosen;
        EXPECT_EQ(1, downloader->GetCount());
        EXPECT_STREQ(listPath.c_str(), downloader->GetListPath());
    }
    EXPECT_EQ(0, recorder.CountLogs(LogTypeListLoaded));
    EXPECT_EQ(garbage, ReadText(broken)) << "a chosen list is left alone";
}

TEST_F(ListFileTest, LoadingAnotherListStopsTheOldDownloadsFirst)
{
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("switch");
    std::string other = folder + "other.twl";
    {
        CTestDownloader maker(other);
        IDownloadItem* item = AddTestDownload(maker.Get(), "http://example.invalid/other.bin", folder, StartPaused);
        ASSERT_NE(nullptr, item);
        item->Release();
        maker.Stop();
    }
    CTestDownloader downloader(folder + "list.twl");
    // Slow data: it is still running when the other list comes.
    IDownloadItem* running = AddTestDownload(downloader.Get(), FaultUrl("/data/16000000?slow=40"), folder);
    ASSERT_NE(nullptr, running);
    ASSERT_TRUE(WaitUntil([&] { return running->GetBytesDone() > 0; }, 20000));
    downloader->LoadList(other.c_str());
    ASSERT_TRUE(WaitUntil([&] { return downloader->GetListPath() == other.c_str(); }, 10000));
    EXPECT_EQ(1, downloader->GetCount());
    EXPECT_EQ(0, running->GetConnectionCount());
    EXPECT_FALSE(running->IsFileOpen());
    // Nothing of the old download holds its file.
    HANDLE file = CreateFileA((folder + running->GetFileName().GetString()).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    DWORD done = running->GetBytesDone();
    // A scheduling pass of the new list leaves the old download where it was.
    WaitForSchedulePass(downloader.Get());
    EXPECT_EQ(done, running->GetBytesDone());
    running->Release();
}

TEST_F(ListFileTest, ImportTakesTheGoodLinesAndExportWritesThemBack)
{
    std::string folder = ScratchFolder("import");
    std::string urls = folder + "urls.txt";
    ASSERT_TRUE(WriteText(urls,
                          "http://example.com/one.zip\r\n"
                          "garbage line\r\n"
                          "\r\n"
                          "ftp://files.example.com/pub/two.tar.gz\n"
                          "mailto:someone@example.com\r\n"
                          "https://secure.example.com/three.zip\r\n"
                          "http://joe:pw@example.com/four.zip\r\n"
                          "http://\r\n"
                          "http://localhost/noextension\r\n"
                          + std::string(20000, 'x') + "\r\n"
                          "  http://example.com/five.zip  "));
    CTestDownloader downloader(folder + "list.twl");
    downloader->ImportURLs(urls.c_str());
    WaitForQueuedCommands(downloader.Get());
    ASSERT_TRUE(WaitUntil([&] { return downloader->GetCount() >= 4; }, 10000));
    WaitForQueuedCommands(downloader.Get());
    ASSERT_EQ(4, downloader->GetCount());
    std::vector<std::string> got;
    for (int i = 0; i < downloader->GetCount(); ++i) {
        IDownloadItem* item = nullptr;
        ASSERT_TRUE(downloader->GetAt(i, &item));
        got.push_back(item->GetOriginalURL().GetString());
        item->Release();
    }
    EXPECT_EQ((std::vector<std::string>{"http://example.com/one.zip", "ftp://files.example.com/pub/two.tar.gz",
                                         "http://joe@example.com/four.zip", "http://example.com/five.zip"}),
              got);

    std::string exported = folder + "exported.txt";
    downloader->ExportURLs(exported.c_str());
    WaitForQueuedCommands(downloader.Get());   // the file is written and closed by then
    EXPECT_EQ("http://example.com/one.zip\r\nftp://files.example.com/pub/two.tar.gz\r\n"
              "http://joe@example.com/four.zip\r\nhttp://example.com/five.zip\r\n",
              ReadText(exported));
}

TEST(DownloadList, ReorderMovesBeforeOrAfterTheTarget)
{
    CDownloadList list;
    std::vector<IDownloadItem*> items;
    for (int i = 0; i < 5; ++i) {
        CDownloadParams params;
        char url[64];
        sprintf(url, "http://host/%d.bin", i);
        params.SetURL(url);
        params.m_iClientID = ClientUser;
        IDownloadItem* item = new CDownloadItem(nullptr, &params);
        list.Add(item);
        items.push_back(item);
        item->Release();
    }
    list.Renumber();
    CReorderRequest up;
    up.Add(items[3], 2, 0);
    up.Add(items[4], 2, 0);
    list.Reorder(&up);
    std::vector<IDownloadItem*> order;
    for (int i = 0; i < list.GetCount(); ++i)
        order.push_back(list.ItemAt(i));
    EXPECT_EQ((std::vector<IDownloadItem*>{items[0], items[1], items[3], items[4], items[2]}), order);
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(i, list.ItemAt(i)->GetListIndex());

    CReorderRequest down;
    down.Add(items[0], 4, 1);
    list.Reorder(&down);
    EXPECT_EQ(items[0], list.ItemAt(4));
    list.Discard();
}

TEST_F(ListFileTest, DeleteRequestsAndClearingFailedDownloads)
{
    SetTrafficMode(TrafficFast);
    std::string folder = ScratchFolder("delete");
    CTestDownloader downloader(folder + "list.twl");
    CEventRecorder recorder;
    downloader->Advise(&recorder);
    IDownloadItem* paused1 = AddTestDownload(downloader.Get(), "http://example.invalid/p1.bin", folder, StartPaused);
    IDownloadItem* paused2 = AddTestDownload(downloader.Get(), "http://example.invalid/p2.bin", folder, StartPaused);
    // A server name that cannot be found: the download fails for good (no retry makes it run again).
    IDownloadItem* failing = AddTestDownload(downloader.Get(), "ftp://host.invalid/f.bin", folder);
    ASSERT_TRUE(paused1 && paused2 && failing);
    ASSERT_TRUE(WaitUntil([&] { return failing->HasError() != FALSE; }, 20000));
    EXPECT_EQ((DWORD)StatusSiteNotFound, failing->GetStatus());

    IEngine* engine = nullptr;
    ASSERT_EQ(S_OK, downloader->QueryInterface(IID_IEngine, (void**)&engine));
    engine->PostCommand(CmdDeleteFinishedOrFailed, (void*)1, 0, TRUE);
    engine->Release();
    ASSERT_TRUE(WaitUntil([&] { return downloader->GetCount() == 2; }, 5000));
    IDownloadItem* first = nullptr;
    ASSERT_TRUE(downloader->GetAt(0, &first));
    EXPECT_EQ(paused1, first);
    first->Release();

    paused2->PostRequest(new CDownloadRequest(paused2, RequestDelete), TRUE);
    EXPECT_EQ(1, downloader->GetCount());
    EXPECT_EQ(0, paused1->GetListIndex());
    downloader->Unadvise(&recorder);
    paused1->Release();
    paused2->Release();
    failing->Release();
}
