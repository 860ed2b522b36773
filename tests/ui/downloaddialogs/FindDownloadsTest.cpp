// The Find Downloads dialog as a user meets it (the last search's options, the empty text that keeps OK
// disabled, the advanced part, the refusal without a place to look), and the find walk over the rows of a
// real download list: Find, Find Next and Find All, where the search starts, and which downloads count.
#include <gtest/gtest.h>

#include "ui/DialogGeometry.h"
#include "DownloadDialogsTestSupport.h"
#include "core/Settings.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/FindDownloadsDlg.h"
#include "ui/FindDownloadsWalk.h"
#include "ui/ModalUI.h"

using namespace prompt_test;
using namespace dldlg_test;

namespace {

const char kCaption[] = "Find Downloads";

bool Checked(HWND hDlg, int id) { return ::IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }
int ComboIndex(HWND hDlg, int id) { return (int)::SendDlgItemMessageA(hDlg, id, CB_GETCURSEL, 0, 0); }

// The buffer starts zeroed, so an index without an entry gives an empty string. The message has no
// length argument, so entries must stay below 256 characters.
std::string ComboText(HWND hDlg, int id, int index)
{
    char text[256] = {};
    ::SendDlgItemMessageA(hDlg, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// The click is sent, not posted, so the dialog has already handled it when this returns and the
// next line can read the outcome.
void Toggle(HWND hDlg, int id) { ::SendMessageA(::GetDlgItem(hDlg, id), BM_CLICK, 0, 0); }

// Setting the text makes the edit control notify the dialog at once, so the state of OK can be
// read straight afterwards.
void Type(HWND hDlg, const char* text) { ::SetDlgItemTextA(hDlg, IDC_FIND_TEXT, text); }

// The last search's options are shared by the whole process. Each test ends by storing a default
// CFindInfo, so the options it set do not reach the next one.
class FindDownloadsDlgTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetFindInfo(&m_saved);
        EXPECT_FALSE(IsModalUIOpen());
    }
    CFindInfo m_saved;
};

}  // namespace

