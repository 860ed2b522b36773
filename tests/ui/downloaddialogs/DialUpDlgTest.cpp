// The Dial-Up dialog as the real dial-up engine's login prompt: it opens on the engine's thread when the
// phone book and the settings hold no password, holds download prompts back while open, and the login
// typed into it is what the engine dials with (the Remote Access Service is a stand-in phone book); with
// "Remember this options" it is also kept in the settings, its password never in clear in the registry.
#include <gtest/gtest.h>

#include "DownloadDialogsTestSupport.h"
#include "FakeRasApi.h"
#include "core/IServiceRegistry.h"
#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "engine/DialUpEngine.h"
#include "engine/DialUpLoginPrompt.h"
#include "engine/IDialUpEngine.h"
#include "resources/resource.h"
#include "ui/DialUpDlg.h"
#include "ui/ModalUI.h"
#include "ui/ProgramProcess.h"

using namespace prompt_test;
using namespace dldlg_test;

namespace {

struct FoundDialog
{
    HWND hWnd = nullptr;
    DWORD thread = 0;
};

BOOL CALLBACK FindDialUp(HWND hWnd, LPARAM lParam)
{
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (std::string(cls) == "#32770" && ::IsWindowVisible(hWnd) && Caption(hWnd) == "Dial-Up") {
        reinterpret_cast<FoundDialog*>(lParam)->hWnd = hWnd;
        return FALSE;
    }
    return TRUE;
}

// The Dial-Up dialog of any thread, or null.
HWND FindDialUpDialog()
{
    FoundDialog found;
    ::EnumWindows(&FindDialUp, reinterpret_cast<LPARAM>(&found));
    return found.hWnd;
}

class DialUpDlgTest : public ::testing::Test
{
protected:
    DialUpDlgTest() : m_downloader(ScratchFolder(CurrentTestName().c_str()) + "list.twl", &m_events) {}

    void SetUp() override
    {
        SetRasApi(&m_ras);
        m_ras.AddEntry("Office", "555-0100", "alice", "", false);
        SetActiveDialUp("Office");
        SetDialUpUserPass(CDialUpUserPass());
        SetDialUpLoginPrompt(GetDialUpDlgPrompt());

        ASSERT_TRUE(m_downloader.IsStarted());
        ASSERT_TRUE(GetServiceRegistry(&m_pRegistry));
        m_pEngine = StartDialUpEngine();
        ASSERT_NE(nullptr, m_pEngine);
        m_pEngine->AddRef();
        ASSERT_TRUE(m_pRegistry->RegisterService(SID_DialUpEngine, m_pEngine));
        ASSERT_EQ(S_OK, m_pEngine->QueryInterface(IID_IDialUpEngine, (void**)&m_pDialer));
    }

    void TearDown() override
    {
        // A dialog left open by a failed test would hold the engine's thread.
        CancelOpenDialUpDlg();
        if (m_pDialer)
            m_pDialer->Release();
        if (m_pEngine) {
            m_pRegistry->UnregisterService(SID_DialUpEngine);
            m_pEngine->Stop();
            m_pEngine->Release();
        }
        m_ras.Join();
        m_downloader.Stop();
        SetDialUpLoginPrompt(nullptr);
        SetRasApi(nullptr);
        SetActiveDialUp("");
        SetDialUpUserPass(CDialUpUserPass());
        EXPECT_FALSE(IsModalUIOpen());
    }

    // Waits for the dialog and reports what it shows and how it sits.
    HWND WaitForDialog()
    {
        HWND dlg = nullptr;
        WaitUntil([&] { return (dlg = FindDialUpDialog()) != nullptr; }, 20000);
        return dlg;
    }

    CEventRecorder m_events;
    CFakeRasApi m_ras;
    CTestDownloader m_downloader;
    IServiceRegistry* m_pRegistry = nullptr;
    IEngine* m_pEngine = nullptr;
    IDialUpEngine* m_pDialer = nullptr;
};

}  // namespace

