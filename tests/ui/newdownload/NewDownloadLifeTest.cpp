// The New Download dialog's life as its callers and users meet it: one instance that a second open only
// activates, the advanced layout and its stored choice, schedule mode with a caller's callback, where the
// first URL comes from (the caller, "DefNewDownload", the clipboard, the recent list), Cancel adding nothing,
// and Download adding the download as typed, whose file then arrives from nginx.
#include <gtest/gtest.h>

#include "ui/DialogGeometry.h"
#include "NewDownloadTestSupport.h"
#include "core/RecentLists.h"
#include "core/Settings.h"
#include "engine/DownloadParams.h"
#include "resources/resource.h"
#include "classlib/CmdUI.h"
#include "ui/MainView.h"
#include "ui/ModalUI.h"
#include "ui/NewDownloadDlg.h"

using namespace newdl_test;

namespace {

class NewDownloadLifeTest : public NewDownloadTest
{
};

// Drains the queue after the click, so a caller can read the new button text and the controls'
// visibility straight away.
void ClickAdvanced(HWND hDlg)
{
    Click(hDlg, IDC_NEWDL_ADVANCED);
    Drain();
}

// Returns false when the clipboard can't be opened, for example while another program holds it;
// the callers assert on this, since the checks after it would say nothing.
bool SetClipboardText(const char* text)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    // CF_TEXT ends at a zero byte, so the size counts it: "just some words" has 15 characters and
    // takes 16 bytes.
    size_t n = strlen(text) + 1;
    // SetClipboardData wants movable memory. Once it succeeds the system owns the block, so it is
    // not freed here.
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
    memcpy(::GlobalLock(h), text, n);
    ::GlobalUnlock(h);
    bool ok = ::SetClipboardData(CF_TEXT, h) != nullptr;
    ::CloseClipboard();
    return ok;
}

// The check mark a menu item would get.
class CCheckRecorder : public CCmdUI
{
public:
    // Records the state instead of touching a menu. The start value -1 tells "no handler set a
    // check" apart from 0, "set to unchecked".
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    int m_nCheck = -1;
};

// Asks the view as a menu about to be shown would, by routing CN_UPDATE_COMMAND_UI for the
// command, so no real menu is needed. The result is 0 or 1 as the view's handler set it, or -1 if
// nothing answered.
int MenuCheck(CMainView& view)
{
    CCheckRecorder item;
    item.m_nID = ID_NEW_DOWNLOAD;
    view.OnCmdMsg(ID_NEW_DOWNLOAD, CN_UPDATE_COMMAND_UI, &item);
    return item.m_nCheck;
}

}  // namespace

// The check is read before, during and after the dialog's life (0, 1, 0), which shows that it
// follows the open dialog and not merely the last command.
TEST_F(NewDownloadLifeTest, FileNewDownloadOpensTheDialogAndItsItemIsCheckedWhileItIsOpen)
{
    CMainView* pView = new CMainView;
    EXPECT_EQ(0, MenuCheck(*pView));
    EXPECT_TRUE(pView->OnCmdMsg(ID_NEW_DOWNLOAD, CN_COMMAND, nullptr));
    HWND hDlg = nullptr;
    // The lambda stores the handle as it tests it, so hDlg is set as soon as the wait succeeds.
    EXPECT_TRUE(PumpUntil([&] { return (hDlg = FindNewDownloadDialog()) != nullptr; }, 10000));
    EXPECT_EQ(1, MenuCheck(*pView));
    EXPECT_EQ("Download", ItemText(hDlg, IDC_NEWDL_DOWNLOAD));
    // The command passes no URL, and SetUp has turned clipboard watching off, so nothing may fill
    // the box.
    EXPECT_EQ("", ItemText(hDlg, IDC_NEWDL_URL));
    CloseDialog();
    EXPECT_EQ(0, MenuCheck(*pView));
    delete pView;
}