TEST_F(FindDownloadsDlgTest, OpensWithTheLastOptionsAndAnEmptyTextAndTheAdvancedPartFolds)
{
    // Switches off one of each kind of option and leaves its partner on, so a dialog that mixed up
    // two boxes would show it.
    CFindInfo last;
    last.csText = "old text";
    last.bServer = 0;
    last.bFinished = 0;
    last.bFailed = 0;
    last.bAdv = 1;
    last.eFrom = CFindInfo::FromFocused;
    last.eWhatToDo = CFindInfo::FindAll;
    SetFindInfo(&last);

    CFindDownloadsDlg dlg;
    struct Seen
    {
        std::string text, advanced, folded, typedText;
        // Each flag starts as the opposite of what is expected, and the indexes start at -1, so a
        // value that was never read fails its check.
        bool okEnabled = true, okAfterTyping = false;
        bool fileName = false, server = true, paused = false, finished = true, notFinished = false, failed = true;
        int from = -1, what = -1;
        std::vector<std::string> fromTexts, whatTexts;
        bool tallToSecond = false, shortToFirst = false;
    } seen;
    INT_PTR result = 0;
    // The order matters: everything is read while the advanced part is open, then the part is
    // folded and pictured, and only then is a text typed and OK pressed.
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        ShotStep(kCaption, "find-advanced"),
        OnDialog(kCaption, [&](HWND d) {
            seen.text = ItemText(d, IDC_FIND_TEXT);
            seen.okEnabled = ::IsWindowEnabled(::GetDlgItem(d, IDOK)) != FALSE;
            seen.advanced = ItemText(d, IDC_FIND_ADVANCED);
            seen.fileName = Checked(d, IDC_FIND_FILENAME);
            seen.server = Checked(d, IDC_FIND_SERVER);
            seen.paused = Checked(d, IDC_FIND_PAUSED);
            seen.finished = Checked(d, IDC_FIND_FINISHED);
            seen.notFinished = Checked(d, IDC_FIND_NOT_FINISHED);
            seen.failed = Checked(d, IDC_FIND_FAILED);
            seen.from = ComboIndex(d, IDC_FIND_FROM);
            seen.what = ComboIndex(d, IDC_FIND_WHAT_TO_DO);
            for (int i = 0; i < 2; ++i) {
                seen.fromTexts.push_back(ComboText(d, IDC_FIND_FROM, i));
                seen.whatTexts.push_back(ComboText(d, IDC_FIND_WHAT_TO_DO, i));
            }
            // The dialog's height tells which part is showing. Unfolded, the client area ends at
            // the advanced separator; after the toggle it ends at the basic one.
            seen.tallToSecond = ClientHeight(d) == BottomOf(d, IDC_FIND_SEPARATOR_ADVANCED);
            Toggle(d, IDC_FIND_ADVANCED);
            seen.folded = ItemText(d, IDC_FIND_ADVANCED);
            seen.shortToFirst = ClientHeight(d) == BottomOf(d, IDC_FIND_SEPARATOR_BASIC);
        }),
        ShotStep(kCaption, "find-basic"),
        OnDialog(kCaption, [&](HWND d) {
            Type(d, "Alpha");
            seen.okAfterTyping = ::IsWindowEnabled(::GetDlgItem(d, IDOK)) != FALSE;
            Click(d, IDOK);
        })});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDOK, result);
    // The previous search's text is not brought back, though its other options are, and the empty
    // field is why OK starts disabled.
    EXPECT_EQ("", seen.text);
    EXPECT_FALSE(seen.okEnabled);
    EXPECT_TRUE(seen.okAfterTyping);
    EXPECT_EQ("Advanced <<", seen.advanced);
    EXPECT_EQ("Advanced >>", seen.folded);
    EXPECT_TRUE(seen.tallToSecond);
    EXPECT_TRUE(seen.shortToFirst);
    EXPECT_TRUE(seen.fileName);
    EXPECT_FALSE(seen.server);
    EXPECT_TRUE(seen.paused);
    EXPECT_FALSE(seen.finished);
    EXPECT_TRUE(seen.notFinished);
    EXPECT_FALSE(seen.failed);
    // The positions follow the lists' order: 0 is the focused item, and 1 is finding all matches.
    EXPECT_EQ(0, seen.from);
    EXPECT_EQ(1, seen.what);
    EXPECT_EQ((std::vector<std::string>{"the focused item", "the beginning of the list"}), seen.fromTexts);
    EXPECT_EQ((std::vector<std::string>{"find and select the next matching item",
                                        "find and select all matching items and unselect others"}),
              seen.whatTexts);

    // Taking the result passes ownership to the caller, so a second call gives null and the test
    // deletes the object itself.
    CFindInfo* found = dlg.TakeFindInfo();
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(nullptr, dlg.TakeFindInfo());
    EXPECT_STREQ("Alpha", found->csText);
    EXPECT_EQ(TRUE, found->bFilename);
    EXPECT_EQ(FALSE, found->bServer);
    EXPECT_EQ(FALSE, found->bFinished);
    EXPECT_EQ(FALSE, found->bFailed);
    // The search began with the advanced part open, but the fold made in the dialog is what comes
    // back. The options inside the folded part keep their values.
    EXPECT_EQ(FALSE, found->bAdv);
    EXPECT_EQ((int)CFindInfo::FromFocused, found->eFrom);
    EXPECT_EQ((int)CFindInfo::FindAll, found->eWhatToDo);
    delete found;
}

TEST_F(FindDownloadsDlgTest, ATextWithNowhereToLookIsRefusedAndCancelGivesNothing)
{
    // A default CFindInfo looks in both the file name and the server name, so one toggle of each
    // box leaves nowhere to look.
    SetFindInfo(&m_saved);
    CFindDownloadsDlg dlg;
    std::string message, kept;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        OnDialog(kCaption, [&](HWND d) {
            Type(d, "beta");
            Toggle(d, IDC_FIND_FILENAME);
            Toggle(d, IDC_FIND_SERVER);
            // The key is posted, so this step has returned before the message box opens and the
            // next step can answer it.
            PressKey(::GetDlgItem(d, IDC_FIND_TEXT), VK_RETURN);
        }),
        AnswerMessage(kCaption, &message),
        OnDialog(kCaption, [&](HWND d) {
            kept = ItemText(d, IDC_FIND_TEXT);
            Click(d, IDCANCEL);
        })});
    EXPECT_EQ(0, left);
    EXPECT_EQ("Please choose where you want to find the text:\nin the server name or the file name.", message);
    EXPECT_EQ("beta", kept);
    EXPECT_EQ(IDCANCEL, result);
    // The refused attempt leaves no result behind either, since Cancel came after it.
    EXPECT_EQ(nullptr, dlg.TakeFindInfo());
}

