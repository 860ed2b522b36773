// The FTP operation dialogs opened under Wine and answered as a user would, on nodes whose operations the
// test scripts (the engine's statuses: 1 running, 2 done, 4 cancelled, others failed) and on local nodes,
// which start nothing. A recording window stands in for the browser window.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ftpbrowser/FTPCreateFolderDlg.h"
#include "ftpbrowser/FTPDeleteDlg.h"
#include "ftpbrowser/FTPPropertiesDlg.h"
#include "ftpbrowser/FTPRenameDlg.h"
#include "ftpbrowser/FTPUploadDlg.h"
#include "core/FormatUtils.h"
#include "ftpbrowser/LocalFolderNode.h"
#include "resources/resource.h"
#include "ui/AnsweredDialogs.h"

using namespace tw_test;

namespace {

// What a scripted node was asked to do, and the status its last operation reports.
struct CScript
{
    // 0 until an operation is asked for; Start sets 1, and a test step later writes the final
    // status.
    std::atomic<int> status{0};
    int percent = 0;
    std::vector<std::string> calls;
};

// The operations shared by files and folders, written once over either interface. Nothing is
// really done: a request is noted as text in script.calls and stays running until the test changes
// script.status, so the test decides when and how each operation ends.
template <class TFace>
class CFakeNodeBase : public TFace
{
public:
    CFakeNodeBase(const char* url, const char* name) : m_url(url), m_name(name) {}
    virtual ~CFakeNodeBase() {}
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // Taken into a local because m_refs no longer exists after delete this.
        ULONG left = --m_refs;
        if (!left)
            delete this;
        return left;
    }
    void STDMETHODCALLTYPE SetURL(const char* url) override { m_url = url; }
    CString STDMETHODCALLTYPE GetURL() override { return m_url.c_str(); }
    CString STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    BOOL STDMETHODCALLTYPE Allows(int) override { return TRUE; }
    void STDMETHODCALLTYPE Delete() override { Start("delete"); }
    void STDMETHODCALLTYPE Rename(const char* name) override { Start(std::string("rename ") + name); }
    // Either pointer may be null when the caller wants only the status.
    int STDMETHODCALLTYPE GetStatus(CString* result, int* percent) override
    {
        if (result)
            *result = m_result.c_str();
        if (percent)
            *percent = script.percent;
        return script.status;
    }
    // Recorded without going through Start, so the status does not turn to running.
    void STDMETHODCALLTYPE StopListing() override { script.calls.push_back("stop"); }
    void STDMETHODCALLTYPE CreateFolder(const char* name) override { Start(std::string("mkdir ") + name); }
    void STDMETHODCALLTYPE Cancel() override {}

    CScript script;
    std::string m_result;

protected:
    // Sets the status back to 1 on each request, so a node used several times, like the upload
    // folder, does not report the previous result for the new operation.
    void Start(const std::string& call)
    {
        script.calls.push_back(call);
        script.status = 1;
    }
    // The first reference belongs to the test that created the node, which gives it up with
    // Release at its end.
    ULONG m_refs = 1;
    std::string m_url, m_name;
};

class CFakeFile : public CFakeNodeBase<IBrowserFile>
{
public:
    // The temporary URL string lives until the base constructor has copied it into m_url.
    CFakeFile(const char* name, ULONGLONG size) : CFakeNodeBase((std::string("ftp://h/") + name).c_str(), name), m_size(size) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IBrowserNode || riid == IID_IBrowserFile) {
            *ppv = static_cast<IBrowserFile*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONGLONG STDMETHODCALLTYPE GetSize() override { return m_size; }
    time_t STDMETHODCALLTYPE GetDate() override { return 1700000000; }
    BOOL STDMETHODCALLTYPE GetParentFolder(IBrowserFolder** pp) override
    {
        *pp = nullptr;
        return FALSE;
    }
    HICON STDMETHODCALLTYPE GetIcon() override { return nullptr; }

private:
    ULONGLONG m_size;
};

