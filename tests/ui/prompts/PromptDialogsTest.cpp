// The three download prompts opened by the prompt queue under Wine and answered as a user would (typing,
// clicks, keys, ticks of the countdown), checked by what they show and by what happens to the real download
// behind them: a login that lets nginx's protected file arrive and lands in the site manager, an existing
// file overwritten or kept, a file that could not be created made on Retry, the countdown that cancels all.
#include <gtest/gtest.h>

#include "PromptTestSupport.h"
#include "core/Settings.h"
#include "core/SiteLogin.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/ModalUI.h"
#include "ui/TimedPromptDlg.h"

using namespace prompt_test;

namespace {

// Fixture for tests that post requests to the queue and answer the real dialogs. Every test goes
// through Answer, and each prompt must be closed again before the test ends.
class PromptDialogsTest : public ::testing::Test
{
protected:
    // The window keeps a pointer to the queue, so m_queue has to stay declared before m_window: it
    // is then built first and destroyed last.
    PromptDialogsTest() : m_window(&m_queue) {}
    // Only the tests tick: a loaded machine must not move the countdown under them.
    void SetUp() override { CTimedPromptDlg::SetTickInterval(0x7FFFFFF0); }
    void TearDown() override
    {
        // The interval is static and outlives the test, so it is put back to one second here.
        CTimedPromptDlg::SetTickInterval(1000);
        // A modal window still counted here would hold back the prompts of the tests that follow.
        EXPECT_FALSE(IsModalUIOpen());
    }
    // Posts the requests and lets the queue answer them all, the user acting by the steps.
    int Answer(std::vector<CPromptRequest*> requests, std::vector<UserStep> steps)
    {
        // The requests are posted inside the callback, so the steps are already in place when the
        // first prompt opens. Steps run in the order given and return false as long as their
        // dialog is not there yet. Each test expects 0 back.
        return RunAnswered([&] {
            for (CPromptRequest* request : requests)
                m_window.Post(request);
            // The prompt on screen still counts as queued, so a count of 0 means the last one has
            // been answered, not merely opened. The wait ends after 40 seconds at the latest.
            PumpUntil([&] { return m_queue.GetCount() == 0; }, 40000);
        }, std::move(steps));
    }

    CPromptQueue m_queue;
    CPromptWindow m_window;
};

// Builds the caption's countdown part: Suffix(60) gives " (60 sec. to close)".
std::string Suffix(int seconds) { return " (" + std::to_string(seconds) + " sec. to close)"; }

// Posted, not sent: the keys must pass through the dialog's message loop, which turns Return into
// the default button and Escape into IDCANCEL. A sent message would go straight to the window
// procedure and skip that.
void PressKey(HWND hWnd, WPARAM key)
{
    ::PostMessageA(hWnd, WM_KEYDOWN, key, 0);
    ::PostMessageA(hWnd, WM_KEYUP, key, 0xC0000000);
}

}  // namespace

