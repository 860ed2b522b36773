// The dial-up engine on its own thread against a stand-in for the Remote Access Service: dialing,
// attempts and delays, hanging up, the login prompt, auto-dial.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "DownloaderStandIn.h"
#include "FakeRasApi.h"
#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/DialUpAutoDial.h"
#include "engine/DialUpEngine.h"
#include "engine/DialUpLoginPrompt.h"
#include "support/EngineTestSupport.h"

IMPLEMENT_DYNCREATE(CDownloaderStandIn, CEngine)

// The dial-up engine as the program starts it, counting the timer ticks it has handled: a test that checks
// that nothing more happens waits for ticks, at which the engine would act.
class CTickCountingDialUpEngine : public CDialUpEngine
{
    DECLARE_DYNCREATE(CTickCountingDialUpEngine)

public:
    std::atomic<int> m_nTicks{0};

    // Waits (bounded) until n more ticks have been handled.
    bool WaitForTicks(int n)
    {
        int start = m_nTicks.load();
        return WaitUntil([&] { return m_nTicks.load() >= start + n; });
    }

protected:
    void OnTimer(CEngineTimer* pTimer) override
    {
        CDialUpEngine::OnTimer(pTimer);
        ++m_nTicks;
    }
};

IMPLEMENT_DYNCREATE(CTickCountingDialUpEngine, CDialUpEngine)

namespace {

class CScriptedPrompt : public IDialUpLoginPrompt
{
public:
    BOOL m_bAnswer = TRUE;
    std::string m_user = "bob", m_password = "secret";
    std::string m_shownUser;
    DWORD m_dwThread = 0;
    int m_nCalls = 0;

    BOOL PromptDialUpLogin(CString& csUser, CString& csPassword) override
    {
        ++m_nCalls;
        m_dwThread = ::GetCurrentThreadId();
        m_shownUser = (const char*)csUser;
        if (!m_bAnswer)
            return FALSE;
        csUser = m_user.c_str();
        csPassword = m_password.c_str();
        return TRUE;
    }
};

class DialUpEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRasApi(&m_ras);
        m_ras.AddEntry("Office", "555-0100", "alice", "pw", true);
        m_ras.AddEntry("Home", "555-0199", "carol", "", false);
        SetActiveDialUp("Office");
        SetDialUpUserPass(CDialUpUserPass());

        ASSERT_TRUE(GetServiceRegistry(&m_pRegistry));
        m_pDownloader = CDownloaderStandIn::Create();
        ASSERT_NE(m_pDownloader, nullptr);
        ASSERT_TRUE(m_pRegistry->RegisterService(SID_Downloader, m_pDownloader->GetEngineFace()));
        m_pEngine = static_cast<CTickCountingDialUpEngine*>(AfxBeginThread(
            RUNTIME_CLASS(CTickCountingDialUpEngine), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
        ASSERT_NE(m_pEngine, nullptr);
        ASSERT_TRUE(m_pRegistry->RegisterService(SID_DialUpEngine, m_pEngine->GetEngineFace()));
        ASSERT_EQ(m_pEngine->GetEngineFace()->QueryInterface(IID_IDialUpEngine, (void**)&m_pDialer), S_OK);
    }

    void TearDown() override
    {
        if (m_pDialer)
            m_pDialer->Release();
        if (m_pEngine) {
            m_pEngine->Stop();
            m_pRegistry->UnregisterService(SID_DialUpEngine);
            m_pEngine->Release();
        }
        m_ras.Join();
        if (m_pDownloader) {
            m_pDownloader->Stop();
            m_pRegistry->UnregisterService(SID_Downloader);
            m_pDownloader->Release();
        }
        SetDialUpLoginPrompt(nullptr);
        SetRasApi(nullptr);
        SetActiveDialUp("");
    }

    size_t DialCount() { return m_ras.Dials().size(); }

    CFakeRasApi m_ras;
    IServiceRegistry* m_pRegistry = nullptr;
    CDownloaderStandIn* m_pDownloader = nullptr;
    CTickCountingDialUpEngine* m_pEngine = nullptr;
    IDialUpEngine* m_pDialer = nullptr;
};

}  // namespace

