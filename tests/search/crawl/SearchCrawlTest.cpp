// Searches on the real engines: fixture result pages and linked pages of several hosts come from the test
// proxy, the search engine runs on its thread and fetches every page as a hidden download of the real
// downloader.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "SearchCrawlSupport.h"
#include "core/DownloadCategory.h"
#include "core/RegTable.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "engine/DownloadItem.h"
#include "search/ISearchEngine.h"
#include "search/SearchEngine.h"
#include "search/SearchEngineInfo.h"
#include "search/SearchSession.h"
#include "search/SearchTrace.h"

namespace {

const char kRoot[] = "Software\\Orvane\\TarnwickTest\\SearchCrawl";
const char kStartA[] = "http://www.finder.example/find?q=zap";
const char kStartB[] = "http://www.seek.example/s?text=zap";

// Writes the fixture pages that the tests of this class crawl. The link graph is built so that
// each rule of the search has a page that would give it away: repeated links, a redirect, a
// missing page, a login and a page beyond the depth limit. Adding a link here changes the page and
// result counts expected below.
void WriteFinderSites()
{
    // The pages are the same for every test, so the first SetUp of the process writes them and
    // later ones return at once.
    static bool written = false;
    if (written)
        return;
    written = true;
    // The zap home link appears twice and must lead to one fetch. The mailto link must lead to
    // none. direct.zip is a file by its extension, so it is reported and not opened.
    WriteSitePage("www.finder.example", "/find?q=zap",
                  "<html><body><p>Results</p>\n"
                  "<a href=\"http://www.zap.example/index.html\">Zap home</a>\n"
                  "<a href=\"http://files.other.example/download/list.html\">Download list</a>\n"
                  "<a href=\"/more.html\">More results</a>\n"
                  "<a href=\"http://www.plain.example/a.html\">Plain</a>\n"
                  "<a href=\"http://www.finder.example/direct.zip\">Get it</a>\n"
                  "<a href=\"http://www.zap.example/index.html\">Zap again</a>\n"
                  "<a href=\"mailto:someone@finder.example\">Mail us</a>\n"
                  "</body></html>\n");
    WriteSitePage("www.zap.example", "/index.html",
                  "<html><body>\n"
                  "<a href=\"files.html\">Download here</a>\n"
                  "<a href=\"zap.zip\">Zap</a>\n"
                  "<a href=\"http://www.finder.example/more.html\">back</a>\n"
                  "</body></html>\n");
    // The text of the first link is only "go", and the expected title comes from the bold text
    // before it. readme.txt belongs to no category. DIRECT.ZIP differs from an earlier result only
    // in case and must not be counted again.
    WriteSitePage("www.zap.example", "/files.html",
                  "<html><body>\n"
                  "<b>Zap tool 1.0</b><a href=\"zap-1.0.zip\">go</a>\n"
                  "<a href=\"readme.txt\">Read me</a>\n"
                  "<a href=\"deeper.html\">Deeper</a>\n"
                  "<a href=\"index.html\">Home</a>\n"
                  "<a href=\"http://www.finder.example/DIRECT.ZIP\">Mirror</a>\n"
                  "</body></html>\n");
    // This page is reached at depth 3, over the limit of 2. It holds a zip, so a crawl that went
    // too deep would show up both as a request and as an extra result.
    WriteSitePage("www.zap.example", "/deeper.html", "<a href=\"deep.zip\">Deep file</a>");
    // A result page whose only other page asks for a login.
    WriteSitePage("www.locked.example", "/l?q=zap",
                  "<a href=\"http://www.locked.example/members.html\">Members</a>"
                  "<a href=\"http://www.locked.example/open.zip\">Open file</a>");
    WriteSiteLogin("www.locked.example", "/members.html",
                   "<a href=\"http://www.locked.example/secret.zip\">Log in first</a>");
    // Host and folder both change in the redirect. The relative song.mp3 therefore gives the
    // expected URL only if it is resolved against the final address.
    WriteSiteRedirect("files.other.example", "/download/list.html", "http://mirror.other.example/final/list.html");
    WriteSitePage("mirror.other.example", "/final/list.html", "<a href=\"song.mp3\">Zap song</a>");
    // Both links repeat a URL already found on the start page, so this page costs a fetch but adds
    // no result and no further page.
    WriteSitePage("www.finder.example", "/more.html",
                  "<a href=\"direct.zip\">Get it again</a><a href=\"http://www.zap.example/index.html\">Zap</a>");
    // www.plain.example/a.html has no fixture: 404.

    WriteSitePage("www.seek.example", "/s?text=zap",
                  "<a href=\"http://www.beta.example/b.html\">Beta page</a><a href=\"seek.zip\">Seek file</a>");
    WriteSitePage("www.beta.example", "/b.html", "<a href=\"beta.zip\">Beta file</a>");
}

class SearchCrawl : public ::testing::Test
{
protected:
    // The key is deleted before it becomes the registry root, so values left by an aborted run
    // cannot leak in. A leftover bTraceSearch, for example, would break the test that expects no
    // trace file. The root is in place before a test builds its engine stack.
    void SetUp() override
    {
        DeleteRegKeyTree(HKEY_CURRENT_USER, kRoot);
        SetRegistryRoot(kRoot);
        WriteFinderSites();
    }
    void TearDown() override
    {
        DeleteRegKeyTree(HKEY_CURRENT_USER, kRoot);
        SetRegistryRoot(nullptr);
    }