// Sends the timer messages itself, 59 of them, and records the caption before the first and after
// each one, which makes 60 captions.
TEST_F(PromptDialogsTest, TheCountdownRunsInTheCaptionFrom60AndTheTickShowing1CancelsAll)
{
    CPromptFixture f("countdown");
    WritePatternFile(HttpRootPath("count.bin"), 1000);
    WriteText(f.Folder() + "count.bin", "mine");
    IDownloadItem* item = f.Add(HttpUrl("count.bin"));
    ASSERT_TRUE(item && f.WaitSuperStatus(item, StatusTargetExists));

    std::vector<std::string> captions;
    bool openAfter58 = false;
    int left = Answer({new CPromptRequest(PromptTargetExists, item)}, {
        ShotStep("Target file already exists", "target-exists"),
        [&](HWND dlg) {
            if (!FindDialog("Target file already exists"))
                return false;
            // The caption before any tick, showing 60.
            captions.push_back(Caption(dlg));
            // SendMessage returns only after the tick is handled, so the caption read next is the
            // one that tick set. The loop stops early if the prompt closes too soon, and the count
            // of captions then fails.
            for (int i = 0; i < 59 && ::IsWindowVisible(dlg); ++i) {
                ::SendMessageA(dlg, WM_TIMER, CountdownTimerId, 0);
                captions.push_back(Caption(dlg));
                // i == 57 is the 58th tick, which shows 60 - 58 = 2. The prompt must still be open
                // here, so that closing belongs to the 59th tick, the one showing 1.
                if (i == 57)
                    openAfter58 = ::IsWindowVisible(dlg) != FALSE;
            }
            return true;
        }});
    EXPECT_EQ(0, left);
    ASSERT_EQ(60u, captions.size());
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ("Target file already exists" + Suffix(60 - i), captions[i]);
    EXPECT_TRUE(openAfter58);
    // Cancel All: the download is paused, its file untouched.
    EXPECT_TRUE(PumpUntil([&] { return item->GetStatus() == StatusPaused; }))
        << std::hex << item->GetStatus();
    EXPECT_EQ("mine", ReadText(f.Folder() + "count.bin"));
}

// Two requests for one server are queued, but the steps answer a single prompt: the login given
// for first.bin must also settle second.bin. On the way, OK with an empty password must bring a
// message and leave the prompt open.
TEST_F(PromptDialogsTest, ALoginTypedIntoTheAuthorizePromptFetchesTheFileAndAnswersTheSameServer)
{
    CPromptFixture f("authorize");
    WritePatternFile(HttpRootPath("auth/first.bin"), 300000);
    WritePatternFile(HttpRootPath("auth/second.bin"), 4000);
    IDownloadItem* first = f.Add(HttpUrl("auth/first.bin"));
    IDownloadItem* second = f.Add(HttpUrl("auth/second.bin"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(f.WaitSuperStatus(first, StatusUnauthorized));
    ASSERT_TRUE(f.WaitSuperStatus(second, StatusUnauthorized));

    std::string server, file, afterTyping, message;
    int left = Answer({new CPromptRequest(PromptAuthorize, first), new CPromptRequest(PromptAuthorize, second)}, {
        ShotStep("Authorize", "authorize"),
        [&](HWND dlg) {
            if (!FindDialog("Authorize"))
                return false;
            EXPECT_EQ("Authorize" + Suffix(60), Caption(dlg));
            server = ItemText(dlg, IDC_AUTH_SERVER);
            file = ItemText(dlg, IDC_AUTH_FILE);
            // The box is ticked from the start and the test leaves it so; the login looked up in
            // the site manager at the end is stored under this default.
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dlg, IDC_AUTH_STORE));
            SetItemText(dlg, IDC_AUTH_USER, "tester");   // typing stops the countdown
            afterTyping = Caption(dlg);
            Click(dlg, IDOK);                            // no password yet
            return true;
        },
        [&](HWND box) {
            // Holds off until the Authorize prompt is no longer the dialog found, so that the
            // message box gets the answer.
            if (!box || FindDialog("Authorize"))
                return false;
            // 0xFFFF is the id of a message box's text control. Without such a control the caption
            // is recorded instead, and the comparison below shows what was open.
            HWND text = ::GetDlgItem(box, 0xFFFF);
            message = text ? ItemText(box, 0xFFFF) : Caption(box);
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&](HWND dlg) {
            if (!FindDialog("Authorize"))
                return false;
            // Only the password is typed now. The user name has to survive the refused OK, which
            // the stored login confirms.
            SetItemText(dlg, IDC_AUTH_PASSWORD, "secret");
            Click(dlg, IDOK);
            return true;
        }});
    EXPECT_EQ(0, left);
    EXPECT_EQ("127.0.0.1", server);
    EXPECT_EQ("first.bin", file);
    EXPECT_EQ("Authorize", afterTyping);
    EXPECT_EQ("Username and password cannot be empty.", message);

    // Both files arrive with the one login; it is stored for the server.
    EXPECT_TRUE(PumpUntil([&] { return first->IsFinished() && second->IsFinished(); }, 30000))
        << std::hex << first->GetStatus() << " " << second->GetStatus();
    EXPECT_TRUE(IsPatternFile(f.Folder() + "first.bin", 300000));
    EXPECT_TRUE(IsPatternFile(f.Folder() + "second.bin", 4000));
    CSiteLogin site;
    ASSERT_GE(FindSite("127.0.0.1", &site), 0);
    EXPECT_STREQ("tester", site.m_login.GetUser());
    EXPECT_STREQ("secret", site.m_login.GetPassword());
    EXPECT_TRUE(GetShowAuthorization());
}