TEST_F(DialUpEngineTest, ConnectsWithThePhoneBookLoginAndTellsTheDownloader)
{
    m_ras.Script(CFakeRasApi::Connects);
    m_pDialer->Dial(new CDialRequest(3, 1));
    ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->CountEvents(EventConnected) == 1; }));

    std::vector<CFakeRasApi::DialCall> dials = m_ras.Dials();
    ASSERT_EQ(dials.size(), 1u);
    EXPECT_EQ(dials[0].entry, "Office");
    EXPECT_EQ(dials[0].phone, "555-0100");
    EXPECT_EQ(dials[0].user, "alice");
    EXPECT_EQ(dials[0].password, "pw");
    EXPECT_TRUE(WaitUntil([&] { return m_pDownloader->CountLogs(LogTypeDialUpConnected) == 1; }));
    EXPECT_FALSE(m_pDialer->HasDialRequest());
    EXPECT_EQ(m_pDialer->GetDialState(), (int)DialStateIdle);
    EXPECT_TRUE(m_pDialer->IsConnected());

    ASSERT_TRUE(m_pEngine->WaitForTicks(3));
    EXPECT_EQ(DialCount(), 1u) << "a connected request is not dialed again";
    std::vector<CDownloaderStandIn::Event> events = m_pDownloader->Events();
    int dialing = 0;
    for (const auto& e : events) {
        if (e.event != EventLog)
            continue;
        EXPECT_EQ(e.text.find("pw"), std::string::npos) << "no password in the log";
        if (e.type == LogTypeDialing) {
            ++dialing;
            EXPECT_EQ(e.text, "Office");
        }
        if (e.type == LogTypeDialUpConnected) {
            EXPECT_EQ(e.text, "Dial-Up connection established");
        }
        EXPECT_NE(e.type, (int)LogTypeDialUpFailed);
    }
    EXPECT_EQ(dialing, 1);
}

TEST_F(DialUpEngineTest, FailedAttemptsAreRepeatedAfterTheDelayUntilTheLimit)
{
    for (int i = 0; i < 3; ++i)
        m_ras.Script(CFakeRasApi::FailsLater);
    m_ras.Script(CFakeRasApi::Connects);   // a fourth dial would connect: it must not happen
    m_pDialer->Dial(new CDialRequest(3, 1));
    ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->CountLogs(LogTypeDialUpFailed) == 3; }));
    ASSERT_TRUE(WaitUntil([&] { return !m_pDialer->HasDialRequest(); }));
    ASSERT_TRUE(m_pEngine->WaitForTicks(3));

    std::vector<CFakeRasApi::DialCall> dials = m_ras.Dials();
    ASSERT_EQ(dials.size(), 3u);
    std::vector<DWORD> failures;
    for (const auto& e : m_pDownloader->Events())
        if (e.event == EventLog && e.type == LogTypeDialUpFailed) {
            failures.push_back(e.tick);
            EXPECT_EQ(e.text, "Dial-Up connection failed");
        }
    ASSERT_EQ(failures.size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(dials[i + 1].tick - failures[i], 950u) << "the delay runs from the end of the failed attempt";
    std::vector<HRASCONN> hangUps = m_ras.HangUps();
    for (const auto& d : dials)
        EXPECT_NE(std::find(hangUps.begin(), hangUps.end(), d.handle), hangUps.end()) << "every failed dial is hung up";
    EXPECT_EQ(m_pDownloader->CountEvents(EventConnected), 0);
    EXPECT_EQ(m_pDialer->GetDialState(), (int)DialStateIdle);
}

TEST_F(DialUpEngineTest, DialThatDoesNotStartIsGivenBackAndCounted)
{
    m_ras.Script(CFakeRasApi::RefusedWithHandle);
    m_ras.Script(CFakeRasApi::RefusedAtOnce);
    m_pDialer->Dial(new CDialRequest(2, 0));
    ASSERT_TRUE(WaitUntil([&] { return DialCount() == 2 && !m_pDialer->HasDialRequest(); }));
    std::vector<CFakeRasApi::DialCall> dials = m_ras.Dials();
    ASSERT_EQ(dials.size(), 2u);
    std::vector<HRASCONN> hangUps = m_ras.HangUps();
    ASSERT_EQ(hangUps.size(), 1u);
    EXPECT_EQ(hangUps[0], dials[0].handle);
    EXPECT_EQ(m_pDownloader->CountLogs(LogTypeDialing), 2);
    EXPECT_EQ(m_pDownloader->CountLogs(LogTypeDialUpFailed), 0) << "only a failure reported by the service is logged";
    EXPECT_EQ(m_pEngine->GetAttempts(), 2);
}