class CFakeFolder : public CFakeNodeBase<IBrowserFolder>
{
public:
    explicit CFakeFolder(const char* url) : CFakeNodeBase(url, "folder") {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IBrowserNode || riid == IID_IBrowserFolder) {
            *ppv = static_cast<IBrowserFolder*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    void STDMETHODCALLTYPE SetTreeItem(HTREEITEM) override {}
    BOOL STDMETHODCALLTYPE MayHaveSubfolders() override { return TRUE; }
    void STDMETHODCALLTYPE ListSubfolders() override {}
    void STDMETHODCALLTYPE ShowFiles() override {}
    void STDMETHODCALLTYPE StopSubfolders() override {}
    void STDMETHODCALLTYPE StopFiles() override {}
    void STDMETHODCALLTYPE Upload(const char* path) override { Start(std::string("upload ") + path); }
    void STDMETHODCALLTYPE Forget() override {}
    BOOL STDMETHODCALLTYPE GetParent(IBrowserFolder** pp) override
    {
        *pp = nullptr;
        return FALSE;
    }
    int STDMETHODCALLTYPE GetState() override { return FolderListed; }
    CString STDMETHODCALLTYPE GetUser() override { return CString(); }
    CString STDMETHODCALLTYPE GetPassword() override { return CString(); }
};

// Stands in for the browser window: records the refreshes and folder selections the dialogs post.
class CBrowserRecorder : public CWnd
{
public:
    // Creates a real window, without showing it, because the dialogs post their messages to a
    // window handle. The counters move only when messages are pumped, which is why the tests pump
    // before reading them.
    CBrowserRecorder()
    {
        RECT rc = {0, 0, 10, 10};
        CreateEx(0, RegisterWndClass(0), "browser", WS_POPUP, rc, static_cast<CWnd*>(nullptr), 0);
    }
    ~CBrowserRecorder() override { DestroyWindow(); }
    int refreshes = 0;
    int selections = 0;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && LOWORD(wParam) == ID_FTPB_REFRESH)
            ++refreshes;
        if (message == 0x80E2)
            ++selections;
        // Counted messages are still passed on, so the window otherwise behaves as a plain CWnd.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A step that acts once on the dialog with the caption.
UserStep On(const char* caption, std::function<bool(HWND)> act)
{
    // Copied into the step, which may run after the caller's pointer has gone.
    std::string text = caption;
    return [text, act](HWND) {
        // False means not yet: the dialog isn't there or act is still waiting for something. Such
        // a step is tried again, so act may be called many times and must not repeat its side
        // effects while it returns false.
        HWND hDlg = FindDialog(text.c_str());
        return hDlg && act(hDlg);
    };
}

TEST(FtpDeleteDialog, WalksTheRowsOneByOne)
{
    struct Case
    {
        std::vector<bool> ticked;
        std::vector<int> outcome;   // status each ticked node ends with
        std::vector<std::string> texts;
        int refreshes;
    } cases[] = {
        {{true, false, true, true}, {2, 0, 4, 3}, {"OK", "Skipped", "", "Failed"}, 1},
        // Nothing deleted: the browser is not refreshed.
        {{false, true}, {0, 5}, {"Skipped", "Failed"}, 0},
    };
    for (const Case& c : cases) {
        CBrowserRecorder browser;
        std::vector<CFakeFile*> files;
        CArray<IBrowserNode*> nodes;
        // The same nodes go into two lists: nodes is what the dialog works on, files lets the test
        // reach their scripts.
        for (size_t i = 0; i < c.ticked.size(); ++i) {
            files.push_back(new CFakeFile(("file" + std::to_string(i) + ".txt").c_str(), 100));
            nodes.Add(files.back());
        }
        CFTPDeleteDlg dlg(nodes, &browser);
        size_t answered = 0;
        int left = RunAnswered([&] { dlg.DoModal(); }, {
            ShotStep("Delete Files", "ftp-delete-rows"),
            On("Delete Files", [&](HWND hDlg) {
                for (size_t i = 0; i < c.ticked.size(); ++i)
                    dlg.SetRowChecked(static_cast<int>(i), c.ticked[i]);
                Click(hDlg, IDOK);
                return true;
            }),
            // Each node asked to delete itself ends as scripted, one after the other.
            On("Delete Files", [&](HWND) {
                // Rows left unticked are never asked, so they are stepped over. In the first case
                // the step answers file 0, skips 1, answers 2 and then 3, and ends when answered
                // reaches 4.
                while (answered < files.size() && !c.ticked[answered])
                    ++answered;
                if (answered == files.size())
                    return true;
                // Status 1 shows that the dialog has called Delete on this node; setting the
                // outcome any earlier would be overwritten by Start.
                if (files[answered]->script.status != 1)
                    return false;
                files[answered]->script.status = c.outcome[answered];
                ++answered;
                // Still false after an answer, so the step comes back for the next ticked row.
                return false;
            }),
            On("Delete Files", [&](HWND hDlg) { return ItemText(hDlg, IDOK) == "Close"; }),
            ShotStep("Delete Files", "ftp-delete-walked"),
            On("Delete Files", [&](HWND hDlg) {
                Click(hDlg, IDOK);
                return true;
            }),
        });
        // No step may be left over; a remaining one means the dialog never reached the state that
        // step waited for.
        EXPECT_EQ(0, left);
        for (size_t i = 0; i < c.ticked.size(); ++i) {
            EXPECT_EQ(c.texts[i], std::string(dlg.GetRowStatus(static_cast<int>(i)))) << i;
            // A ticked node must be asked exactly once and a skipped one not at all.
            EXPECT_EQ(c.ticked[i] ? 1u : 0u, files[i]->script.calls.size()) << i;
        }
        // The condition never holds, so this pumps for the whole time. Stopping at the first
        // refresh would miss a second one, and the case expecting none has nothing to wait for.
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(c.refreshes, browser.refreshes);
        // Released only now, because the scripts checked above live inside the nodes.
        for (CFakeFile* f : files)
            f->Release();
    }
}

TEST(FtpUploadDialog, ListsEachPathOnceAndUploadsThemInTurn)
{
    CBrowserRecorder browser;
    CFakeFolder* folder = new CFakeFolder("ftp://h/pub");
    CFTPUploadDlg dlg(folder, &browser);
    int left = RunAnswered([&] { dlg.DoModal(); }, {
        On("Upload", [&](HWND hDlg) {
            // With no rows yet there is nothing to upload, so the button has to be off.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
            EXPECT_TRUE(dlg.AddPath("C:\\data\\a.txt"));
            // The same path in other letter case counts as a duplicate and adds no row, which
            // leaves three rows after the four calls.
            EXPECT_FALSE(dlg.AddPath("c:\\DATA\\A.TXT"));
            EXPECT_TRUE(dlg.AddPath("C:\\data\\b.txt"));
            EXPECT_TRUE(dlg.AddPath("C:\\data\\c.txt"));
            EXPECT_EQ(3, dlg.GetRowCount());
            // Row 1 is b.txt; once it is removed, a.txt and c.txt move together as rows 0 and 1.
            dlg.SelectRow(1, true);
            Click(hDlg, 1009);
            return true;
        }),
        On("Upload", [&](HWND hDlg) {
            if (dlg.GetRowCount() != 2)
                return false;
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
            Click(hDlg, IDOK);
            return true;
        }),
        // The first upload reports its progress, then ends; the second fails.
        On("Upload", [&](HWND) {
            // One call with status 1 means the first upload has started and is waiting for its
            // result.
            if (folder->script.calls.size() != 1 || folder->script.status != 1)
                return false;
            folder->script.percent = 40;
            return true;
        }),
        On("Upload", [&](HWND) { return dlg.GetRowStatus(0) == "Uploaded 40%"; }),
        ShotStep("Upload", "ftp-upload-progress"),
        On("Upload", [&](HWND) {
            folder->script.status = 2;
            return true;
        }),
        On("Upload", [&](HWND) {
            // Both uploads go through the same folder and share its script, so the call count is
            // what tells the second from the first. Start has set the status back to 1, and 3 now
            // makes this one fail.
            if (folder->script.calls.size() != 2 || folder->script.status != 1)
                return false;
            folder->script.status = 3;
            return true;
        }),
        On("Upload", [&](HWND hDlg) { return ItemText(hDlg, IDOK) == "Close"; }),
        On("Upload", [&](HWND hDlg) {
            Click(hDlg, IDOK);
            return true;
        }),
    });
    EXPECT_EQ(0, left);
    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ(2u, folder->script.calls.size());
    EXPECT_EQ("upload C:\\data\\a.txt", folder->script.calls[0]);
    // The removed b.txt must not show up here: the second upload is c.txt.
    EXPECT_EQ("upload C:\\data\\c.txt", folder->script.calls[1]);
    EXPECT_EQ("OK", std::string(dlg.GetRowStatus(0)));
    EXPECT_EQ("Failed", std::string(dlg.GetRowStatus(1)));
    // The refresh arrives as a posted message, so it has to be pumped for; the wait ends as soon
    // as it is counted.
    PumpUntil([&] { return browser.refreshes == 1; }, 5000);
    EXPECT_EQ(1, browser.refreshes);
    folder->Release();
}

TEST(FtpUploadDialog, RemovingEveryRowDisablesUploadAndLocalFoldersFailEveryFile)
{
    CBrowserRecorder browser;
    CLocalFolderNode* local = new CLocalFolderNode(browser.m_hWnd);
    local->SetURL("C:\\");
    CFTPUploadDlg dlg(local, &browser);
    // No step plays the node's part here, unlike in the tests with fake nodes: the local folder
    // has to fail each file by itself, and the dialog must still get to its "Close" state.
    int left = RunAnswered([&] { dlg.DoModal(); }, {
        On("Upload", [&](HWND hDlg) {
            dlg.AddPath("C:\\one.txt");
            dlg.SelectRow(0, true);
            Click(hDlg, 1009);
            return true;
        }),
        On("Upload", [&](HWND hDlg) {
            // Waits for the removal to take effect before checking that the button is off again.
            if (dlg.GetRowCount() != 0)
                return false;
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, IDOK)));
            // A path that was removed can be added again; only paths still listed count as
            // duplicates.
            dlg.AddPath("C:\\one.txt");
            dlg.AddPath("C:\\two.txt");
            Click(hDlg, IDOK);
            return true;
        }),
        On("Upload", [&](HWND hDlg) { return ItemText(hDlg, IDOK) == "Close"; }),
        On("Upload", [&](HWND hDlg) {
            Click(hDlg, IDOK);
            return true;
        }),
    });
    EXPECT_EQ(0, left);
    EXPECT_EQ("Failed", std::string(dlg.GetRowStatus(0)));
    EXPECT_EQ("Failed", std::string(dlg.GetRowStatus(1)));
    // Refreshed whatever the results.
    PumpUntil([&] { return browser.refreshes == 1; }, 5000);
    EXPECT_EQ(1, browser.refreshes);
    local->Release();
}

