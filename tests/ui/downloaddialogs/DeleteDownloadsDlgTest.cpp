// The Delete Downloads dialog as a user meets it, over real downloads of each kind (failed, finished,
// scheduled, paused): which boxes it offers, how clicks change them, and which downloads its choice accepts.
#include <gtest/gtest.h>

#include "DownloadDialogsTestSupport.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/DeleteDownloadsDlg.h"
#include "ui/ModalUI.h"

using namespace prompt_test;
using namespace dldlg_test;

namespace {

// Sets up five real downloads in known states, then runs the modal dialog with scripted steps that
// read and click its check boxes. Each test gives the dialog its counts directly, so the boxes on
// offer follow from those numbers and not from the five downloads. The downloads serve to ask the
// closed dialog which of them its final choice accepts.
const char kCaption[] = "Delete Downloads";

// One download of each kind, counted the way the downloads page counts a selection.
class DeleteDownloadsDlgTest : public ::testing::Test
{
protected:
    DeleteDownloadsDlgTest() : m_f(CurrentTestName().c_str()) {}

    void SetUp() override
    {
        // Only this file is put on the server. The two missing names are never written, so their
        // downloads end in an error while this one finishes.
        WritePatternFile(HttpRootPath("dldlg-done.bin"), 3000);
        m_failed = m_f.Add(HttpUrl("dldlg-missing.bin"));
        m_failed2 = m_f.Add(HttpUrl("dldlg-missing2.bin"));
        m_finished = m_f.Add(HttpUrl("dldlg-done.bin"));
        m_scheduled = m_f.Add(HttpUrl("dldlg-later.bin"), StartScheduled);
        m_paused = m_f.Add(HttpUrl("dldlg-paused.bin"), StartPaused);
        ASSERT_TRUE(m_failed && m_failed2 && m_finished && m_scheduled && m_paused);
        // The downloads run while messages are pumped, so the tests begin only when the three
        // started ones have reached their end states.
        ASSERT_TRUE(PumpUntil([&] { return m_failed->HasError() && m_failed2->HasError() && m_finished->IsFinished(); }))
            << std::hex << m_failed->GetStatus() << " " << m_finished->GetStatus();
        ASSERT_EQ((DWORD)StatusScheduled, m_scheduled->GetSuperStatus());
        ASSERT_TRUE(m_paused->IsPaused() && !m_paused->HasError());
    }

    // A dialog left open by a test would disturb the next one, so it is reported here.
    void TearDown() override { EXPECT_FALSE(IsModalUIOpen()); }

    // The order is fixed: the expected lists of accepted downloads read failed, failed, finished,
    // scheduled, paused.
    std::vector<IDownloadItem*> All() { return {m_failed, m_failed2, m_finished, m_scheduled, m_paused}; }
    std::vector<bool> Accepted(const CDeleteDownloadsDlg& dlg)
    {
        std::vector<bool> accepted;
        for (IDownloadItem* item : All())
            accepted.push_back(dlg.Accepts(item) != FALSE);
        return accepted;
    }

    CPromptFixture m_f;
    IDownloadItem* m_failed = nullptr;
    IDownloadItem* m_failed2 = nullptr;
    IDownloadItem* m_finished = nullptr;
    IDownloadItem* m_scheduled = nullptr;
    IDownloadItem* m_paused = nullptr;
};

// Reads the boxes from top to bottom, and gives an empty list when the dialog offers none.
std::vector<bool> Boxes(HWND dlg)
{
    std::vector<bool> boxes;
    for (int i = 0; i < CheckBoxCount(dlg, IDC_DELDL_LIST); ++i)
        boxes.push_back(IsCheckBoxChecked(dlg, IDC_DELDL_LIST, i));
    return boxes;
}

}  // namespace

TEST_F(DeleteDownloadsDlgTest, OneDownloadShowsNoBoxesAndYesDeletesIt)
{
    // The counts are the total, then failed, finished and scheduled: here one download, and it is
    // finished.
    CDeleteDownloadsDlg dlg(1, 0, 1, 0);
    // Starts non-empty, so the later check for no boxes passes only if the step really read the
    // dialog.
    std::vector<bool> boxes{true};
    std::string question;
    bool modal = false;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        ShotStep(kCaption, "delete-one"),
        OnDialog(kCaption, [&](HWND d) {
            boxes = Boxes(d);
            modal = IsModalUIOpen() != FALSE;
            Click(d, IDOK);
        })});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(modal);
    EXPECT_TRUE(dlg.Accepts(m_finished));
    EXPECT_FALSE(dlg.Accepts(nullptr));
}

