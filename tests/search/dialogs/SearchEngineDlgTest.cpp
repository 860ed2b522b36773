// The Search Engine Properties dialog as the options page uses it: a new engine from what was typed, an
// engine edited only by OK, the refusals of an empty site or format, and "Determine Format..." filling the
// format edit through the format dialog (over a stand-in browser).
#include <gtest/gtest.h>

#include "DownloadDialogsTestSupport.h"
#include "OptionsTestSupport.h"
#include "PromptTestSupport.h"
#include "SearchDialogsTestSupport.h"
#include "resources/resource.h"
#include "search/SearchEngineDlg.h"
#include "search/SearchEngineInfo.h"

using namespace prompt_test;
using namespace searchdlg_test;
using dldlg_test::AnswerMessage;
using dldlg_test::OnDialog;

namespace {

// Each test runs the modal dialog inside RunAnswered and passes a list of steps that play the
// user. A step returns false until the window it wants is in the state it wants, then acts and
// returns true, so the order of the list is the order of the user's actions. The steps copy
// control texts into locals, which are checked after DoModal has returned and the controls are
// gone. The format dialog opens while the properties dialog is still up, so the steps tell the two
// apart by these captions.
const char kCaption[] = "Search Engine Properties";
const char kFormatCaption[] = "Determine Searching Engine Format";

// The format dialog run to its end by a user whose search gives the address.
std::vector<UserStep> DetermineSteps(CFakeBrowserScope& browser, const std::string& site, const std::string& found)
{
    // The text and the action are copied into the step, because it runs long after this function
    // has returned. The window handed to the step is ignored in favour of a lookup by caption.
    auto when = [](const char* text, const std::function<void(HWND)>& action) -> UserStep {
        std::string wanted = text;
        return [wanted, action](HWND) {
            HWND d = FindDialog(kFormatCaption);
            // Waiting for the exact message keeps the user in step with the dialog: Yes is not
            // clicked while the page is still loading.
            if (!d || ItemText(d, IDC_SEARCHFORMAT_MESSAGE) != wanted)
                return false;
            action(d);
            return true;
        };
    };
    // The browser is captured by reference and must outlive the steps, while the two addresses are
    // copied. The second address must hold the program's name, or the dialog refuses it with a
    // message box and the last step here never matches.
    return {when("Please wait while the site is loading", [&browser, site](HWND) { browser.Show(site); }),
            when("Did the site appear correctly?", [](HWND d) { Click(d, IDC_SEARCHFORMAT_YES); }),
            when("Please search for \"Tarnwick\"", [&browser, found](HWND) { browser.Show(found); }),
            when("Is the search correct ?", [](HWND d) {
                if (::IsWindowVisible(::GetDlgItem(d, IDC_SEARCHFORMAT_YES)))
                    Click(d, IDC_SEARCHFORMAT_YES);
            })};
}

// The first list is taken by value, so the caller's own list changes only when the result is
// assigned back to it.
std::vector<UserStep> Join(std::vector<UserStep> a, const std::vector<UserStep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class SearchEngineDlgTest : public ::testing::Test
{
protected:
    options_test::COptionsFixture m_fixture;
    // Declared after the options fixture, so it is destroyed before it. The steps from
    // DetermineSteps refer to this object.
    CFakeBrowserScope m_browser;
};

}  // namespace

// A refused OK leaves the dialog open, so one DoModal goes through two refusals, first with both
// edits empty and then with just the format empty, before the last OK closes it.
TEST_F(SearchEngineDlgTest, ANewEngineNeedsASiteAndAFormat)
{
    CSearchEngineDlg dlg;
    std::string emptyBoth, emptyFormat, placeholder;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        OnDialog(kCaption, [&](HWND d) {
            placeholder = ItemText(d, IDC_SEARCHENGINE_PLACEHOLDER);
            Click(d, IDOK);
        }),
        AnswerMessage(kCaption, &emptyBoth),
        OnDialog(kCaption, [](HWND d) {
            SetItemText(d, IDC_SEARCHENGINE_SITE, "files.example.test");
            Click(d, IDOK);
        }),
        AnswerMessage(kCaption, &emptyFormat),
        OnDialog(kCaption, [](HWND d) {
            // OK is left to a later step, so that the screenshot between them shows both edits
            // filled.
            SetItemText(d, IDC_SEARCHENGINE_FORMAT, "http://files.example.test/?q=_TEXT_TO_SEARCH_");
        }),
        ShotStep(kCaption, "search-engine-properties"),
        OnDialog(kCaption, [](HWND d) { Click(d, IDOK); })});
    EXPECT_EQ(0, left);
    EXPECT_EQ("_TEXT_TO_SEARCH_", placeholder);
    EXPECT_EQ("Site name and format cannot be empty", emptyBoth);
    EXPECT_EQ("Site name and format cannot be empty", emptyFormat);
    ASSERT_EQ(IDOK, result);
    CSearchEngineInfo* pEngine = nullptr;
    // The pointer is used right below, so a failure has to end the test here.
    ASSERT_TRUE(dlg.GetResult(&pEngine));
    EXPECT_STREQ("files.example.test", pEngine->GetTitle());
    EXPECT_STREQ("http://files.example.test/?q=_TEXT_TO_SEARCH_", pEngine->GetFormat());
    // GetResult hands out a reference that the caller gives back.
    pEngine->Release();
}