TEST(FtpRenameDialog, RefusesBadNamesAndReportsTheRename)
{
    CBrowserRecorder browser;
    // The node's name is URL-encoded, while both fields of the dialog must show it decoded, with a
    // space in place of %20.
    CFakeFile* file = new CFakeFile("old%20name.txt", 10);
    CFTPRenameDlg dlg(file, &browser);
    bool refused = false;
    int left = RunAnswered([&] { dlg.DoModal(); }, {
        On("Rename File", [&](HWND hDlg) {
            EXPECT_EQ("old name.txt", ItemText(hDlg, 1127));
            EXPECT_EQ("old name.txt", ItemText(hDlg, 1128));
            // A slash can't be part of a file name, so this has to be refused before the node is
            // asked for anything.
            SetItemText(hDlg, 1128, "a/b.txt");
            Click(hDlg, IDOK);
            return true;
        }),
        // The refusal is a message box over the dialog.
        [&](HWND hTop) {
            // Written without On because the caption looked for is not the dialog's: the step
            // waits for a top window other than the rename dialog.
            if (!hTop || Caption(hTop) == "Rename File")
                return false;
            // A message box gives its text control the id 0xFFFF. Only the beginning of the text
            // is compared, so the list of characters after it may vary.
            HWND hText = ::GetDlgItem(hTop, 0xFFFF);
            refused = hText && ItemText(hTop, 0xFFFF).find("A filename cannot contain any of the following "
                                                           "characters:") == 0;
            ::PostMessageA(hTop, WM_COMMAND, IDOK, 0);
            return true;
        },
        On("Rename File", [&](HWND hDlg) {
            // The refused name never reached the node, and the dialog is still open for a second
            // try.
            EXPECT_TRUE(file->script.calls.empty());
            SetItemText(hDlg, 1128, "new name.txt");
            Click(hDlg, IDOK);
            return true;
        }),
        On("Rename File", [&](HWND hDlg) { return ItemText(hDlg, 1129) == "Renaming..."; }),
        On("Rename File", [&](HWND) {
            file->script.status = 2;
            return true;
        }),
        On("Rename File", [&](HWND hDlg) {
            return ItemText(hDlg, 1129) == "Rename succeeded" && ItemText(hDlg, IDCANCEL) == "Close";
        }),
        On("Rename File", [&](HWND hDlg) {
            Click(hDlg, IDCANCEL);
            return true;
        }),
    });
    EXPECT_EQ(0, left);
    EXPECT_TRUE(refused);
    ASSERT_EQ(1u, file->script.calls.size());
    // The new name is passed on as typed, with its space not encoded.
    EXPECT_EQ("rename new name.txt", file->script.calls[0]);
    PumpUntil([&] { return browser.refreshes == 1; }, 5000);
    EXPECT_EQ(1, browser.refreshes);
    // A file's rename selects no folder.
    EXPECT_EQ(0, browser.selections);
    file->Release();
}