    // Builds the parameters of a search with one engine, the two fixture categories and the text
    // "zap". The format's placeholder is replaced by that text, so "find?q=_TEXT_TO_SEARCH_"
    // starts at "find?q=zap". Further fields must be set before StartSearch, because the tests
    // neither touch nor release the object after handing it over.
    CSearchParams* MakeParams(const char* format, CResultRecorder* sink, int maxScanners)
    {
        CSearchParams* params = new CSearchParams;
        CSearchEngineInfo* engine = new CSearchEngineInfo("Fixture", format);
        params->AddEngine(engine);
        // Drops the reference from the creation; from here the params keep the engine alive.
        engine->Release();
        params->SetSink(sink);
        // The categories are passed by address and belong to the fixture, so they last for the
        // whole test body, in which the sessions are also deleted.
        params->m_categories.Add(&m_software);
        params->m_categories.Add(&m_music);
        // The start page has depth 0, so pages two links away are still fetched: start,
        // index.html, files.html.
        params->m_iMaxDepth = 2;
        params->m_iMaxScanners = maxScanners;
        params->SetText("zap");
        return params;
    }

    static bool Requested(const std::string& host, const std::string& path)
    {
        std::vector<std::string> lines = ProxyRequests();
        return std::find(lines.begin(), lines.end(), host + " " + SiteKey(path)) != lines.end();
    }

    // Drops the order of the results, which is not fixed when several scanners run at once. A set
    // also hides exact duplicates, so a test that cares about them must check the count as well.
    static std::set<std::string> Urls(CResultRecorder& sink)
    {
        std::set<std::string> urls;
        for (auto& r : sink.Results())
            urls.insert(r.url);
        return urls;
    }

    // Checks that a search has cleaned up after itself. The tests call it before they delete the
    // session, so the running count must reach 0 while the session object still exists.
    static void ExpectNothingLeft(CSearchStack& stack)
    {
        // The downloader works on threads of its own, so the hidden downloads are given up to ten
        // seconds to go. The temporary files are counted only after that.
        EXPECT_TRUE(WaitUntil([&] { return stack.HiddenDownloads() == 0; }, 10000));
        EXPECT_EQ(0, CountFiles(stack.Folder(), "srch*"));
        CSearchEngine* engine = static_cast<CSearchEngine*>(static_cast<CEngine*>(stack.Engine()));
        EXPECT_EQ(0, engine->GetRunningCount());
    }

    // Extensions are separated by spaces. Between them the two categories accept zip, exe and mp3,
    // so a txt link is not a result.
    CDownloadCategory m_software{"Software", "C:\\Software", "zip exe"};
    CDownloadCategory m_music{"Music", "C:\\Music", "mp3"};
};

}  // namespace