namespace {

// The rows of a list as the downloads page keeps them, recording what the walk does to them.
class CRecordingRows : public IFindRows
{
public:
    // The size is that of the member, not of the parameter that was moved from. This relies on
    // m_items being declared before m_selected, because members are initialised in declaration
    // order.
    explicit CRecordingRows(std::vector<IDownloadItem*> items) : m_items(std::move(items)), m_selected(m_items.size()) {}

    int GetRowCount() override { return (int)m_items.size(); }
    IDownloadItem* GetRowDownload(int row) override { return m_items[row]; }
    int GetCurrentRow() override { return m_current; }
    // Leaves the current row alone, so a test can tell a cleared selection from a moved focus.
    void ClearSelection() override { m_selected.assign(m_items.size(), false); }
    void SelectRow(int row, BOOL select) override { m_selected[row] = select != FALSE; }
    void SetCurrentRow(int row) override { m_current = row; }
    void EnsureRowVisible(int row) override { m_visible = row; }

    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (size_t i = 0; i < m_selected.size(); ++i)
            if (m_selected[i])
                rows.push_back((int)i);
        return rows;
    }

    // Borrowed pointers: the rows neither add nor release references, so the downloads must
    // outlive this object.
    std::vector<IDownloadItem*> m_items;
    std::vector<bool> m_selected;
    int m_current = -1;
    // Stays -1 unless the walk asks for a row to be scrolled into view.
    int m_visible = -1;
};

// Sets the text, the action and the start; the places to look and the kinds of download keep their
// CFindInfo defaults.
CFindInfo Options(const char* text, int whatToDo, int from = CFindInfo::FromBeginning)
{
    CFindInfo find;
    find.csText = text;
    find.eWhatToDo = whatToDo;
    find.eFrom = from;
    return find;
}

class FindWalkTest : public ::testing::Test
{
protected:
    FindWalkTest() : m_f(CurrentTestName().c_str()) {}

    void SetUp() override
    {
        // Only this file is written for the server. Rows 3 and 4 start normally but ask for files
        // the test never provides, which is how they come to fail. "alpha" then matches rows 0, 2
        // and 4: one finished, one paused and one failed.
        WritePatternFile(HttpRootPath("dldlg-alpha-one.bin"), 2000);
        // Rows: 0 finished, 1 paused, 2 paused, 3 failed, 4 failed.
        const char* names[] = {"alpha-one.bin", "beta.bin", "Alpha-two.bin", "gamma.bin", "alpha-three.bin"};
        int modes[] = {StartNormal, StartPaused, StartPaused, StartNormal, StartNormal};
        for (int i = 0; i < 5; ++i) {
            IDownloadItem* item = m_f.Add(HttpUrl((std::string("dldlg-") + names[i]).c_str()), modes[i]);
            ASSERT_NE(nullptr, item);
            m_items.push_back(item);
        }
        // The walk chooses by download state, so the rows must have settled before any test
        // searches them.
        ASSERT_TRUE(PumpUntil([&] {
            return m_items[0]->IsFinished() && m_items[3]->HasError() && m_items[4]->HasError();
        })) << std::hex << m_items[0]->GetStatus() << " " << m_items[3]->GetStatus();
    }

    CPromptFixture m_f;
    std::vector<IDownloadItem*> m_items;
};

}  // namespace

TEST_F(FindWalkTest, FindThenFindNextWalkTheMatchesOneByOne)
{
    CRecordingRows rows(m_items);
    // Rows 1 and 3 do not match and start selected, to show that the first find clears them.
    rows.m_selected = {false, true, false, true, false};
    CFindInfo find = Options("ALPHA", CFindInfo::FindNext);

    std::vector<std::vector<int>> selected;
    std::vector<int> current, visible;
    std::vector<BOOL> results;
    for (int step = 0; step < 4; ++step) {
        // The first pass is a plain Find from the beginning; the later ones are Find Next and
        // start after the current row. Row 0 is found first, then the search from row 1 gives 2,
        // from row 3 gives 4, and after row 4 nothing is left.
        results.push_back(FindDownloadsInRows(rows, find, step > 0));
        selected.push_back(rows.Selected());
        current.push_back(rows.m_current);
        visible.push_back(rows.m_visible);
    }
    EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE, TRUE, FALSE}), results);
    // The upper-case text also finds names in lower and mixed case. The last, failed search clears
    // the selection but leaves the current and visible rows at 4.
    EXPECT_EQ((std::vector<std::vector<int>>{{0}, {2}, {4}, {}}), selected);
    EXPECT_EQ((std::vector<int>{0, 2, 4, 4}), current);
    EXPECT_EQ((std::vector<int>{0, 2, 4, 4}), visible);
}