TEST_F(DialUpEngineTest, NoSecondDialWhileOneIsUnderWay)
{
    m_ras.Script(CFakeRasApi::NeverReports);
    m_pDialer->Dial(new CDialRequest(1, 0));
    ASSERT_TRUE(WaitUntil([&] { return m_pDialer->GetDialState() == DialStateDialing; }));
    m_pDialer->Dial(new CDialRequest(5, 0));   // ignored: a request is held
    ASSERT_TRUE(m_pEngine->WaitForTicks(1));
    EXPECT_EQ(DialCount(), 1u);
    EXPECT_TRUE(m_pDialer->HasDialRequest());

    m_pDialer->HangUp(TRUE);   // dialing and no connection: nothing
    EXPECT_EQ(m_pDialer->GetDialState(), (int)DialStateDialing);
    EXPECT_TRUE(m_ras.HangUps().empty());
    EXPECT_EQ(m_pDownloader->CountLogs(LogTypeDialUpDisconnected), 0);

    m_pDialer->CancelDial();
    ASSERT_TRUE(WaitUntil([&] { return !m_pDialer->HasDialRequest(); }));
    m_pDialer->Dial(new CDialRequest(1, 0));   // taken, but the line is still busy with the first dial
    ASSERT_TRUE(WaitUntil([&] { return m_pDialer->HasDialRequest(); }));
    ASSERT_TRUE(m_pEngine->WaitForTicks(3));
    EXPECT_EQ(DialCount(), 1u);
    EXPECT_EQ(m_pDialer->GetDialState(), (int)DialStateDialing);
}

TEST_F(DialUpEngineTest, FailureAfterTheCancelFindsNoRequestAndDoesNothing)
{
    m_ras.Script(CFakeRasApi::FailsLater, 500);
    m_pDialer->Dial(new CDialRequest(3, 0));
    ASSERT_TRUE(WaitUntil([&] { return DialCount() == 1; }));
    m_pDialer->CancelDial();
    m_ras.Join();   // the failure has been reported
    ASSERT_TRUE(WaitUntil([&] { return m_pDialer->GetDialState() == DialStateIdle; }));
    ASSERT_TRUE(m_pEngine->WaitForTicks(3));
    EXPECT_EQ(DialCount(), 1u);
    EXPECT_EQ(m_pDownloader->CountLogs(LogTypeDialUpFailed), 0);
    ASSERT_EQ(m_ras.HangUps().size(), 1u) << "the failed dial is still given back";
    EXPECT_EQ(m_ras.HangUps()[0], m_ras.Dials()[0].handle);
}

TEST_F(DialUpEngineTest, HangUpWaitsForTheLineAndLogsOnce)
{
    m_ras.Script(CFakeRasApi::Connects);
    m_pDialer->Dial(new CDialRequest(1, 0));
    ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->CountEvents(EventConnected) == 1; }));
    m_ras.SetHangUpLinger(400);
    DWORD start = ::GetTickCount();
    m_pDialer->HangUp(TRUE);
    DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, 350u) << "the hang-up waits until the connection is gone";
    EXPECT_EQ(m_ras.ConnectionCount(), 0u);
    EXPECT_FALSE(m_pDialer->IsConnected());
    EXPECT_EQ(m_pDialer->GetDialState(), (int)DialStateIdle);
    EXPECT_EQ(m_pDownloader->CountLogs(LogTypeDialUpDisconnected), 1);
    ASSERT_EQ(m_ras.HangUps().size(), 1u);
    EXPECT_EQ(m_ras.HangUps()[0], m_ras.Dials()[0].handle);
}

TEST_F(DialUpEngineTest, HangUpOfALineThatStaysIsBounded)
{
    HRASCONN h = m_ras.AddConnection("office");   // names compare without case
    EXPECT_TRUE(m_pDialer->IsConnected());
    m_ras.SetHangUpLinger(60000);
    DWORD start = ::GetTickCount();
    m_pDialer->HangUp(TRUE);
    DWORD took = ::GetTickCount() - start;
    EXPECT_GE(took, CDialUpEngine::HangUpWait - 100);
    EXPECT_LT(took, 3 * CDialUpEngine::HangUpWait);
    ASSERT_EQ(m_ras.HangUps().size(), 1u);
    EXPECT_EQ(m_ras.HangUps()[0], h);
    EXPECT_EQ(m_pDialer->GetDialState(), (int)DialStateIdle);
}

TEST_F(DialUpEngineTest, WithoutAnEntryARequestOnlyCountsAttempts)
{
    SetActiveDialUp("");
    EXPECT_FALSE(m_pDialer->IsConnected());
    m_pDialer->Dial(new CDialRequest(2, 0));
    ASSERT_TRUE(WaitUntil([&] { return m_pEngine->GetAttempts() == 2 && !m_pDialer->HasDialRequest(); }));
    ASSERT_TRUE(m_pEngine->WaitForTicks(3));
    EXPECT_EQ(m_pEngine->GetAttempts(), 2) << "the request ends after its last attempt";
    EXPECT_EQ(DialCount(), 0u);
    EXPECT_TRUE(m_pDownloader->Events().empty());
}