// A request made by the user differs from one raised by a status: it is shown even for a cancelled
// authorization, and its caption has no countdown.
TEST_F(PromptDialogsTest, TheAuthorizeCommandsPromptWaitsWithoutCountdownAndEscCancelsTheAuthorization)
{
    CPromptFixture f("authorize-cancel");
    WritePatternFile(HttpRootPath("auth/cancel.bin"), 1000);
    IDownloadItem* item = f.Add(HttpUrl("auth/cancel.bin"));
    ASSERT_TRUE(item && f.WaitSuperStatus(item, StatusUnauthorized));
    item->CancelAuthorization();
    // The cancellation takes effect later, on the download's side. Posting before it is set would
    // not test the cancelled case.
    ASSERT_TRUE(PumpUntil([&] { return item->IsAuthorizationCancelled(); }));
    // Set to TRUE first, so the FALSE read at the end can only come from the prompt.
    SetShowAuthorization(TRUE);

    // Asked for by the user: shown although the authorization was cancelled, and without a time limit.
    std::string caption;
    bool hiddenBox = false;
    // The TRUE marks the request as the user's; without it the queue would drop this one without
    // showing a prompt.
    int left = Answer({new CPromptRequest(PromptAuthorize, item, TRUE)}, {[&](HWND dlg) {
        if (!FindDialog("Authorize"))
            return false;
        caption = Caption(dlg);
        hiddenBox = !::IsWindowVisible(::GetDlgItem(dlg, IDC_AUTH_SHOW_EVERY_TIME)) &&
                    ::IsDlgButtonChecked(dlg, IDC_AUTH_SHOW_EVERY_TIME) == BST_CHECKED;
        // The hidden box is the setting: cleared, the Cancel stores it.
        ::CheckDlgButton(dlg, IDC_AUTH_SHOW_EVERY_TIME, BST_UNCHECKED);
        // The key goes to the edit field, as it would with the focus there, and the dialog's loop
        // makes a Cancel of it.
        PressKey(::GetDlgItem(dlg, IDC_AUTH_USER), VK_ESCAPE);
        return true;
    }});
    EXPECT_EQ(0, left);
    EXPECT_EQ("Authorize", caption);
    EXPECT_TRUE(hiddenBox);
    EXPECT_FALSE(GetShowAuthorization());
    EXPECT_TRUE(PumpUntil([&] { return item->GetStatus() == StatusUnauthorized && item->GetSuperStatus() == StatusNone; }))
        << std::hex << item->GetStatus();
    EXPECT_TRUE(item->IsAuthorizationCancelled());
}