TEST(FtpCreateFolderDialog, ALocalFolderCannotCreateAndAFailureShowsItsText)
{
    // A local case has no scripted operation, so its status 0 only feeds the refresh check at the
    // end. For the others, result is the text the node reports along with the status.
    struct Case
    {
        bool local;
        int status;
        std::string result;
        std::string text;
    } cases[] = {
        {true, 0, "", "Can't create folder"},
        {false, 3, "550 Permission denied", "Failed (550 Permission denied)"},
        {false, 2, "", "Folder is created"},
    };
    for (const Case& c : cases) {
        CBrowserRecorder browser;
        IBrowserFolder* folder = nullptr;
        // Stays null for a local folder, which tells the steps below that there is no script to
        // answer.
        CFakeFolder* fake = nullptr;
        if (c.local) {
            CLocalFolderNode* node = new CLocalFolderNode(browser.m_hWnd);
            node->SetURL("C:\\");
            folder = node;
        } else {
            fake = new CFakeFolder("ftp://h/pub");
            fake->m_result = c.result;
            folder = fake;
        }
        CFTPCreateFolderDlg dlg(folder, &browser);
        int left = RunAnswered([&] { dlg.DoModal(); }, {
            On("Create Folder", [&](HWND hDlg) {
                SetItemText(hDlg, 1139, "fresh");
                Click(hDlg, IDOK);
                return true;
            }),
            On("Create Folder", [&](HWND) {
                // Ends the operation only if it is running; for the local folder there is nothing
                // to end and the step just passes.
                if (fake && fake->script.status == 1)
                    fake->script.status = c.status;
                return true;
            }),
            On("Create Folder", [&](HWND hDlg) { return ItemText(hDlg, IDCANCEL) == "Close"; }),
            On("Create Folder", [&](HWND hDlg) {
                // A failure puts the node's text in brackets after the word: "550 Permission
                // denied" becomes "Failed (550 Permission denied)".
                EXPECT_EQ(c.text, ItemText(hDlg, 1129));
                EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDlg, 1129)));
                Click(hDlg, IDCANCEL);
                return true;
            }),
        });
        EXPECT_EQ(0, left) << c.text;
        // Pumps for the full time, since two of the three cases must show that no refresh comes.
        PumpUntil([] { return false; }, 100);
        // Only a created folder, status 2, changes what the browser shows; the local case and the
        // failed one expect 0.
        EXPECT_EQ(c.status == 2 ? 1 : 0, browser.refreshes) << c.text;
        // Released through the interface, which serves both kinds of node.
        folder->Release();
    }
}