TEST_F(DeleteDownloadsDlgTest, FiveWithTwoFailedOfferAllAndFailedAndUncheckingAllKeepsOnlyTheFailed)
{
    // Two failed and three others of no kind (paused ones).
    CDeleteDownloadsDlg dlg(5, 2, 0, 0);
    std::vector<bool> atStart, afterClick;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {OnDialog(kCaption, [&](HWND d) {
        atStart = Boxes(d);
        // Box 0 is All and box 1 is Failed. The finished and scheduled counts are 0, so those
        // kinds get no box.
        ClickCheckBox(d, IDC_DELDL_LIST, 0);
        afterClick = Boxes(d);
        Click(d, IDOK);
    })});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ((std::vector<bool>{true, true}), atStart);
    // Unchecking All leaves Failed checked. With this single kind on offer All can be cleared,
    // unlike in the test with three kinds.
    EXPECT_EQ((std::vector<bool>{false, true}), afterClick);
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false}), Accepted(dlg));
}

TEST_F(DeleteDownloadsDlgTest, NoBoxCheckedIsRefusedAndTheDialogStays)
{
    CDeleteDownloadsDlg dlg(5, 2, 0, 0);
    std::string message;
    bool stillOpen = false;
    INT_PTR result = 0;
    // The steps follow the order of events: OK with nothing checked brings up the message, which
    // has the same caption as the dialog, and only after it is answered can the dialog be read
    // again and cancelled.
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        OnDialog(kCaption, [&](HWND d) {
            ClickCheckBox(d, IDC_DELDL_LIST, 0);
            ClickCheckBox(d, IDC_DELDL_LIST, 1);
            Click(d, IDOK);
        }),
        AnswerMessage(kCaption, &message),
        OnDialog(kCaption, [&](HWND d) {
            stillOpen = Boxes(d) == std::vector<bool>{false, false};
            PressKey(d, VK_ESCAPE);
        })});
    EXPECT_EQ(0, left);
    EXPECT_EQ("At least one of the check boxes must be selected.", message);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(DeleteDownloadsDlgTest, EveryKindCheckedKeepsAllCheckedAndOnlyScheduledDeletesOnlyTheScheduled)
{
    // 2 failed, 1 finished and 1 scheduled make 4 of the 5, so one download belongs to no kind and
    // is covered by All alone.
    CDeleteDownloadsDlg dlg(5, 2, 1, 1);
    std::vector<std::vector<bool>> seen;
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {
        ShotStep(kCaption, "delete-kinds"),
        OnDialog(kCaption, [&](HWND d) {
            seen.push_back(Boxes(d));
            // Boxes: 0 All, 1 Failed, 2 Finished, 3 Scheduled.
            for (int box : {0, 1, 0, 1}) {
                ClickCheckBox(d, IDC_DELDL_LIST, box);
                seen.push_back(Boxes(d));
            }
            // From all four checked, the first two clicks clear Failed and Finished. All can then
            // be cleared by the third, because not every kind is checked any more, and Scheduled
            // alone remains.
            for (int box : {1, 2, 0})
                ClickCheckBox(d, IDC_DELDL_LIST, box);
            seen.push_back(Boxes(d));
            Click(d, IDOK);
        })});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDOK, result);
    const std::vector<std::vector<bool>> expected = {
        {true, true, true, true},
        {true, true, true, true},     // All stays while every kind is checked
        {true, false, true, true},
        {false, false, true, true},
        {true, true, true, true},     // every kind checked again checks All
        {false, false, false, true},
    };
    EXPECT_EQ(expected, seen);
    // With All cleared, the paused download is refused although it belongs to no kind.
    EXPECT_EQ((std::vector<bool>{false, false, false, true, false}), Accepted(dlg));
}

TEST_F(DeleteDownloadsDlgTest, NoIsTheDefaultAndEnterAnswersIt)
{
    CDeleteDownloadsDlg dlg(5, 2, 1, 1);
    INT_PTR result = 0;
    int left = RunAnswered([&] { result = dlg.DoModal(); }, {OnDialog(kCaption, [&](HWND d) {
        // The No button carries IDCANCEL, so answering No ends the dialog with the same result as
        // Escape.
        PressKey(::GetDlgItem(d, IDCANCEL), VK_RETURN);
    })});
    EXPECT_EQ(0, left);
    EXPECT_EQ(IDCANCEL, result);
}
