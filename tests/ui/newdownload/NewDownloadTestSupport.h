// Support for the New Download dialog tests: a settings root and a real downloader of the test's own, the
// dialog found and driven as a user drives it, and a caller's callback that records what it is given.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "DownloaderTestSupport.h"
#include "PromptTestSupport.h"
#include "core/registry/TestRegistryRoot.h"
#include "ui/INewDownloadCallback.h"

namespace newdl_test {

using namespace prompt_test;

const char kCaption[] = "New Download";

// A caller of the dialog that wants the new download: counts its references and keeps what it is given.
class CRecordingCallback : public INewDownloadCallback
{
public:
    ~CRecordingCallback();
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefs; }
    void OnDownloadCreated(IDownloadItem* item) override;

    LONG m_nRefs = 1;
    int m_nCalls = 0;
    std::vector<IDownloadItem*> m_items;   // held
};

// The open dialog of this thread (visible or not), or null.
HWND FindNewDownloadDialog();
// Opens the dialog and waits until its first parse has filled the folder; the dialog, or null.
HWND OpenAndWait(BOOL bSchedule, const char* url, INewDownloadCallback* callback = nullptr);
// Dispatches what is queued for this thread, as an idle message loop would.
void Drain();
// The combo box's edit.
HWND UrlEdit(HWND hDlg);
// Types the text into the URL box one character at a time at the caret, letting the dialog see each one.
void TypeUrl(HWND hDlg, const std::string& text);
// Replaces the URL box's text at once (as a paste does) and lets the dialog see the change.
void PasteUrl(HWND hDlg, const std::string& text);
// Chooses entry i of a combo box as a user's click in its list does.
void ChooseEntry(HWND hDlg, int id, int index);
int Selected(HWND hDlg, int id);
std::vector<std::string> ComboEntries(HWND hDlg, int id);
bool Checked(HWND hDlg, int id);
bool Shown(HWND hDlg, int id);
bool Enabled(HWND hDlg, int id);
// Clicks Download (or Schedule) and answers the message the dialog shows with OK. The message text, empty
// when none came; the dialog then is closed or still open.
std::string DownloadAndReadMessage(HWND hDlg);
// Closes the dialog with Cancel when it is still open, and waits until it is gone.
void CloseDialog();

// The test's registry root (the settings store reset, the clipboard not watched), a default download folder
// and a downloader with a list file of its own.
class NewDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A folder under the test's scratch folder (created), without a trailing backslash.
    std::string Folder(const char* name);

    CTestRegistryRoot m_root;
    std::string m_scratch;
    std::string m_defaultFolder;
    std::unique_ptr<CTestDownloader> m_downloader;
};

}  // namespace newdl_test
