// The Enter File Name dialog: the names it refuses with their messages, the name it gives back, and the
// Rename of the existing-file prompt, which asks with it and lets the real download arrive under the new name.
#include <gtest/gtest.h>

#include "DownloadDialogsTestSupport.h"
#include "engine/DownloadStatus.h"
#include "resources/resource.h"
#include "ui/EnterFileNameDlg.h"
#include "ui/PromptQueue.h"
#include "ui/PromptRequest.h"
#include "ui/TimedPromptDlg.h"

using namespace prompt_test;
using namespace dldlg_test;

namespace {

const char kCaption[] = "Enter File Name";
const char kBadChars[] = "A filename cannot contain any of the following characters:\n\\ / : * ? \" < > |";
const char kReserved[] = "This name is reserved by the system and cannot be used as a filename.";

// Builds a step that replaces the name and presses Return. The text is captured by value because
// the step runs after this function has returned, while shown must outlive the step.
UserStep Type(const std::string& text, std::string* shown = nullptr)
{
    return [text, shown](HWND dlg) {
        if (!dlg || !FindDialog(kCaption))
            return false;
        // Read before the field is overwritten, so it holds the name that the dialog offered.
        if (shown)
            *shown = ItemText(dlg, IDC_ENTERNAME_NAME);
        SetItemText(dlg, IDC_ENTERNAME_NAME, text.c_str());
        PressKey(::GetDlgItem(dlg, IDC_ENTERNAME_NAME), VK_RETURN);
        return true;
    };
}

}  // namespace

TEST(EnterFileNameDlgTest, RefusedNamesShowTheirMessageAndTheDialogStaysWithTheInput)
{
    struct Case
    {
        const char* name;
        const char* message;
    };
    // The empty name gets the message about characters although it contains none. Dots mixed with
    // spaces count as reserved just like "..", and a device name is refused in lower case and with
    // an extension, as in "con.txt".
    const Case cases[] = {
        {"", kBadChars},          {"report:1.txt", kBadChars}, {"a/b", kBadChars},  {"what?", kBadChars},
        {"..", kReserved},        {" . . ", kReserved},        {"con.txt", kReserved}, {"NUL", kReserved},
        {"com1", kReserved},
    };
    for (const Case& c : cases) {
        CString name = "first.bin";
        std::string shown, message, kept;
        // Starts as TRUE so that only a real FALSE from the cancelled dialog passes the check
        // below.
        BOOL ok = TRUE;
        int left = RunAnswered([&] { ok = AskForNewFileName(name); }, {
            Type(c.name, &shown),
            AnswerMessage(kCaption, &message),
            [&](HWND dlg) {
                if (!dlg || !FindDialog(kCaption))
                    return false;
                // Read after the message is closed and before Cancel, while the refused input is
                // still in the field.
                kept = ItemText(dlg, IDC_ENTERNAME_NAME);
                Click(dlg, IDCANCEL);
                return true;
            }});
        EXPECT_EQ(0, left) << c.name;
        EXPECT_EQ("first.bin", shown) << c.name;
        EXPECT_EQ(c.message, message) << c.name;
        EXPECT_EQ(c.name, kept) << c.name;
        EXPECT_FALSE(ok) << c.name;
        EXPECT_STREQ("first.bin", name) << c.name;
    }
}

TEST(EnterFileNameDlgTest, AGoodNameComesBack)
{
    CString name = "first.bin";
    BOOL ok = FALSE;
    // Spaces, parentheses and a digit are all allowed, so Return closes the dialog with no message
    // in between.
    int left = RunAnswered([&] { ok = AskForNewFileName(name); }, {ShotStep(kCaption, "enter-file-name"),
                                                                   Type("report 2 (final).txt")});
    EXPECT_EQ(0, left);
    EXPECT_TRUE(ok);
    EXPECT_STREQ("report 2 (final).txt", name);
}

TEST(EnterFileNameDlgTest, RenameInTheExistingFilePromptDownloadsUnderTheNewName)
{
    // Both settings are static and shared by the prompts of the whole process. The huge interval
    // keeps the prompt's timer from ticking while the test works, and the normal 1000 is put back
    // at the end.
    CTimedPromptDlg::SetEnterFileName(&AskForNewFileName);
    CTimedPromptDlg::SetTickInterval(0x7FFFFFF0);
    {
        // The inner block destroys the queue, window and fixture before the static settings are
        // reset.
        CPromptQueue queue;
        CPromptWindow window(&queue);
        CPromptFixture f("rename");
        WritePatternFile(HttpRootPath("dldlg-rename.bin"), 40000);
        // Put in place before the download is added, so that the download meets an existing target
        // and stops with StatusTargetExists.
        WriteText(f.Folder() + "dldlg-rename.bin", "mine");
        IDownloadItem* item = f.Add(HttpUrl("dldlg-rename.bin"));
        ASSERT_TRUE(item && f.WaitSuperStatus(item, StatusTargetExists));

        std::string offered;
        int left = RunAnswered([&] {
            window.Post(new CPromptRequest(PromptTargetExists, item));
            // Keeps the messages flowing until the prompt has left the queue, for at most 40
            // seconds.
            PumpUntil([&] { return queue.GetCount() == 0; }, 40000);
        }, {
            [&](HWND dlg) {
                if (!FindDialog("Target file already exists"))
                    return false;
                // Rename opens the name dialog through the function installed above, and the next
                // step answers it.
                Click(dlg, IDC_PROMPT_RENAME);
                return true;
            },
            Type("renamed.bin", &offered)});
        EXPECT_EQ(0, left);
        EXPECT_EQ("dldlg-rename.bin", offered);
        EXPECT_TRUE(PumpUntil([&] { return item->IsFinished(); }, 30000)) << std::hex << item->GetStatus();
        EXPECT_TRUE(IsPatternFile(f.Folder() + "renamed.bin", 40000));
        // The old file still holds its four letters, so the download went to the new name without
        // touching it.
        EXPECT_EQ("mine", ReadText(f.Folder() + "dldlg-rename.bin"));
    }
    CTimedPromptDlg::SetTickInterval(1000);
    CTimedPromptDlg::SetEnterFileName(nullptr);
}
