// The Searching Engines page inside the real options dialog: rows for the global engines, Edit and Remove
// only with a current row, rows edited as copies until Apply, Apply storing the rows in their order and
// telling the search window, and Reset acting at once, so that a Cancel of the dialog keeps it.
#include <gtest/gtest.h>

#include "DownloadDialogsTestSupport.h"
#include "OptionsTestSupport.h"
#include "PromptTestSupport.h"
#include "SearchDialogsTestSupport.h"
#include "resources/resource.h"
#include "search/SearchEngineInfo.h"
#include "ui/OptionsDlg.h"

using namespace searchdlg_test;

namespace {

// The fixture fills the global list with three known engines and opens the options dialog on their
// page. The tests then press the page's buttons and compare two views: RowTexts for what the page
// shows and EngineList for what the program would use. The options dialog stays open beside the
// test code, so its button states and its closing are awaited with PumpUntil. The properties
// dialog and the question box hold up the click that opens them, so those clicks run inside
// RunAnswered with steps that answer.
const char kEngineCaption[] = "Search Engine Properties";

// The format of each engine differs as well as its title, so a row that swapped formats with
// another would be noticed.
const std::vector<std::string> kThree = {"alpha.example|http://alpha.example/?q=_TEXT_TO_SEARCH_",
                                         "beta.example|http://beta.example/?q=_TEXT_TO_SEARCH_",
                                         "gamma.example|http://gamma.example/?q=_TEXT_TO_SEARCH_"};

prompt_test::UserStep OnEngineDialog(const std::function<void(HWND)>& action)
{
    return dldlg_test::OnDialog(kEngineCaption, action);
}

// A step that answers the message box in front with the button and keeps its text.
prompt_test::UserStep AnswerBox(int button, std::string* text)
{
    // The control 0xFFFF holds the text of the box. A window without it is not the box yet, and
    // the options dialog is passed over by its caption. The text is read before the button's
    // command is posted, since the box closes on that command.
    return [button, text](HWND box) {
        if (!box || !::GetDlgItem(box, 0xFFFF) || prompt_test::Caption(box) == "Options")
            return false;
        *text = prompt_test::ItemText(box, 0xFFFF);
        ::PostMessageA(box, WM_COMMAND, button, 0);
        return true;
    };
}

class SearchEnginesPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This must come before Open, because the page takes its rows from the global list as it
        // opens.
        SetEngineList(kThree);
        m_hDlg = m_fixture.Open(OptionsPageSearchEngines);
        ASSERT_NE(nullptr, m_hDlg);
        m_hPage = options_test::ShownPage();
        ASSERT_NE(nullptr, m_hPage);
        m_hList = ::GetDlgItem(m_hPage, IDC_SEARCHENGINES_LIST);
        ASSERT_NE(nullptr, m_hList);
    }
    // The global list outlives the fixture object, so it is emptied here for the next test. The
    // members, and with them the options fixture, are destroyed after this.
    void TearDown() override { RemoveAllSearchEngines(); }

    // False does not tell which of the two buttons is off, so the test checks them one by one
    // where both must be disabled.
    bool CanEditOrRemove()
    {
        return options_test::IsEnabled(m_hPage, IDC_SEARCHENGINES_EDIT) &&
               options_test::IsEnabled(m_hPage, IDC_SEARCHENGINES_REMOVE);
    }

    options_test::COptionsFixture m_fixture;
    // Members are built before SetUp runs, so the recorder is already listening when the page
    // opens, and a broadcast caused by opening would spoil the expected count of 0.
    CNotifyRecorder m_recorder;
    HWND m_hDlg = nullptr;
    HWND m_hPage = nullptr;
    HWND m_hList = nullptr;
};

}  // namespace

