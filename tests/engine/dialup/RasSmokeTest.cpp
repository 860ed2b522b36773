// The real Remote Access Service calls, loaded from rasapi32.dll: they answer without crashing, and the
// dial-up engine survives a dial that the service refuses. Nothing here can reach a real line: the entry
// dialed does not exist.
#include <gtest/gtest.h>

#include <cstring>

#include "core/IServiceRegistry.h"
#include "core/ServiceIds.h"
#include "core/Settings.h"
#include "engine/DialUpEngine.h"
#include "engine/RasApi.h"
#include "support/WaitUntil.h"

namespace {
const char kNoSuchEntry[] = "Tarnwick test entry that does not exist";
}

TEST(RasSmoke, SystemCallsAnswer)
{
    IRasApi* pRas = GetRasApi();
    ASSERT_NE(pRas, nullptr);

    HRASCONN h = (HRASCONN)1;
    EXPECT_FALSE(FindRasConnection(pRas, kNoSuchEntry, &h));
    EXPECT_EQ(h, (HRASCONN)0);
    EXPECT_FALSE(FindRasConnection(pRas, "", &h));

    CStringArray names;
    EnumRasEntryNames(pRas, names);   // the result depends on the system; it must not crash
    for (int i = 0; i < names.GetSize(); ++i)
        EXPECT_STRNE(names[i], kNoSuchEntry);

    RASDIALPARAMSA params;
    std::memset(&params, 0, sizeof(params));
    params.dwSize = sizeof(params);
    std::strcpy(params.szEntryName, kNoSuchEntry);
    // Systems differ here (a stub service answers success with empty data): only the calls are checked.
    BOOL bStored = FALSE;
    pRas->GetEntryDialParams(&params, &bStored);
    params.szPassword[0] = 0;

    RASENTRYA entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.dwSize = sizeof(entry);
    DWORD cb = sizeof(entry);
    pRas->GetEntryProperties(kNoSuchEntry, &entry, &cb);

    HRASCONN hConn = 0;
    DWORD rc = pRas->Dial(&params, nullptr, &hConn);
    EXPECT_NE(rc, 0u) << "no line is dialed for an entry that does not exist";
    if (hConn)
        pRas->HangUp(hConn);
}

TEST(RasSmoke, EngineSurvivesARefusedDial)
{
    SetActiveDialUp(kNoSuchEntry);
    CDialUpUserPass login;   // a stored password: no login prompt
    login.m_bPassword = 1;
    login.m_csPassword = "none";
    SetDialUpUserPass(login);
    IServiceRegistry* pRegistry = nullptr;
    ASSERT_TRUE(GetServiceRegistry(&pRegistry));
    CDialUpEngine* pEngine = static_cast<CDialUpEngine*>(StartDialUpEngine());
    ASSERT_NE(pEngine, nullptr);
    ASSERT_TRUE(pRegistry->RegisterService(SID_DialUpEngine, pEngine->GetEngineFace()));
    IDialUpEngine* pDialer = nullptr;
    ASSERT_EQ(pEngine->GetEngineFace()->QueryInterface(IID_IDialUpEngine, (void**)&pDialer), S_OK);

    pDialer->Dial(new CDialRequest(2, 0));
    WaitUntil([&] { return !pDialer->HasDialRequest() && pEngine->GetAttempts() >= 2; });
    EXPECT_FALSE(pDialer->HasDialRequest());
    EXPECT_EQ(pEngine->GetAttempts(), 2);
    EXPECT_FALSE(pDialer->IsConnected());
    EXPECT_EQ(pDialer->GetDialState(), (int)DialStateIdle);

    pDialer->Release();
    pEngine->Stop();
    pRegistry->UnregisterService(SID_DialUpEngine);
    pEngine->Release();
    SetActiveDialUp("");
    SetDialUpUserPass(CDialUpUserPass());
}