TEST_F(SearchCrawl, BestFirstCrawlWithResultsByCategoryAndNothingLeftBehind)
{
    {
        // The key object goes out of scope and the value is stored before the stack exists, so the
        // search engine finds tracing switched on from its start.
        CRegistryKey root;
        ASSERT_TRUE(root.Create(HKEY_CURRENT_USER, kRoot));
        root.WriteDWord("bTraceSearch", 1);
    }
    CSearchStack stack("crawl");
    ASSERT_TRUE(stack.IsStarted());
    CResultRecorder sink;
    // Max scanners 0: one page at a time, so the pages start in order of their points.
    CSearchSession* session = nullptr;
    ASSERT_TRUE(stack.Search()->StartSearch(
        MakeParams("http://www.finder.example/find?q=_TEXT_TO_SEARCH_", &sink, 0), &session));
    ASSERT_NE(nullptr, session);
    // The wait ends with a command round through the engine, so the state and counters can then be
    // read from the test thread.
    ASSERT_TRUE(stack.WaitForEnd(session, 60000));
    EXPECT_EQ(SessionFinished, session->GetState());
    EXPECT_FALSE(session->IsStopFlagSet());

    // The start page queues four pages with 150, 109, 105 and 101 points. index.html goes first
    // and adds files.html with 900, which overtakes the three pages queued before it.
    std::vector<std::string> expectedPages = {
        kStartA,
        "http://www.zap.example/index.html",                 // 100 + 50
        "http://www.zap.example/files.html",                 // 150 + 750, depth 2
        "http://files.other.example/download/list.html",     // 100 + 9
        "http://www.finder.example/more.html",               // 100 + 5
        "http://www.plain.example/a.html",                   // 100 + 1, answers 404
    };
    EXPECT_EQ(expectedPages, sink.Pages());
    // The page that answers 404 counts as started, and the redirected page counts once.
    EXPECT_EQ(6, session->GetPagesStarted());

    // Files by category: zip and mp3 are results, txt is not; each URL once, ignoring case.
    std::vector<CResultRecorder::CResult> results = sink.Results();
    // The four are direct.zip, zap.zip, zap-1.0.zip and song.mp3. direct.zip is linked from three
    // pages but reported once, with the title and referrer of its first link.
    EXPECT_EQ(4u, results.size());
    EXPECT_EQ(4, session->GetResultsFound());
    const CResultRecorder::CResult* r = sink.Find("http://www.finder.example/direct.zip");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("Get it", r->title);
    EXPECT_EQ(kStartA, r->referrer);
    r = sink.Find("http://www.zap.example/zap.zip");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("Zap", r->title);
    EXPECT_EQ("http://www.zap.example/index.html", r->referrer);
    r = sink.Find("http://www.zap.example/zap-1.0.zip");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("Zap tool 1.0", r->title);
    // The redirected page: its links resolve against the final URL, which is also their referrer.
    r = sink.Find("http://mirror.other.example/final/song.mp3");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("Zap song", r->title);
    EXPECT_EQ("http://mirror.other.example/final/list.html", r->referrer);
    EXPECT_TRUE(sink.OnEngineThreadOnly());

    // Past the depth limit nothing is fetched; file links are never fetched.
    EXPECT_TRUE(Requested("mirror.other.example", "/final/list.html"));
    // The missing page was really asked for, so its lack of results comes from the answer and not
    // from being skipped.
    EXPECT_TRUE(Requested("www.plain.example", "/a.html"));
    EXPECT_FALSE(Requested("www.zap.example", "/deeper.html"));
    EXPECT_FALSE(Requested("www.zap.example", "/zap.zip"));
    ExpectNothingLeft(stack);

    // The session goes before the trace is read, so nothing more can be written on its behalf.
    delete session;
    std::string trace = ReadText(CSearchTrace::GetDefaultPath().GetString());
    // The trace path is shared by the tests, and the limit test expects no file there.
    DeleteFileA(CSearchTrace::GetDefaultPath());
    EXPECT_NE(std::string::npos, trace.find("Search engine URL: http://www.finder.example/find?q=zap\r\n"));
    // 150 is the sum of 100 and 50 for this page, the same points that put it first in the queue.
    EXPECT_NE(std::string::npos, trace.find("Create scanner:  http://www.zap.example/index.html: 150\r\n"));
    EXPECT_NE(std::string::npos, trace.find("Points/depth for http://www.zap.example/files.html: 900/2\r\n"));
    EXPECT_NE(std::string::npos, trace.find("!Dnl failed: http://www.plain.example/a.html\r\n"));
}