TEST_F(DialUpDlgTest, TheLoginTypedInTheDialogIsDialedAndRemembered)
{
    m_ras.Script(CFakeRasApi::Connects);
    m_pDialer->Dial(new CDialRequest(1, 1));
    HWND dlg = WaitForDialog();
    ASSERT_NE(nullptr, dlg);

    EXPECT_NE(::GetCurrentThreadId(), ::GetWindowThreadProcessId(dlg, nullptr));
    EXPECT_EQ(nullptr, ::GetWindow(dlg, GW_OWNER));
    EXPECT_EQ("alice", ItemText(dlg, IDC_DIALUP_USER));
    EXPECT_EQ("", ItemText(dlg, IDC_DIALUP_PASSWORD));
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dlg, IDC_DIALUP_REMEMBER));
    EXPECT_TRUE(IsModalUIOpen());
    SetItemText(dlg, IDC_DIALUP_USER, "bob");
    SetItemText(dlg, IDC_DIALUP_PASSWORD, "s3cret");
    tw_test::SaveScreenshot(TW_UI_SHOT_DIR, "dialup", dlg);
    ::PostMessageA(::GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0);

    ASSERT_TRUE(WaitUntil([&] { return m_events.CountLogs(LogTypeDialUpConnected) == 1; }, 20000));
    std::vector<CFakeRasApi::DialCall> dials = m_ras.Dials();
    ASSERT_EQ(1u, dials.size());
    EXPECT_EQ("Office", dials[0].entry);
    EXPECT_EQ("555-0100", dials[0].phone);
    EXPECT_EQ("bob", dials[0].user);
    EXPECT_EQ("s3cret", dials[0].password);
    EXPECT_TRUE(WaitUntil([] { return !IsModalUIOpen(); }));

    CDialUpUserPass stored = GetDialUpUserPass();
    EXPECT_EQ(1u, stored.m_bUsername);
    EXPECT_EQ(1u, stored.m_bPassword);
    EXPECT_STREQ("bob", stored.m_csUsername);
    EXPECT_STREQ("s3cret", stored.m_csPassword);

    // Saved, the registry holds the user name but not the password in clear.
    SaveSettings();
    CRegistryKey root;
    ASSERT_TRUE(OpenRegistryRoot(root, TRUE));
    CString user;
    EXPECT_TRUE(root.ReadString("DialUpUserPass.m_csUsername", &user));
    EXPECT_STREQ("bob", user);
    BYTE raw[1024] = {};
    DWORD cb = sizeof raw;
    ASSERT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(root, "DialUpUserPass.m_csPassword", nullptr, nullptr, raw, &cb));
    EXPECT_GT(cb, 0u);
    EXPECT_EQ(std::string::npos, std::string((const char*)raw, cb).find("s3cret"));
}

TEST_F(DialUpDlgTest, WithoutRememberTheLoginIsDialedButNotKept)
{
    m_ras.Script(CFakeRasApi::Connects);
    m_pDialer->Dial(new CDialRequest(1, 1));
    HWND dlg = WaitForDialog();
    ASSERT_NE(nullptr, dlg);
    SetItemText(dlg, IDC_DIALUP_PASSWORD, "once");
    ::SendMessageA(::GetDlgItem(dlg, IDC_DIALUP_REMEMBER), BM_CLICK, 0, 0);
    PressKey(::GetDlgItem(dlg, IDC_DIALUP_PASSWORD), VK_RETURN);

    ASSERT_TRUE(WaitUntil([&] { return m_ras.Dials().size() == 1; }, 20000));
    EXPECT_EQ("alice", m_ras.Dials()[0].user);
    EXPECT_EQ("once", m_ras.Dials()[0].password);
    EXPECT_TRUE(GetDialUpUserPass() == CDialUpUserPass());
}

TEST_F(DialUpDlgTest, CancelDropsTheDialAttempt)
{
    m_pDialer->Dial(new CDialRequest(3, 1));
    HWND dlg = WaitForDialog();
    ASSERT_NE(nullptr, dlg);
    PressKey(::GetDlgItem(dlg, IDC_DIALUP_USER), VK_ESCAPE);

    ASSERT_TRUE(WaitUntil([&] { return !m_pDialer->HasDialRequest() && FindDialUpDialog() == nullptr; }, 20000));
    EXPECT_TRUE(WaitUntil([] { return !IsModalUIOpen(); }));
    EXPECT_EQ(0u, m_ras.Dials().size());
    EXPECT_TRUE(GetDialUpUserPass() == CDialUpUserPass());
}

TEST_F(DialUpDlgTest, AnOpenDialogIsCancelledWhenTheProgramCloses)
{
    m_pDialer->Dial(new CDialRequest(3, 1));
    ASSERT_NE(nullptr, WaitForDialog());
    CancelOpenDialUpDlg();   // as the main window does before it stops the engines

    ASSERT_TRUE(WaitUntil([&] { return !m_pDialer->HasDialRequest() && FindDialUpDialog() == nullptr; }, 20000));
    EXPECT_EQ(0u, m_ras.Dials().size());
    // The engine's thread is free again: it stops at once.
    m_pRegistry->UnregisterService(SID_DialUpEngine);
    m_pEngine->Stop();
    m_pEngine->Release();
    m_pEngine = nullptr;
}
