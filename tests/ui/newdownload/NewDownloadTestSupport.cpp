/*
 * Drives the dialog from the test's own thread by sending or posting messages to its controls,
 * then pumping the queue until the effect can be seen. A test opens the dialog, passes the
 * returned handle to the helpers that fill in and read its controls, and ends with Download or
 * Cancel. The fixture surrounds this with fresh settings and a downloader, and closes any dialog
 * left over before that downloader stops.
 */
#include "NewDownloadTestSupport.h"

#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/SiteLogin.h"
#include "resources/resource.h"
#include "ui/ModalUI.h"
#include "ui/NewDownloadDlg.h"
#include "ui/ProgramProcess.h"

namespace newdl_test {

// Gives back the references taken in OnDownloadCreated, so the recorded items stay valid as long
// as the recorder lives.
CRecordingCallback::~CRecordingCallback()
{
    for (IDownloadItem* item : m_items)
        item->Release();
}

HRESULT STDMETHODCALLTYPE CRecordingCallback::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_INewDownloadCallback)) {
        *ppv = static_cast<INewDownloadCallback*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

// Null items are counted but not stored, so m_nCalls can be larger than the number of items.
void CRecordingCallback::OnDownloadCreated(IDownloadItem* item)
{
    ++m_nCalls;
    if (item) {
        item->AddRef();
        m_items.push_back(item);
    }
}

namespace {

BOOL CALLBACK FindCaption(HWND hWnd, LPARAM lParam)
{
    if (Caption(hWnd) == kCaption) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Looks only at top-level windows of the calling thread, so it must run on the thread that opened
// the dialog.
HWND FindNewDownloadDialog()
{
    HWND found = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindCaption, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND OpenAndWait(BOOL bSchedule, const char* url, INewDownloadCallback* callback)
{
    OpenNewDownloadDialog(bSchedule, url, callback);
    HWND hDlg = nullptr;
    // The window exists before its first parse is done; a filled folder field is the sign that the
    // controls can be read.
    PumpUntil([&] {
        hDlg = FindNewDownloadDialog();
        return hDlg && !ItemText(hDlg, IDC_NEWDL_FOLDER).empty();
    });
    return hDlg;
}

void Drain()
{
    // Twice: what the first round posts (the dialog's parse after a change) is handled in the second.
    for (int round = 0; round < 2; ++round) {
        MSG msg;
        // PeekMessage returns at once on an empty queue, where GetMessage would block the test.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

HWND UrlEdit(HWND hDlg) { return ::GetWindow(::GetDlgItem(hDlg, IDC_NEWDL_URL), GW_CHILD); }

void TypeUrl(HWND hDlg, const std::string& text)
{
    HWND hEdit = UrlEdit(hDlg);
    // The cast keeps bytes above 0x7F from being sign-extended: 0xE9 stays 0xE9 and does not
    // become 0xFFFFFFE9.
    for (char c : text) {
        ::PostMessageA(hEdit, WM_CHAR, static_cast<unsigned char>(c), 1);
        Drain();
    }
}

void PasteUrl(HWND hDlg, const std::string& text)
{
    // Selecting from 0 to -1 covers the whole text, so the replacement leaves nothing of the old
    // URL.
    HWND hEdit = UrlEdit(hDlg);
    ::SendMessageA(hEdit, EM_SETSEL, 0, -1);
    ::SendMessageA(hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    Drain();
}

// CB_SETCURSEL alone does not notify the parent, so the dialog would miss the choice without the
// two notifications sent here.
void ChooseEntry(HWND hDlg, int id, int index)
{
    HWND hCombo = ::GetDlgItem(hDlg, id);
    ::SendMessageA(hCombo, CB_SETCURSEL, index, 0);
    // What the combo box tells its parent when the user picks an entry of its list.
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), reinterpret_cast<LPARAM>(hCombo));
    Drain();
}

// CB_ERR (-1) when nothing is selected.
int Selected(HWND hDlg, int id) { return static_cast<int>(::SendDlgItemMessageA(hDlg, id, CB_GETCURSEL, 0, 0)); }

std::vector<std::string> ComboEntries(HWND hDlg, int id)
{
    std::vector<std::string> entries;
    int n = static_cast<int>(::SendDlgItemMessageA(hDlg, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[1024] = {};
        ::SendDlgItemMessageA(hDlg, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

bool Checked(HWND hDlg, int id) { return ::IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }
// IsWindowVisible also looks at the parents, so this is false for every control while the dialog
// itself is hidden.
bool Shown(HWND hDlg, int id) { return ::IsWindowVisible(::GetDlgItem(hDlg, id)) != FALSE; }
bool Enabled(HWND hDlg, int id) { return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE; }

// A message box runs a loop of its own inside the click, so the answer has to come from the
// handler given to RunAnswered.
std::string DownloadAndReadMessage(HWND hDlg)
{
    std::string message;
    bool answered = false;
    RunAnswered([&] {
        // The flag picks what to wait for: after a message, the dialog being enabled again, since
        // a modal box disables its owner; without one, its window being gone.
        Click(hDlg, IDC_NEWDL_DOWNLOAD);
        // Done once the message is answered, or once the dialog closed without one.
        PumpUntil([&] { return answered ? ::IsWindowEnabled(hDlg) != FALSE : !::IsWindow(hDlg); }, 30000);
    }, {[&](HWND top) {
        // The dialog itself is not the message; returning false leaves it unanswered.
        if (!top || top == hDlg)
            return false;
        // Read before OK is posted, because the box and its text go away with the answer. 0xFFFF
        // is the ID of a message box's text control.
        message = ItemText(top, 0xFFFF);
        ::PostMessageA(top, WM_COMMAND, IDOK, 0);
        answered = true;
        return true;
    }}, 30000);
    return message;
}

// With no dialog open the wait ends at once, so TearDown can call this after any test.
void CloseDialog()
{
    HWND hDlg = FindNewDownloadDialog();
    if (hDlg)
        Click(hDlg, IDC_NEWDL_CANCEL);
    PumpUntil([] { return !IsNewDownloadDialogOpen(); }, 10000);
}

void NewDownloadTest::SetUp()
{
    ResetSettings();
    RemoveAllSites();
    RemoveAllCategories();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_scratch = ScratchFolder(info->name());
    m_defaultFolder = Folder("default");
    SetDefDownloadFolder(m_defaultFolder.c_str());
    SetModeRecord(TrafficFast, 3, 5, 0x7FFFFFFF);
    SetTrafficMode(TrafficFast);
    CRegistryKey key;
    // Otherwise whatever the machine's clipboard holds could fill the URL box.
    if (m_root.OpenKey(key, "Integration"))
        key.WriteDWord("bMonitorClipboard", 0);
    // Created last, once the settings and folders it may use are in place.
    m_downloader.reset(new CTestDownloader(m_scratch + "list.twl"));
}

void NewDownloadTest::TearDown()
{
    // Comes first, so that no dialog is left using the downloader when it is stopped and
    // destroyed.
    CloseDialog();
    EXPECT_FALSE(IsNewDownloadDialogOpen());
    EXPECT_FALSE(IsModalUIOpen());
    m_downloader->Stop();
    m_downloader.reset();
    RemoveAllSites();
    RemoveAllCategories();
    ResetSettings();
}

std::string NewDownloadTest::Folder(const char* name)
{
    // The name is appended directly, so m_scratch has to end with a backslash.
    std::string path = m_scratch + name;
    ::CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

}  // namespace newdl_test