TEST_F(SearchEngineDlgTest, DetermineFormatNeedsASiteThenFillsTheFormat)
{
    CSearchEngineDlg dlg;
    std::string noSite, format;
    INT_PTR result = 0;
    std::vector<UserStep> steps = {
        OnDialog(kCaption, [](HWND d) { Click(d, IDC_SEARCHENGINE_DETERMINE); }),
        AnswerMessage(kCaption, &noSite),
        OnDialog(kCaption, [](HWND d) {
            SetItemText(d, IDC_SEARCHENGINE_SITE, "www.music.example");
            Click(d, IDC_SEARCHENGINE_DETERMINE);
        })};
    // The site is typed without a scheme but comes up with one, as in a real browser. In the found
    // address the name after "w=" is what turns into the placeholder.
    steps = Join(steps, DetermineSteps(m_browser, "http://www.music.example/", "http://www.music.example/s?w=Tarnwick"));
    // The format is read before OK, while the edit still exists.
    steps.push_back(OnDialog(kCaption, [&](HWND d) {
        format = ItemText(d, IDC_SEARCHENGINE_FORMAT);
        Click(d, IDOK);
    }));
    int left = RunAnswered([&] { result = dlg.DoModal(); }, steps);
    EXPECT_EQ(0, left);
    EXPECT_EQ("Please enter the searching engine site.", noSite);
    // One navigation, with the text exactly as typed, shows that the refused click started no
    // browsing and that the pages the test shows are not counted as requests.
    EXPECT_EQ(std::vector<std::string>{"www.music.example"}, m_browser.State().navigations);
    EXPECT_EQ("http://www.music.example/s?w=_TEXT_TO_SEARCH_", format);
    ASSERT_EQ(IDOK, result);
}

TEST_F(SearchEngineDlgTest, AnEngineChangesOnlyByOK)
{
    // One engine object goes through both dialogs below. Each dialog has its own scope and is
    // destroyed before the final Release.
    CSearchEngineInfo* pEngine = new CSearchEngineInfo("old.example", "http://old.example/?q=_TEXT_TO_SEARCH_");
    {
        // Cancel after the format edit was filled by "Determine Format...".
        CSearchEngineDlg dlg(pEngine);
        std::string shownSite;
        std::vector<UserStep> steps = {OnDialog(kCaption, [&](HWND d) {
            shownSite = ItemText(d, IDC_SEARCHENGINE_SITE);
            Click(d, IDC_SEARCHENGINE_DETERMINE);
        })};
        steps = Join(steps, DetermineSteps(m_browser, "http://old.example/", "http://old.example/new?Tarnwick"));
        steps.push_back(OnDialog(kCaption, [](HWND d) {
            // The found address ends in "new?" and the name, so the edit must end in "new?" and
            // the placeholder. This makes sure that there is a changed format for Cancel to throw
            // away.
            if (ItemText(d, IDC_SEARCHENGINE_FORMAT) == "http://old.example/new?_TEXT_TO_SEARCH_")
                Click(d, IDCANCEL);
        }));
        INT_PTR result = 0;
        EXPECT_EQ(0, RunAnswered([&] { result = dlg.DoModal(); }, steps));
        EXPECT_EQ("old.example", shownSite);
        EXPECT_EQ(IDCANCEL, result);
        CSearchEngineInfo* pResult = nullptr;
        // After Cancel there is no result, and so no reference to release.
        EXPECT_FALSE(dlg.GetResult(&pResult));
        EXPECT_STREQ("old.example", pEngine->GetTitle());
        EXPECT_STREQ("http://old.example/?q=_TEXT_TO_SEARCH_", pEngine->GetFormat());
    }
    {
        CSearchEngineDlg dlg(pEngine);
        INT_PTR result = 0;
        EXPECT_EQ(0, RunAnswered([&] { result = dlg.DoModal(); }, {OnDialog(kCaption, [](HWND d) {
            SetItemText(d, IDC_SEARCHENGINE_SITE, "new.example");
            SetItemText(d, IDC_SEARCHENGINE_FORMAT, "http://new.example/find/_TEXT_TO_SEARCH_");
            Click(d, IDOK);
        })}));
        ASSERT_EQ(IDOK, result);
        CSearchEngineInfo* pResult = nullptr;
        ASSERT_TRUE(dlg.GetResult(&pResult));
        // OK writes into the very object the dialog was given and hands that one back. A caller
        // who wants to be able to undo the edit has to pass in a copy.
        EXPECT_EQ(pEngine, pResult);
        // This gives back the reference from GetResult; the test's own reference keeps the engine
        // alive for the checks below.
        pResult->Release();
        EXPECT_STREQ("new.example", pEngine->GetTitle());
        EXPECT_STREQ("http://new.example/find/_TEXT_TO_SEARCH_", pEngine->GetFormat());
    }
    pEngine->Release();
}