TEST_F(DialUpEngineTest, LoginIsAskedWhenNoPasswordIsStored)
{
    SetActiveDialUp("Home");
    CScriptedPrompt prompt;
    SetDialUpLoginPrompt(&prompt);
    m_ras.Script(CFakeRasApi::Connects);
    m_pDialer->Dial(new CDialRequest(1, 0));
    ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->CountEvents(EventConnected) == 1; }));
    EXPECT_EQ(prompt.m_nCalls, 1);
    EXPECT_EQ(prompt.m_shownUser, "carol") << "the prompt shows the phone book's user name";
    EXPECT_EQ(prompt.m_dwThread, m_pEngine->GetEngineThreadId()) << "the prompt runs on the engine thread";
    ASSERT_EQ(DialCount(), 1u);
    EXPECT_EQ(m_ras.Dials()[0].user, "bob");
    EXPECT_EQ(m_ras.Dials()[0].password, "secret");
    EXPECT_EQ(m_ras.Dials()[0].phone, "555-0199");
    for (const auto& e : m_pDownloader->Events())
        EXPECT_EQ(e.text.find("secret"), std::string::npos);
}

TEST_F(DialUpEngineTest, CancelledLoginEndsTheRequestWithoutDialing)
{
    SetActiveDialUp("Home");
    CScriptedPrompt prompt;
    prompt.m_bAnswer = FALSE;
    SetDialUpLoginPrompt(&prompt);
    m_pDialer->Dial(new CDialRequest(5, 0));
    ASSERT_TRUE(WaitUntil([&] { return prompt.m_nCalls == 1 && !m_pDialer->HasDialRequest(); }));
    ASSERT_TRUE(m_pEngine->WaitForTicks(3));
    EXPECT_EQ(prompt.m_nCalls, 1) << "the user is not asked again at every tick";
    EXPECT_EQ(DialCount(), 0u);
}

TEST_F(DialUpEngineTest, StoredLoginSettingsReplaceThePhoneBook)
{
    SetActiveDialUp("Home");
    CScriptedPrompt prompt;
    SetDialUpLoginPrompt(&prompt);
    CDialUpUserPass login;
    login.m_bUsername = 1;
    login.m_csUsername = "dave";
    login.m_bPassword = 1;
    login.m_csPassword = "hidden";
    SetDialUpUserPass(login);
    m_ras.Script(CFakeRasApi::Connects);
    m_pDialer->Dial(new CDialRequest(1, 0));
    ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->CountEvents(EventConnected) == 1; }));
    EXPECT_EQ(prompt.m_nCalls, 0);
    ASSERT_EQ(DialCount(), 1u);
    EXPECT_EQ(m_ras.Dials()[0].user, "dave");
    EXPECT_EQ(m_ras.Dials()[0].password, "hidden");
    SetDialUpUserPass(CDialUpUserPass());
}

TEST_F(DialUpEngineTest, AutoDialDialsOnlyWhenADownloadNeedsTheNetwork)
{
    CAutoDialSettings autoDial;
    autoDial.On = 1;
    autoDial.Times = 2;
    autoDial.Sec = 1;
    SetAutoDial(autoDial);
    IDownloader* pDownloader = static_cast<IDownloader*>(m_pDownloader);

    EXPECT_FALSE(AutoDialTick(m_pDialer, pDownloader)) << "no download needs the network";
    m_pDownloader->m_bNeedsConnection = true;
    m_ras.Script(CFakeRasApi::FailsLater, 300);
    m_ras.Script(CFakeRasApi::Connects);
    EXPECT_TRUE(AutoDialTick(m_pDialer, pDownloader));
    ASSERT_TRUE(WaitUntil([&] { return m_pDialer->HasDialRequest(); }));
    EXPECT_FALSE(AutoDialTick(m_pDialer, pDownloader)) << "a request is held";
    ASSERT_TRUE(WaitUntil([&] { return m_pDownloader->CountEvents(EventConnected) == 1; }));
    EXPECT_EQ(DialCount(), 2u) << "the record's attempts and delay are used";
    EXPECT_GE(m_ras.Dials()[1].tick - m_ras.Dials()[0].tick, 1000u);
    EXPECT_FALSE(AutoDialTick(m_pDialer, pDownloader)) << "connected";
    EXPECT_EQ(DialCount(), 2u);
    EXPECT_FALSE(AutoDialTick(nullptr, pDownloader));
    SetAutoDial(CAutoDialSettings());
}
