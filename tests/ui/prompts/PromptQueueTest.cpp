// The prompt queue as the downloads page drives it, against real downloads of the real downloader (nginx's
// login-protected folder, the fault server): the order and the one-at-a-time rule, what is skipped, Cancel
// All, one login answering every queued request for its server, and nothing shown while a modal window of
// the program is open. The prompts themselves are replaced by a recording user here; the real dialogs are
// tested in PromptDialogsTest.cpp.
#include <gtest/gtest.h>

#include "PromptTestSupport.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/CountedDialog.h"
#include "ui/ModalUI.h"

using namespace prompt_test;

namespace {

struct Shown
{
    int kind;
    IDownloadItem* download;
    BOOL byUser;
    BOOL modalOpen;   // the count as the prompt saw it: the queue's own prompt is counted
    int queued;
};

// Stands in for the user in front of the prompts: records each and answers it with the test's action.
class CRecordingPresenter : public IPromptPresenter
{
public:
    void ShowPrompt(CPromptQueue* queue, CPromptRequest* request) override
    {
        m_shown.push_back({request->m_iKind, request->m_pDownload, request->m_bUser, IsModalUIOpen(),
                           queue->GetCount()});
        if (m_answer)
            m_answer(queue, request);
    }
    std::vector<Shown> m_shown;
    std::function<void(CPromptQueue*, CPromptRequest*)> m_answer;
};

const char kUser[] = "tester";
const char kPassword[] = "secret";

std::string AuthUrl(const char* name) { return HttpUrl((std::string("auth/") + name).c_str()); }

class PromptQueueTest : public ::testing::Test
{
protected:
    PromptQueueTest() : m_queue(&m_presenter), m_window(&m_queue) {}
    void TearDown() override { EXPECT_FALSE(IsModalUIOpen()); }

    // Waits until the queue has nothing left and no prompt is open.
    bool WaitQueueEmpty() { return PumpUntil([&] { return m_queue.GetCount() == 0; }); }

    CRecordingPresenter m_presenter;
    CPromptQueue m_queue;
    CPromptWindow m_window;
};

// The login-protected files, written into nginx's folder once.
void WriteAuthFiles()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    for (int i = 0; i < 6; ++i)
        WritePatternFile(HttpRootPath(("auth/file" + std::to_string(i)).c_str()), 200000 + i);
}

}  // namespace

TEST_F(PromptQueueTest, OneLoginAnswersEveryQueuedRequestOfItsServerAndTheRestFollowInOrder)
{
    WriteAuthFiles();
    CPromptFixture f("login-queue");
    // Five downloads of 127.0.0.1 and one of the same server under another name.
    std::vector<IDownloadItem*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(f.Add(AuthUrl(("file" + std::to_string(i)).c_str())));
    std::string other = AuthUrl("file5");
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    items.push_back(f.Add(other));
    for (IDownloadItem* item : items) {
        ASSERT_NE(nullptr, item);
        ASSERT_TRUE(f.WaitSuperStatus(item, StatusUnauthorized)) << std::hex << item->GetSuperStatus();
    }

    // The user answers the first prompt with the login, as the Authorize prompt does.
    m_presenter.m_answer = [](CPromptQueue* queue, CPromptRequest* request) {
        CDownloadRequest* login = new CDownloadRequest(request->m_pDownload, RequestSetLogin);
        login->m_csUserName = kUser;
        login->m_csPassword = kPassword;
        request->m_pDownload->PostRequest(login, TRUE);
        queue->ApplyLogin(request->m_pDownload, kUser, kPassword);
    };
    // The requests come in while another window of the program is open, and wait for it.
    BeginModalUI();
    for (IDownloadItem* item : items)
        m_window.Post(new CPromptRequest(PromptAuthorize, item));
    EXPECT_TRUE(PumpUntil([&] { return m_queue.GetCount() == 6; }));
    EndModalUI();
    ASSERT_TRUE(WaitQueueEmpty());

    ASSERT_EQ(2u, m_presenter.m_shown.size());
    EXPECT_EQ(items[0], m_presenter.m_shown[0].download);
    EXPECT_EQ(6, m_presenter.m_shown[0].queued);
    EXPECT_EQ(items[5], m_presenter.m_shown[1].download);   // another server name: its own prompt, next
    EXPECT_EQ(1, m_presenter.m_shown[1].queued);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(PumpUntil([&] { return items[i]->IsFinished(); })) << i << std::hex << " " << items[i]->GetStatus();
        EXPECT_TRUE(IsPatternFile(f.Folder() + "file" + std::to_string(i), 200000 + i)) << i;
    }
}