TEST_F(SearchEnginesPageTest, RowsAreCopiesThatApplyStoresInRowOrder)
{
    EXPECT_EQ((std::vector<std::string>{"alpha.example", "beta.example", "gamma.example"}), RowTexts(m_hList));
    // An opened page has rows but no current one, so there is nothing to edit or remove.
    EXPECT_FALSE(options_test::IsEnabled(m_hPage, IDC_SEARCHENGINES_EDIT));
    EXPECT_FALSE(options_test::IsEnabled(m_hPage, IDC_SEARCHENGINES_REMOVE));

    // beta goes.
    ClickRow(m_hList, 1);
    // The button states are polled while messages are pumped, since they need not have changed by
    // the time the click returns.
    EXPECT_TRUE(options_test::PumpUntil([&] { return CanEditOrRemove(); }));
    options_test::Click(m_hPage, IDC_SEARCHENGINES_REMOVE);
    EXPECT_EQ((std::vector<std::string>{"alpha.example", "gamma.example"}), RowTexts(m_hList));

    // alpha is renamed by a double click and the properties dialog.
    std::string shownSite;
    // The double click itself brings up the modal dialog, so it is the action that RunAnswered
    // runs. The format is left alone here, which is why the stored alpha2 entry below still has
    // alpha's format.
    EXPECT_EQ(0, prompt_test::RunAnswered([&] { ClickRow(m_hList, 0, true); }, {OnEngineDialog([&](HWND d) {
        shownSite = prompt_test::ItemText(d, IDC_SEARCHENGINE_SITE);
        prompt_test::SetItemText(d, IDC_SEARCHENGINE_SITE, "alpha2.example");
        prompt_test::Click(d, IDOK);
    })}));
    EXPECT_EQ("alpha.example", shownSite);

    // delta is added at the end.
    EXPECT_EQ(0, prompt_test::RunAnswered([&] { options_test::Click(m_hPage, IDC_SEARCHENGINES_ADD); },
                                          {OnEngineDialog([](HWND d) {
                                              prompt_test::SetItemText(d, IDC_SEARCHENGINE_SITE, "delta.example");
                                              prompt_test::SetItemText(d, IDC_SEARCHENGINE_FORMAT,
                                                                       "http://delta.example/_TEXT_TO_SEARCH_.html");
                                              prompt_test::Click(d, IDOK);
                                          })}));
    EXPECT_EQ((std::vector<std::string>{"alpha2.example", "gamma.example", "delta.example"}), RowTexts(m_hList));
    options_test::Shot(m_hDlg, "search-engines-page");

    // Nothing has reached the global list yet.
    EXPECT_EQ(kThree, EngineList());
    EXPECT_EQ(0, m_recorder.CountSearchEnginesChanged());
    EXPECT_TRUE(options_test::PumpUntil([&] { return options_test::IsEnabled(m_hDlg, IDC_OPTIONS_APPLY); }));

    options_test::Click(m_hDlg, IDC_OPTIONS_APPLY);
    // Three rows lost beta, kept a renamed alpha and gained delta at the end, which gives alpha2,
    // gamma, delta.
    EXPECT_EQ((std::vector<std::string>{"alpha2.example|http://alpha.example/?q=_TEXT_TO_SEARCH_",
                                        "gamma.example|http://gamma.example/?q=_TEXT_TO_SEARCH_",
                                        "delta.example|http://delta.example/_TEXT_TO_SEARCH_.html"}),
              EngineList());
    // A removal, a rename and an addition are told to the search window as one change.
    EXPECT_EQ(1, m_recorder.CountSearchEnginesChanged());

    // The page keeps its own copies: a later edit is not seen by the list until the next Apply.
    ClickRow(m_hList, 1);
    // Row 1 is gamma by now, because beta is gone.
    EXPECT_EQ(0, prompt_test::RunAnswered([&] { options_test::Click(m_hPage, IDC_SEARCHENGINES_EDIT); },
                                          {OnEngineDialog([](HWND d) {
                                              prompt_test::SetItemText(d, IDC_SEARCHENGINE_SITE, "gamma2.example");
                                              prompt_test::Click(d, IDOK);
                                          })}));
    // OK changes the engine object in place, so this holds only if Apply stored copies: a list
    // sharing its objects with the rows would already read gamma2.
    EXPECT_EQ("gamma.example|http://gamma.example/?q=_TEXT_TO_SEARCH_", EngineList()[1]);
    options_test::Click(m_hDlg, IDCANCEL);
    EXPECT_TRUE(options_test::PumpUntil([] { return options_test::OptionsWindow() == nullptr; }));
    EXPECT_EQ("gamma.example|http://gamma.example/?q=_TEXT_TO_SEARCH_", EngineList()[1]);
}

// The question is answered No first, while the list is still the known three, and then Yes, so
// both answers start from the same state.
TEST_F(SearchEnginesPageTest, ResetActsAtOnceAndSurvivesCancel)
{
    // No keeps everything.
    std::string question;
    EXPECT_EQ(0, prompt_test::RunAnswered([&] { options_test::Click(m_hPage, IDC_SEARCHENGINES_RESET); },
                                          {AnswerBox(IDNO, &question)}));
    EXPECT_EQ("Do you really want to reset the searching engines?", question);
    EXPECT_EQ(kThree, EngineList());

    EXPECT_EQ(0, prompt_test::RunAnswered([&] { options_test::Click(m_hPage, IDC_SEARCHENGINES_RESET); },
                                          {AnswerBox(IDYES, &question)}));
    const std::vector<std::string> builtIn = BuiltInEngineList();
    EXPECT_EQ(builtIn, EngineList());
    std::vector<std::string> titles;
    // Rows show titles alone, so each "title|format" entry is cut at its first bar.
    for (const std::string& e : builtIn)
        titles.push_back(e.substr(0, e.find('|')));
    EXPECT_EQ(titles, RowTexts(m_hList));
    // At least one broadcast is required without an Apply, but their exact number is left open.
    EXPECT_GE(m_recorder.CountSearchEnginesChanged(), 1);
    // Apply is enabled even though the reset has already reached the global list.
    EXPECT_TRUE(options_test::PumpUntil([&] { return options_test::IsEnabled(m_hDlg, IDC_OPTIONS_APPLY); }));

    options_test::Click(m_hDlg, IDCANCEL);
    EXPECT_TRUE(options_test::PumpUntil([] { return options_test::OptionsWindow() == nullptr; }));
    // The Cancel that dropped the gamma2 edit in the test above leaves the reset in place.
    EXPECT_EQ(builtIn, EngineList());
}