// With up to three scanners the two files found first can vary, so only their number is checked.
// Reaching the limit counts as a normal end: the state is finished and the stop flag stays clear,
// unlike a stop by command.
TEST_F(SearchCrawl, ResultsLimitEndsTheSearchAsFinished)
{
    CSearchStack stack("limit");
    ASSERT_TRUE(stack.IsStarted());
    CResultRecorder sink;
    CSearchParams* params = MakeParams("http://www.finder.example/find?q=_TEXT_TO_SEARCH_", &sink, 3);
    params->m_iMaxResults = 2;
    CSearchSession* session = nullptr;
    ASSERT_TRUE(stack.Search()->StartSearch(params, &session));
    ASSERT_NE(nullptr, session);
    ASSERT_TRUE(stack.WaitForEnd(session, 60000));
    EXPECT_EQ(SessionFinished, session->GetState());
    EXPECT_FALSE(session->IsStopFlagSet());
    EXPECT_EQ(2u, sink.Results().size());
    EXPECT_EQ(2, session->GetResultsFound());
    EXPECT_EQ(0, session->GetScannerCount());
    ExpectNothingLeft(stack);
    EXPECT_FALSE(FileExists(CSearchTrace::GetDefaultPath().GetString()));   // tracing is off
    delete session;
}

// Both sessions share one search engine and one downloader, so each finished page must find its
// way back to the session that asked for it. Separate sinks show any mix-up as a foreign URL.
TEST_F(SearchCrawl, TwoSessionsAtOnceEachSeeOnlyTheirOwnPages)
{
    CSearchStack stack("two");
    ASSERT_TRUE(stack.IsStarted());
    CResultRecorder sinkA, sinkB;
    CSearchSession* a = nullptr;
    CSearchSession* b = nullptr;
    ASSERT_TRUE(stack.Search()->StartSearch(
        MakeParams("http://www.finder.example/find?q=_TEXT_TO_SEARCH_", &sinkA, 5), &a));
    ASSERT_TRUE(stack.Search()->StartSearch(MakeParams("http://www.seek.example/s?text=_TEXT_TO_SEARCH_", &sinkB, 5),
                                            &b));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    ASSERT_TRUE(stack.WaitForEnd(a, 60000));
    ASSERT_TRUE(stack.WaitForEnd(b, 60000));
    EXPECT_EQ(SessionFinished, a->GetState());
    EXPECT_EQ(SessionFinished, b->GetState());
    // The exact case is stable even with parallel scanners. The start page is read before any
    // other, so direct.zip is known before files.html offers DIRECT.ZIP.
    std::set<std::string> expectA = {"http://www.finder.example/direct.zip", "http://www.zap.example/zap.zip",
                                     "http://www.zap.example/zap-1.0.zip",
                                     "http://mirror.other.example/final/song.mp3"};
    std::set<std::string> expectB = {"http://www.seek.example/seek.zip", "http://www.beta.example/beta.zip"};
    EXPECT_EQ(expectA, Urls(sinkA));
    EXPECT_EQ(expectB, Urls(sinkB));
    EXPECT_EQ(6, a->GetPagesStarted());
    // The start page and b.html.
    EXPECT_EQ(2, b->GetPagesStarted());
    const CResultRecorder::CResult* r = sinkB.Find("http://www.beta.example/beta.zip");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("http://www.beta.example/b.html", r->referrer);
    ExpectNothingLeft(stack);
    delete a;
    delete b;
}