TEST(FtpPropertiesWindow, ShowsWholeByteCountsAndTotals)
{
    // Larger than 32 bits can hold: cut to 32 bits, 5000000000 would turn into 705032704 and the
    // expected text would not be found.
    CFakeFile* big = new CFakeFile("big.iso", 5000000000ull);
    CFakeFile* small = new CFakeFile("small.txt", 1);
    struct Case
    {
        std::vector<IBrowserFile*> files;
        std::vector<std::string> labels;
        std::string sizeValue;
    } cases[] = {
        {{big}, {"File name:", "", "_URL:", "Size:", "Time:"}, " (5000000000 bytes)"},
        {{big, small}, {"2 files", "Size:"}, ""},
        {{}, {"no items to show"}, ""},
    };
    for (const Case& c : cases) {
        CArray<IBrowserFile*> files;
        for (IBrowserFile* f : c.files)
            files.Add(f);
        CFTPPropertiesDlg* pDlg = CFTPPropertiesDlg::Open(files);
        ASSERT_NE(nullptr, pDlg);
        // The counts must agree before the loop, which indexes both lists by the same i.
        ASSERT_EQ(c.labels.size(), static_cast<size_t>(pDlg->GetLabels().GetSize()));
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(c.labels[i], std::string(pDlg->GetLabels()[static_cast<int>(i)]));
        if (c.files.size() == 1) {
            // Values are matched to labels by index: 3 is "Size:" and 2 is the URL. The size is
            // searched for its byte count only, as other text may stand before it.
            std::string size = pDlg->GetValues()[3].GetString();
            EXPECT_NE(std::string::npos, size.find(c.sizeValue)) << size;
            EXPECT_EQ("ftp://h/big.iso", std::string(pDlg->GetValues()[2]));
            SaveShot(pDlg->m_hWnd, "ftp-properties-big");
        } else if (c.files.size() == 2) {
            // The total of both sizes, 64-bit.
            EXPECT_EQ(std::string(FormatFileSize(5000000001ll, 0)), std::string(pDlg->GetValues()[1]));
        }
        // The window was opened without a modal loop, so the test closes it itself before the next
        // case opens another.
        pDlg->DestroyWindow();
    }
    // The nodes are used by more than one case, so they are released only after the last.
    big->Release();
    small->Release();
}

}  // namespace