TEST_F(FindWalkTest, FindAllSelectsEveryMatchFromTheStartOnAndUnselectsTheOthersThere)
{
    // The selection and current row before the search, and what both must be after it.
    struct Case
    {
        const char* what;
        CFindInfo find;
        int current;
        BOOL next;
        std::vector<bool> before;
        std::vector<int> selected;
        int currentAfter;
    };
    CFindInfo notFinished = Options("alpha", CFindInfo::FindAll);
    // Leaves out row 0 only: the paused row 2 and the failed row 4 both count as not finished.
    notFinished.bFinished = 0;
    CFindInfo noFailed = Options("alpha", CFindInfo::FindAll);
    noFailed.bFailed = 0;
    // All five names contain an "a", so the two paused rows are missing from the result only
    // because of this option.
    CFindInfo notPaused = Options("a", CFindInfo::FindAll);
    notPaused.bPaused = 0;
    // The same text is tried with one place switched off at a time. Every row shares the server,
    // so the server search finds all five, while no file name contains the text.
    CFindInfo serverOnly = Options("127.0.0", CFindInfo::FindAll);
    serverOnly.bFilename = 0;
    CFindInfo nameOnly = Options("127.0.0", CFindInfo::FindAll);
    nameOnly.bServer = 0;
    // Rows before the start keep their selection. With row 1 focused the search starts at row 2:
    // rows 0 and 1 stay selected, 3 is unselected, and 2 and 4 are added. Find Next from row 2
    // starts at row 3 even though the options say the beginning. With no focused row the search
    // starts at row 0. The first match becomes the current row, and without a match the current
    // row stays.
    const Case cases[] = {
        {"from the beginning", Options("alpha", CFindInfo::FindAll), 3, FALSE, {false, true, false, true, false},
         {0, 2, 4}, 0},
        {"from the focused row", Options("alpha", CFindInfo::FindAll, CFindInfo::FromFocused), 1, FALSE,
         {true, true, false, true, false}, {0, 1, 2, 4}, 2},
        {"from the focused row, none focused", Options("alpha", CFindInfo::FindAll, CFindInfo::FromFocused), -1,
         FALSE, {false, true, false, false, false}, {0, 2, 4}, 0},
        {"find next starts after the current row", Options("alpha", CFindInfo::FindAll), 2, TRUE,
         {true, false, true, true, false}, {0, 2, 4}, 4},
        {"finished ones left out", notFinished, -1, FALSE, {true, false, false, false, false}, {2, 4}, 2},
        {"failed ones left out", noFailed, -1, FALSE, {false, false, false, false, true}, {0, 2}, 0},
        {"paused ones left out", notPaused, -1, FALSE, {false, true, true, false, false}, {0, 3, 4}, 0},
        {"server names", serverOnly, -1, FALSE, {false, false, false, false, false}, {0, 1, 2, 3, 4}, 0},
        {"file names only", nameOnly, 4, FALSE, {true, true, false, false, false}, {}, 4},
    };
    for (const Case& c : cases) {
        CRecordingRows rows(m_items);
        rows.m_selected = c.before;
        rows.m_current = c.current;
        CFindInfo find = c.find;
        BOOL found = FindDownloadsInRows(rows, find, c.next);
        // A search succeeds exactly when rows end up selected; this works because no case without
        // a match has selected rows before its start.
        EXPECT_EQ(c.selected.empty() ? FALSE : TRUE, found) << c.what;
        EXPECT_EQ(c.selected, rows.Selected()) << c.what;
        EXPECT_EQ(c.currentAfter, rows.m_current) << c.what;
        // Finding all matches moves the current row but does not scroll, unlike finding the next
        // one.
        EXPECT_EQ(-1, rows.m_visible) << c.what;
    }
}