TEST_F(PromptDialogsTest, TheExistingFilePromptOverwritesOrKeepsTheFile)
{
    struct Case
    {
        const char* what;
        std::function<void(HWND)> answer;
        bool overwritten;
        BOOL alwaysAfter;
    };
    // Overwriting and storing "always" are checked apart: Enter overwrites like OK but leaves the
    // setting off, and neither cancel touches the file or the setting.
    const Case cases[] = {
        {"Overwrite, always", [](HWND dlg) { ::CheckDlgButton(dlg, IDC_EXISTS_ALWAYS, BST_CHECKED); Click(dlg, IDOK); },
         true, TRUE},
        {"Enter", [](HWND dlg) { PressKey(dlg, VK_RETURN); }, true, FALSE},
        {"Cancel", [](HWND dlg) { Click(dlg, IDCANCEL); }, false, FALSE},
        {"Cancel All", [](HWND dlg) { Click(dlg, IDC_PROMPT_CANCEL_ALL); }, false, FALSE},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "exists" + std::to_string(++n) + ".bin";
        // Each case needs its own fixture: the first one turns "always overwrite" on, and with it
        // still on the next case would get no prompt.
        CPromptFixture f(name.c_str());
        WritePatternFile(HttpRootPath(name.c_str()), 20000);
        WriteText(f.Folder() + name, "keep me");
        IDownloadItem* item = f.Add(HttpUrl(name.c_str()));
        ASSERT_TRUE(item && f.WaitSuperStatus(item, StatusTargetExists)) << c.what;
        std::string path;
        int left = Answer({new CPromptRequest(PromptTargetExists, item)}, {[&](HWND dlg) {
            if (!FindDialog("Target file already exists"))
                return false;
            path = ItemText(dlg, IDC_PROMPT_PATH);
            c.answer(dlg);
            return true;
        }});
        EXPECT_EQ(0, left) << c.what;
        EXPECT_EQ(f.Folder() + name, path) << c.what;
        if (c.overwritten) {
            EXPECT_TRUE(PumpUntil([&] { return item->IsFinished(); })) << c.what;
            EXPECT_TRUE(IsPatternFile(f.Folder() + name, 20000)) << c.what;
        } else {
            EXPECT_TRUE(PumpUntil([&] { return item->GetStatus() == StatusPaused; })) << c.what;
            EXPECT_EQ("keep me", ReadText(f.Folder() + name)) << c.what;
        }
        EXPECT_EQ(c.alwaysAfter, GetOverwriteAlways()) << c.what;
    }
}

TEST_F(PromptDialogsTest, RetryInTheCannotCreatePromptMakesTheFileOnceItIsFree)
{
    CPromptFixture f("cannot-create");
    WritePatternFile(HttpRootPath("busy.bin"), 50000);
    std::string target = f.Folder() + "busy.bin";
    WriteText(target, "busy");
    // Share mode 0 keeps everyone else from opening the file until this handle is closed, which
    // makes the download fail to create it.
    HANDLE held = ::CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    SetOverwriteAlways(TRUE);   // the file is to be replaced, but it is in use
    IDownloadItem* item = f.Add(HttpUrl("busy.bin"));
    ASSERT_TRUE(item && f.WaitSuperStatus(item, StatusCouldNotCreateFile)) << std::hex << item->GetSuperStatus();

    std::string path, caption;
    int left = Answer({new CPromptRequest(PromptCannotCreate, item)}, {ShotStep("Cannot Create", "cannot-create"), [&](HWND dlg) {
        if (!FindDialog("Cannot Create Target File"))
            return false;
        caption = Caption(dlg);
        path = ItemText(dlg, IDC_PROMPT_PATH);
        ::CloseHandle(held);
        // Marks the handle as closed, so the cleanup after Answer does not close it twice. It is
        // released before the click, or Retry would meet the same locked file.
        held = INVALID_HANDLE_VALUE;
        Click(dlg, IDC_PROMPT_RETRY);
        return true;
    }});
    // Reached with an open handle only if the step never ran.
    if (held != INVALID_HANDLE_VALUE)
        ::CloseHandle(held);
    EXPECT_EQ(0, left);
    EXPECT_EQ("Cannot Create Target File" + Suffix(60), caption);
    EXPECT_EQ(target, path);
    EXPECT_TRUE(PumpUntil([&] { return item->IsFinished(); })) << std::hex << item->GetStatus();
    // The 4 bytes of "busy" must have given way to the full 50000 bytes of the pattern.
    EXPECT_TRUE(IsPatternFile(target, 50000));
}