TEST_F(SearchCrawl, APageThatAsksForALoginEndsItsPartOfTheSearch)
{
    CSearchStack stack("login");
    ASSERT_TRUE(stack.IsStarted());
    CResultRecorder sink;
    CSearchSession* session = nullptr;
    ASSERT_TRUE(stack.Search()->StartSearch(MakeParams("http://www.locked.example/l?q=_TEXT_TO_SEARCH_", &sink, 5),
                                            &session));
    ASSERT_NE(nullptr, session);
    // The members page's download waits for a login that nobody gives; the search still ends.
    ASSERT_TRUE(stack.WaitForEnd(session, 60000));
    EXPECT_EQ(SessionFinished, session->GetState());
    EXPECT_TRUE(Requested("www.locked.example", "/members.html"));
    // The result page and the members page; the one that asks for a login still counts as started.
    EXPECT_EQ(2, session->GetPagesStarted());
    EXPECT_EQ(0, session->GetScannerCount());
    // The login page's own links are not the page's: only the result page's file is found.
    EXPECT_EQ((std::set<std::string>{"http://www.locked.example/open.zip"}), Urls(sink));
    ExpectNothingLeft(stack);
    delete session;
}

TEST_F(SearchCrawl, UserStopAndStartsThatCannotFetch)
{
    CSearchStack stack("stop");
    ASSERT_TRUE(stack.IsStarted());
    CResultRecorder sink;
    // An engine without the placeholder gives an empty start URL: nothing can start, the search is over.
    CSearchSession* empty = nullptr;
    ASSERT_TRUE(stack.Search()->StartSearch(MakeParams("http://www.finder.example/find?q=", &sink, 5), &empty));
    ASSERT_NE(nullptr, empty);
    // Checked without a wait: the session is already finished when StartSearch returns. The call
    // still succeeds and hands out a session that must be deleted.
    EXPECT_EQ(SessionFinished, empty->GetState());
    // The attempt with the empty URL is counted, although nothing could be fetched.
    EXPECT_EQ(1, empty->GetPagesStarted());
    delete empty;

    // Stopped by the user right after the start: the flag is set and the page downloads are gone.
    CSearchSession* session = nullptr;
    ASSERT_TRUE(stack.Search()->StartSearch(
        MakeParams("http://www.finder.example/find?q=_TEXT_TO_SEARCH_", &sink, 5), &session));
    ASSERT_NE(nullptr, session);
    // The last argument makes the call wait until the engine has handled the command, so the
    // checks below need no WaitForEnd.
    ASSERT_TRUE(stack.Engine()->PostCommand(CmdStopSearch, session, 1, TRUE));
    EXPECT_EQ(SessionStopped, session->GetState());
    EXPECT_TRUE(session->IsStopFlagSet());
    // A stop drops the scanners, the queued pages and the list of known pages together.
    EXPECT_EQ(0, session->GetScannerCount());
    EXPECT_EQ(0, session->GetQueueLength());
    EXPECT_EQ(0, session->GetKnownPageCount());
    ExpectNothingLeft(stack);
    delete session;

    // Starts as a non-null value, so the check proves that a failed start writes null to it.
    CSearchSession* none = (CSearchSession*)1;
    EXPECT_FALSE(stack.Search()->StartSearch(nullptr, &none));
    EXPECT_EQ(nullptr, none);
}

// Uses no fixture: nothing is fetched, and the test follows only the reference count of one
// download item.
TEST(SearchEngineCommands, ADownloadEventThatNeverRunsReleasesItsDownload)
{
    // The engine never starts, so the queued event is handed back when it is released, as one left in
    // the queue is when the loop ends.
    CDownloadParams params;
    params.m_csOriginalURL = "http://127.0.0.1:9/page.html";
    params.SetURL(params.m_csOriginalURL);
    params.m_csLocalFolder = "C:\\";
    params.m_iClientID = ClientSearch;
    IDownloadItem* item = new CDownloadItem(nullptr, &params);
    IEngine* engine = StartSearchEngine();
    ASSERT_NE(nullptr, engine);
    item->AddRef();   // the event's reference
    // The queue takes over the reference added above. The call does not wait, since no loop is
    // running to handle the command.
    ASSERT_TRUE(engine->PostCommand(CmdSearchDownloadEvent, (void*)(DWORD_PTR)EventStatusChanged,
                                    (DWORD)(DWORD_PTR)item, FALSE));
    engine->Release();
    // Release returns the remaining count, so a pair of calls reads it. The item had 2 references,
    // its own and the event's; with the event's gone the pair goes to 2 and back to 1. A leaked
    // reference would give 2.
    item->AddRef();
    EXPECT_EQ(1u, item->Release()) << "the event's reference was released";
    item->Release();
}