// The second open differs from the first in mode, URL and callback, so each argument that got
// through would show up in a check of its own.
TEST_F(NewDownloadLifeTest, ASecondOpenOnlyActivatesTheFirstAndDropsItsArguments)
{
    EXPECT_FALSE(IsNewDownloadDialogOpen());
    EXPECT_FALSE(IsModalUIOpen());
    HWND hFirst = OpenAndWait(FALSE, "http://127.0.0.1/first.zip");
    ASSERT_NE(nullptr, hFirst);
    EXPECT_TRUE(IsNewDownloadDialogOpen());
    EXPECT_TRUE(IsModalUIOpen());   // download prompts wait while it is open
    // Ownerless, with a task-bar button of its own.
    EXPECT_EQ(nullptr, ::GetWindow(hFirst, GW_OWNER));
    EXPECT_TRUE(::GetWindowLongA(hFirst, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_FALSE(::GetWindowLongA(hFirst, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);

    CRecordingCallback callback;
    OpenNewDownloadDialog(TRUE, "http://127.0.0.1/second.zip", &callback);
    Drain();
    // 1 is the recorder's own reference. A dialog that had accepted the callback would hold
    // another, as the schedule test sees with its count of 2.
    EXPECT_EQ(1L, callback.m_nRefs);
    EXPECT_EQ(hFirst, FindNewDownloadDialog());
    EXPECT_EQ(hFirst, ::GetActiveWindow());
    EXPECT_EQ("http://127.0.0.1/first.zip", ItemText(hFirst, IDC_NEWDL_URL));
    // Schedule mode would have changed this button to "Schedule".
    EXPECT_EQ("Download", ItemText(hFirst, IDC_NEWDL_DOWNLOAD));

    // Esc closes it without adding anything; a later open makes a new one.
    ::SendMessageA(hFirst, WM_COMMAND, IDCANCEL, 0);
    PumpUntil([] { return !IsNewDownloadDialogOpen(); }, 5000);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_FALSE(IsModalUIOpen());
    EXPECT_EQ(0, m_downloader->Get()->GetCount());
    // The dropped callback must stay silent when the first dialog closes, too.
    EXPECT_EQ(0, callback.m_nCalls);
    HWND hSecond = OpenAndWait(FALSE, "http://127.0.0.1/third.zip");
    ASSERT_NE(nullptr, hSecond);
    EXPECT_EQ("http://127.0.0.1/third.zip", ItemText(hSecond, IDC_NEWDL_URL));
    SaveShot(hSecond, "new-download");
}

// Walks through both layouts in one dialog, then opens further ones to see which way of closing
// keeps the choice.
TEST_F(NewDownloadLifeTest, TheAdvancedLayoutFollowsTheButtonAndIsStoredByDownload)
{
    HWND hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    // The controls that only the advanced layout shows. The same list is checked hidden first and
    // shown later, so a control added to that part belongs here.
    const int advanced[] = {IDC_NEWDL_PAUSED,   IDC_NEWDL_CATEGORY, IDC_NEWDL_CATEGORIES, IDC_NEWDL_FOLDER,
                            IDC_NEWDL_PRIORITY, IDC_NEWDL_LOGIN,    IDC_NEWDL_USER,       IDC_NEWDL_PASSWORD,
                            IDC_NEWDL_SITES,    IDC_NEWDL_FILENAME, IDC_NEWDL_REFERRER};
    EXPECT_EQ("Advanced >>", ItemText(hDlg, IDC_NEWDL_ADVANCED));
    // The dialog's height follows the layout: the client area ends at the top separator when
    // collapsed and at the bottom separator when expanded.
    EXPECT_EQ(BottomOf(hDlg, IDC_NEWDL_SEPARATOR_TOP), ClientHeight(hDlg));
    for (int id : advanced)
        EXPECT_FALSE(Shown(hDlg, id)) << id;
    EXPECT_TRUE(Shown(hDlg, IDC_NEWDL_URL));

    ClickAdvanced(hDlg);
    EXPECT_EQ("Advanced <<", ItemText(hDlg, IDC_NEWDL_ADVANCED));
    EXPECT_EQ(BottomOf(hDlg, IDC_NEWDL_SEPARATOR_BOTTOM), ClientHeight(hDlg));
    EXPECT_GT(ClientHeight(hDlg), BottomOf(hDlg, IDC_NEWDL_SEPARATOR_TOP));
    for (int id : advanced)
        EXPECT_TRUE(Shown(hDlg, id)) << id;
    // The eleven priorities, Normal chosen.
    std::vector<std::string> priorities = ComboEntries(hDlg, IDC_NEWDL_PRIORITY);
    // An assertion and not an expectation, because the loop below indexes the vector up to 10.
    ASSERT_EQ(11u, priorities.size());
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(static_cast<const char*>(FormatPriority(i)), priorities[i]);
    // Index 5 is the middle of 0 to 10.
    EXPECT_EQ(5, Selected(hDlg, IDC_NEWDL_PRIORITY));
    PasteUrl(hDlg, "http://127.0.0.1/advanced.zip");
    SaveShot(hDlg, "new-download-advanced");

    // Closing does not store the layout; Download does, and the next dialog opens with it.
    CloseDialog();
    // The dialog was expanded when it was cancelled, so a stored TRUE here would mean that Cancel
    // saves the layout.
    EXPECT_FALSE(GetNewDownloadAdv());
    hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    ClickAdvanced(hDlg);
    PasteUrl(hDlg, HttpUrl("files/advanced.bin").c_str());
    // An empty message means that the dialog accepted the input and closed.
    EXPECT_EQ("", DownloadAndReadMessage(hDlg));
    EXPECT_TRUE(GetNewDownloadAdv());
    hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ("Advanced <<", ItemText(hDlg, IDC_NEWDL_ADVANCED));
    EXPECT_TRUE(Shown(hDlg, IDC_NEWDL_FOLDER));
    // Collapsing must also work in a dialog that started expanded from the stored choice.
    ClickAdvanced(hDlg);
    EXPECT_EQ("Advanced >>", ItemText(hDlg, IDC_NEWDL_ADVANCED));
    EXPECT_FALSE(Shown(hDlg, IDC_NEWDL_FOLDER));
}

// Follows the callback's reference count through the dialog's life: 1 before, 2 while it is open,
// 1 after, both for Schedule and for Cancel.
TEST_F(NewDownloadLifeTest, ScheduleModeAddsAScheduledDownloadAndHandsItToTheCaller)
{
    // Stored before the open so that the dialog starts expanded; the Paused box can then be hidden
    // only because of schedule mode.
    SetNewDownloadAdv(TRUE);
    CRecordingCallback callback;
    const std::string url = HttpUrl("files/scheduled.bin");
    HWND hDlg = OpenAndWait(TRUE, url.c_str(), &callback);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ(2L, callback.m_nRefs);
    EXPECT_EQ("Schedule", ItemText(hDlg, IDC_NEWDL_DOWNLOAD));
    EXPECT_TRUE(Shown(hDlg, IDC_NEWDL_FOLDER));
    EXPECT_FALSE(Shown(hDlg, IDC_NEWDL_PAUSED));   // never in schedule mode, not even advanced
    // Collapses and expands again, because laying out the advanced part anew could bring the
    // Paused box back.
    ClickAdvanced(hDlg);
    ClickAdvanced(hDlg);
    EXPECT_FALSE(Shown(hDlg, IDC_NEWDL_PAUSED));
    SaveShot(hDlg, "new-download-schedule");

    EXPECT_EQ("", DownloadAndReadMessage(hDlg));
    EXPECT_FALSE(IsNewDownloadDialogOpen());
    EXPECT_EQ(1, callback.m_nCalls);
    ASSERT_EQ(1u, callback.m_items.size());
    EXPECT_EQ(1L, callback.m_nRefs) << "released by the dialog";
    // Borrowed from the recorder, which holds the reference and releases it in its destructor, so
    // there is no Release here.
    IDownloadItem* item = callback.m_items[0];
    CDownloadParams params;
    item->CopyParams(params);
    EXPECT_EQ(StartScheduled, params.m_iStartMode);
    EXPECT_EQ(url, static_cast<const char*>(params.m_csOriginalURL));
    EXPECT_EQ(1, m_downloader->Get()->GetCount());
    EXPECT_FALSE(item->IsActive());

    // Cancel in schedule mode: no call, nothing added.
    CRecordingCallback other;
    hDlg = OpenAndWait(TRUE, HttpUrl("files/other.bin").c_str(), &other);
    ASSERT_NE(nullptr, hDlg);
    CloseDialog();
    EXPECT_EQ(0, other.m_nCalls);
    EXPECT_EQ(1L, other.m_nRefs);
    // Still the one download scheduled above.
    EXPECT_EQ(1, m_downloader->Get()->GetCount());
}

// Each source is tried with the others absent or with a different address, so the text in the box
// tells which one was used.
TEST_F(NewDownloadLifeTest, TheFirstUrlComesFromTheCallerTheRegistryOrTheClipboard)
{
    // A given URL that is not http or ftp is dropped.
    HWND hDlg = OpenAndWait(FALSE, "file:///c:/x.zip");
    ASSERT_NE(nullptr, hDlg);
    // With no registry value and no clipboard watching, a refused URL leaves nothing to fall back
    // on.
    EXPECT_EQ("", ItemText(hDlg, IDC_NEWDL_URL));
    CloseDialog();

    // The registry value, when there is no given URL.
    CRegistryKey root;
    ASSERT_TRUE(m_root.OpenKey(root));
    ASSERT_TRUE(root.WriteString("DefNewDownload", "ftp://127.0.0.1/pub/default.iso"));
    hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ("ftp://127.0.0.1/pub/default.iso", ItemText(hDlg, IDC_NEWDL_URL));
    CloseDialog();
    // The registry value is still set here, so this open shows that the caller's URL wins over it.
    hDlg = OpenAndWait(FALSE, "http://127.0.0.1/given.zip");
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ("http://127.0.0.1/given.zip", ItemText(hDlg, IDC_NEWDL_URL));
    CloseDialog();
    // Removed so that the opens below can't take their URL from it.
    root.DeleteValue("DefNewDownload");

    // The clipboard, while the integration settings watch it: an address is taken, other text is not.
    CRegistryKey integration;
    ASSERT_TRUE(m_root.OpenKey(integration, "Integration"));
    integration.WriteDWord("bMonitorClipboard", 1);
    ASSERT_TRUE(SetClipboardText("http://127.0.0.1/clip.zip"));
    hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ("http://127.0.0.1/clip.zip", ItemText(hDlg, IDC_NEWDL_URL));
    CloseDialog();
    ASSERT_TRUE(SetClipboardText("just some words"));
    hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ("", ItemText(hDlg, IDC_NEWDL_URL));
    CloseDialog();
    integration.WriteDWord("bMonitorClipboard", 0);
    // A valid address this time, so only the setting can keep it out of the box.
    ASSERT_TRUE(SetClipboardText("http://127.0.0.1/ignored.zip"));
    hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ("", ItemText(hDlg, IDC_NEWDL_URL));
    // The clipboard outlives the test, so the address is not left on it.
    SetClipboardText("");
}

// Every field is given a value other than its default, and the download starts paused, so its
// parameters can be compared before any transfer.
TEST_F(NewDownloadLifeTest, DownloadAddsTheDownloadAsTypedAndTheFileArrives)
{
    // Gives the recent list one entry, which must appear in the drop-down and later stay ahead of
    // the new URL.
    AddDownloadURL("http://127.0.0.1/older.zip");
    WritePatternFile(HttpRootPath("typed.bin"), 200000);
    const std::string target = Folder("target");
    const std::string url = HttpUrl("typed.bin");
    HWND hDlg = OpenAndWait(FALSE, nullptr);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ((std::vector<std::string>{"http://127.0.0.1/older.zip"}), ComboEntries(hDlg, IDC_NEWDL_URL));
    ClickAdvanced(hDlg);
    PasteUrl(hDlg, url);
    SetItemText(hDlg, IDC_NEWDL_FOLDER, target.c_str());
    // A name with both a space and an escape: decoding or encoding it anywhere on the way would
    // change it.
    SetItemText(hDlg, IDC_NEWDL_FILENAME, "renamed %20.bin");
    // 8 is neither the preselected 5 nor an end of the range.
    ChooseEntry(hDlg, IDC_NEWDL_PRIORITY, 8);
    SetItemText(hDlg, IDC_NEWDL_REFERRER, "http://127.0.0.1/page.html");
    Click(hDlg, IDC_NEWDL_PAUSED);
    Drain();
    EXPECT_EQ("", DownloadAndReadMessage(hDlg));
    EXPECT_FALSE(IsNewDownloadDialogOpen());

    ASSERT_EQ(1, m_downloader->Get()->GetCount());
    IDownloadItem* item = nullptr;
    // The reference obtained here is kept across the whole transfer and given back by the Release
    // below.
    ASSERT_TRUE(m_downloader->Get()->GetAt(0, &item) && item);
    CDownloadParams params;
    item->CopyParams(params);
    EXPECT_EQ(StartPaused, params.m_iStartMode);
    EXPECT_TRUE(item->IsPaused());
    EXPECT_EQ(url, static_cast<const char*>(params.m_csOriginalURL));
    EXPECT_STREQ("renamed %20.bin", params.m_csFileName);   // taken as typed
    EXPECT_EQ(8, params.m_iPriority);
    EXPECT_EQ(ClientUser, params.m_iClientID);
    EXPECT_STREQ("http://127.0.0.1/page.html", params.m_csPrevServer);
    EXPECT_FALSE(params.m_login.IsUsed());
    CStringArray recent;
    GetDownloadURLs(recent);
    // The older address is at index 0 and the one just downloaded is appended at index 1.
    ASSERT_EQ(2, recent.GetSize());
    EXPECT_EQ(url, static_cast<const char*>(recent[1]));

    item->Resume();
    m_downloader->Get()->Schedule();
    // The transfer needs this thread's messages pumped. If it does not finish within 30 seconds,
    // the status is printed in hexadecimal.
    EXPECT_TRUE(PumpUntil([&] { return item->IsFinished() != FALSE; }, 30000)) << std::hex << item->GetStatus();
    EXPECT_TRUE(IsPatternFile(target + "\\renamed %20.bin", 200000));
    item->Release();

    // The same URL again is refused by the duplicate check.
    hDlg = OpenAndWait(FALSE, url.c_str());
    ASSERT_NE(nullptr, hDlg);
    EXPECT_EQ("This URL is already in the download list.", DownloadAndReadMessage(hDlg));
    // A refusal leaves the dialog open for correction; TearDown closes it.
    EXPECT_TRUE(::IsWindow(hDlg));
}