TEST_F(PromptQueueTest, CancelAllGivesEveryQueuedDownloadItsDefaultActionAndNoLaterPrompt)
{
    WriteAuthFiles();
    CPromptFixture f("cancel-all");
    WritePatternFile(HttpRootPath("exists.bin"), 1000);
    WriteText(f.Folder() + "exists.bin", "already here");
    IDownloadItem* login = f.Add(AuthUrl("file0"));
    IDownloadItem* exists = f.Add(HttpUrl("exists.bin"));
    IDownloadItem* login2 = f.Add(AuthUrl("file1"));
    ASSERT_TRUE(login && exists && login2);
    ASSERT_TRUE(f.WaitSuperStatus(login, StatusUnauthorized));
    ASSERT_TRUE(f.WaitSuperStatus(exists, StatusTargetExists));
    ASSERT_TRUE(f.WaitSuperStatus(login2, StatusUnauthorized));

    // A download under way: Cancel All marks it, so a prompt it would ask later is never shown.
    IDownloadItem* running = f.Add(FaultUrl("/data/3000000?slow=100"));
    ASSERT_TRUE(running && PumpUntil([&] { return running->GetStatus() == StatusDownloading; }));

    m_presenter.m_answer = [](CPromptQueue* queue, CPromptRequest*) { queue->CancelAll(); };
    BeginModalUI();
    m_window.Post(new CPromptRequest(PromptAuthorize, login));
    m_window.Post(new CPromptRequest(PromptTargetExists, exists));
    m_window.Post(new CPromptRequest(PromptAuthorize, login2));
    EXPECT_TRUE(PumpUntil([&] { return m_queue.GetCount() == 3; }));
    EndModalUI();
    ASSERT_TRUE(WaitQueueEmpty());
    ASSERT_EQ(1u, m_presenter.m_shown.size());

    EXPECT_TRUE(PumpUntil([&] { return login->IsAuthorizationCancelled() && login2->IsAuthorizationCancelled(); }));
    EXPECT_TRUE(PumpUntil([&] { return exists->GetStatus() == StatusPaused; })) << std::hex << exists->GetStatus();
    EXPECT_EQ("already here", ReadText(f.Folder() + "exists.bin"));

    ASSERT_TRUE(PumpUntil([&] { return running->IsPromptCancelled(); }));
    m_presenter.m_answer = nullptr;
    m_window.Post(new CPromptRequest(PromptCannotCreate, running));
    // The step appends the request, finds the download marked and drops it with its default action.
    EXPECT_TRUE(PumpUntil([&] { return running->GetStatus() == StatusPaused; })) << std::hex << running->GetStatus();
    EXPECT_EQ(0, m_queue.GetCount());
    EXPECT_EQ(1u, m_presenter.m_shown.size());
}

TEST_F(PromptQueueTest, RequestsThatNeedNoPromptAreAnsweredWithout)
{
    WriteAuthFiles();
    CPromptFixture f("skips");
    WritePatternFile(HttpRootPath("overwrite.bin"), 5000);
    WriteText(f.Folder() + "overwrite.bin", "old content");
    IDownloadItem* cancelled = f.Add(AuthUrl("file2"));
    IDownloadItem* exists = f.Add(HttpUrl("overwrite.bin"));
    ASSERT_TRUE(cancelled && exists);
    ASSERT_TRUE(f.WaitSuperStatus(cancelled, StatusUnauthorized));
    ASSERT_TRUE(f.WaitSuperStatus(exists, StatusTargetExists));
    cancelled->CancelAuthorization();
    ASSERT_TRUE(PumpUntil([&] { return cancelled->IsAuthorizationCancelled(); }));

    struct Case { const char* what; int kind; IDownloadItem* download; BOOL byUser; BOOL overwriteAlways; bool shown; };
    const Case cases[] = {
        {"authorization cancelled before, from a status", PromptAuthorize, cancelled, FALSE, FALSE, false},
        {"authorization cancelled before, by the Authorize command", PromptAuthorize, cancelled, TRUE, FALSE, true},
        {"a kind without a prompt", 7, cancelled, FALSE, FALSE, false},
        {"existing file, always overwritten", PromptTargetExists, exists, FALSE, TRUE, false},
    };
    for (const Case& c : cases) {
        SetOverwriteAlways(c.overwriteAlways);
        size_t before = m_presenter.m_shown.size();
        m_window.Post(new CPromptRequest(c.kind, c.download, c.byUser));
        ASSERT_TRUE(WaitQueueEmpty()) << c.what;
        EXPECT_EQ(c.shown ? before + 1 : before, m_presenter.m_shown.size()) << c.what;
    }
    // The existing file was overwritten without a question.
    EXPECT_TRUE(PumpUntil([&] { return exists->IsFinished(); })) << std::hex << exists->GetStatus();
    EXPECT_TRUE(IsPatternFile(f.Folder() + "overwrite.bin", 5000));
}

TEST_F(PromptQueueTest, NothingIsShownWhileACountedWindowIsOpen)
{
    CPromptFixture f("modal");
    WritePatternFile(HttpRootPath("modal.bin"), 1000);
    WriteText(f.Folder() + "modal.bin", "x");
    IDownloadItem* exists = f.Add(HttpUrl("modal.bin"));
    ASSERT_TRUE(exists && f.WaitSuperStatus(exists, StatusTargetExists));

    // Any counted dialog holds prompts back while its window exists; a modeless one lets the test go on.
    CCountedDialog* other = new CCountedDialog(IDD_CANNOT_CREATE_FILE);
    ASSERT_TRUE(other->Create());
    EXPECT_TRUE(IsModalUIOpen());
    m_window.Post(new CPromptRequest(PromptTargetExists, exists));
    m_window.Post(new CPromptRequest(PromptTargetExists, exists));
    // Each step appends its request first: with both queued, both steps have run.
    ASSERT_TRUE(PumpUntil([&] { return m_queue.GetCount() == 2; }));
    EXPECT_TRUE(m_presenter.m_shown.empty());

    other->DestroyWindow();
    delete other;
    // Its end posts the next step: the prompts follow one after the other.
    ASSERT_TRUE(WaitQueueEmpty());
    ASSERT_EQ(2u, m_presenter.m_shown.size());
    EXPECT_TRUE(m_presenter.m_shown[0].modalOpen);
    EXPECT_EQ(2, m_presenter.m_shown[0].queued);
    EXPECT_EQ(1, m_presenter.m_shown[1].queued);
}
