// The Determine Searching Engine Format dialog's steps over a stand-in browser, answered as a user does:
// the site appears and is confirmed, the user searches the site for the program's name and confirms the
// result, which gives the format with the placeholder; a result without the name, and No at the first
// question, end the dialog with Cancel and a message.
#include <gtest/gtest.h>

#include <memory>

#include "DownloadDialogsTestSupport.h"
#include "OptionsTestSupport.h"
#include "PromptTestSupport.h"
#include "SearchDialogsTestSupport.h"
#include "ui/ProgramProcess.h"
#include "resources/resource.h"
#include "search/SearchFormatDlg.h"

using namespace prompt_test;
using namespace searchdlg_test;

namespace {

const char kCaption[] = "Determine Searching Engine Format";

// IsWindowVisible also gives FALSE for a null window, so a missing control, or a dialog that is
// not there, counts as not shown.
bool Shown(HWND dlg, int id) { return ::IsWindowVisible(::GetDlgItem(dlg, id)) != FALSE; }

// A step that waits until the dialog shows the message (and its buttons are as given), then acts.
UserStep WhenMessage(const std::string& text, bool buttons, const std::function<void(HWND)>& action)
{
    return [text, buttons, action](HWND) {
        HWND dlg = FindDialog(kCaption);
        // Yes and No must both be in the expected state: visible for a question, hidden for a
        // waiting message. The visibility of the message itself is not asked for, so a question
        // also matches in the dark half of its blink.
        if (!dlg || ItemText(dlg, IDC_SEARCHFORMAT_MESSAGE) != text || Shown(dlg, IDC_SEARCHFORMAT_YES) != buttons ||
            Shown(dlg, IDC_SEARCHFORMAT_NO) != buttons)
            return false;
        action(dlg);
        return true;
    };
}

// A screenshot of the dialog while its blinking message is shown: taken on the step after the one that saw
// it shown (it has been painted by then, and stays for half a second). It decides nothing.
UserStep ShotWhileShown(const std::string& name)
{
    // The step may be copied into the list, so the flag is shared between the copies instead of
    // being captured by value.
    auto seen = std::make_shared<bool>(false);
    return [seen, name](HWND) {
        HWND dlg = FindDialog(kCaption);
        // Going dark clears the flag, so the shot needs two looks in a row with the message shown.
        // Looks of shown, hidden, shown, shown take it at the fourth.
        if (!dlg || !Shown(dlg, IDC_SEARCHFORMAT_MESSAGE)) {
            *seen = false;
            return false;
        }
        if (!*seen) {
            *seen = true;
            return false;
        }
        RECT rc;
        ::GetWindowRect(dlg, &rc);
        tw_test::SaveScreenshot(TW_UI_SHOT_DIR, name, nullptr, &rc);
        return true;
    };
}

class SearchFormatDlgTest : public ::testing::Test
{
protected:
    options_test::COptionsFixture m_fixture;
    CFakeBrowserScope m_browser;
};

}  // namespace

// The full way to a format, with extra steps for the blinking and the screenshots. The steps with
// an empty action just wait for the question, and the answer is clicked further down.
TEST_F(SearchFormatDlgTest, TheSearchedNameBecomesThePlaceholder)
{
    CSearchFormatDlg dlg("http://files.example.test/");
    std::string waiting, searching;
    bool blinked = false;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        WhenMessage("Please wait while the site is loading", false, [&](HWND d) {
            waiting = ItemText(d, IDC_SEARCHFORMAT_MESSAGE);
            // The site comes up at the very address typed.
            m_browser.Show("http://files.example.test/");
        }),
        WhenMessage("Did the site appear correctly?", true, [](HWND) {}),
        ShotWhileShown("format-site-question"),
        // The question blinks: the message goes away and comes back.
        [&](HWND) { return !Shown(FindDialog(kCaption), IDC_SEARCHFORMAT_MESSAGE); },
        [&](HWND) {
            // The two steps before this one saw the message shown and then hidden, so seeing it
            // again completes one blink. Yes is held back until now because answering would end
            // the question and its blinking.
            HWND d = FindDialog(kCaption);
            if (!Shown(d, IDC_SEARCHFORMAT_MESSAGE))
                return false;
            blinked = true;
            Click(d, IDC_SEARCHFORMAT_YES);
            return true;
        },
        WhenMessage("Please search for \"Tarnwick\"", false,
                    [&](HWND d) { searching = ItemText(d, IDC_SEARCHFORMAT_MESSAGE); }),
        ShotStep(kCaption, "format-searching"),
        [&](HWND) {
            // The name stands twice in this address, with another parameter between, so replacing
            // just the first one would fail the format check at the end.
            m_browser.Show("http://files.example.test/find?q=Tarnwick&in=all&again=Tarnwick");
            return true;
        },
        WhenMessage("Is the search correct ?", true, [](HWND) {}),
        ShotWhileShown("format-search-question"),
        [](HWND) {
            // No check is needed here, since the steps before have already waited for the question
            // and its buttons.
            Click(FindDialog(kCaption), IDC_SEARCHFORMAT_YES);
            return true;
        }});
    EXPECT_EQ(0, left);
    EXPECT_TRUE(blinked);
    EXPECT_EQ("Please wait while the site is loading", waiting);
    EXPECT_EQ("Please search for \"Tarnwick\"", searching);
    EXPECT_TRUE(m_browser.State().created);
    EXPECT_EQ(std::vector<std::string>{"http://files.example.test/"}, m_browser.State().navigations);
    ASSERT_EQ(IDOK, result);
    EXPECT_EQ("http://files.example.test/find?q=_TEXT_TO_SEARCH_&in=all&again=_TEXT_TO_SEARCH_",
              std::string(dlg.GetFormat()));
}

// A form that posts its words leaves no trace of them in the address, so there is nothing to turn
// into a placeholder. The dialog then refuses without asking whether the search is correct, which
// is why no step waits for that question.
TEST_F(SearchFormatDlgTest, AResultWithoutTheNameIsRefusedNamingTheSupportAddress)
{
    // Set before the dialog runs, because the refusal quotes it.
    m_fixture.PutString(nullptr, "SupportAddress", "help@tarnwick.example");
    CSearchFormatDlg dlg("www.form-post.example");
    std::string message;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        WhenMessage("Please wait while the site is loading", false,
                    [&](HWND) { m_browser.Show("http://www.form-post.example/"); }),
        WhenMessage("Did the site appear correctly?", true, [](HWND d) { Click(d, IDC_SEARCHFORMAT_YES); }),
        WhenMessage("Please search for \"Tarnwick\"", false,
                    [&](HWND) { m_browser.Show("http://www.form-post.example/results.php"); }),
        dldlg_test::AnswerMessage(kCaption, &message)});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDCANCEL, result);
    // A find result of 0 means that the message begins with this sentence and its line break; the
    // wording after it is left free, apart from the address checked next.
    EXPECT_EQ(0u, message.find("Sorry, this searching engine cannot be used by Tarnwick.\n")) << message;
    EXPECT_NE(std::string::npos, message.find("help@tarnwick.example")) << message;
}

// This ending has its own message, compared in full, unlike the refusals that name the program.
TEST_F(SearchFormatDlgTest, NoToTheSiteEndsTheDialog)
{
    CSearchFormatDlg dlg("www.broken.example");
    std::string message;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        WhenMessage("Please wait while the site is loading", false,
                    [&](HWND) { m_browser.Show("http://www.broken.example/"); }),
        WhenMessage("Did the site appear correctly?", true, [](HWND d) { Click(d, IDC_SEARCHFORMAT_NO); }),
        dldlg_test::AnswerMessage(kCaption, &message)});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("Check the site correctness and try again", message);
    // A cancelled dialog has no format to offer.
    EXPECT_TRUE(dlg.GetFormat().IsEmpty());
}

// The address holds the name and could have given a format, so it is the user's No alone that
// refuses it. The message begins like the one for a result without the name.
TEST_F(SearchFormatDlgTest, NoToTheSearchIsARefusal)
{
    CSearchFormatDlg dlg("www.files.example");
    std::string message;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        WhenMessage("Please wait while the site is loading", false,
                    [&](HWND) { m_browser.Show("http://www.files.example/"); }),
        WhenMessage("Did the site appear correctly?", true, [](HWND d) { Click(d, IDC_SEARCHFORMAT_YES); }),
        WhenMessage("Please search for \"Tarnwick\"", false,
                    [&](HWND) { m_browser.Show("http://www.files.example/?s=Tarnwick"); }),
        WhenMessage("Is the search correct ?", true, [](HWND d) { Click(d, IDC_SEARCHFORMAT_NO); }),
        dldlg_test::AnswerMessage(kCaption, &message)});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(0u, message.find("Sorry, this searching engine cannot be used by Tarnwick.")) << message;
}

// Return and Tab are the keys that a dialog normally keeps for its default button and for moving
// the focus, so they show whether typing into a search form works.
TEST_F(SearchFormatDlgTest, KeysTypedIntoTheSiteGoToTheBrowser)
{
    CSearchFormatDlg dlg("www.keys.example");
    bool stillOpen = false;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        WhenMessage("Please wait while the site is loading", false, [&](HWND d) {
            // The keys are posted, not sent, so that they pass through the dialog's message loop,
            // the place where a dialog would take them for itself.
            HWND hBrowser = ::GetDlgItem(d, IDC_SEARCHFORMAT_BROWSER);
            ::PostMessageA(hBrowser, WM_KEYDOWN, VK_RETURN, 0);
            ::PostMessageA(hBrowser, WM_KEYDOWN, VK_TAB, 0);
        }),
        [&](HWND) { return m_browser.State().keys.size() == 2u; },
        [&](HWND) {
            // Whether the dialog is still there is noted before Cancel, since a Return taken by
            // the default button could have closed it. If it is gone, the step still finishes and
            // the check after the run reports it.
            HWND d = FindDialog(kCaption);
            stillOpen = d != nullptr;
            if (d)
                Click(d, IDCANCEL);
            return true;
        }});
    EXPECT_EQ(0, left);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ((std::vector<WPARAM>{VK_RETURN, VK_TAB}), m_browser.State().keys);
    EXPECT_EQ(IDCANCEL, result);
}
