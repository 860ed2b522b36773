#include "engine/RasApi.h"

#include <atomic>
#include <vector>

namespace {

typedef DWORD(WINAPI* PFN_RasDialA)(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID, LPHRASCONN);
typedef DWORD(WINAPI* PFN_RasHangUpA)(HRASCONN);
typedef DWORD(WINAPI* PFN_RasEnumConnectionsA)(LPRASCONNA, LPDWORD, LPDWORD);
typedef DWORD(WINAPI* PFN_RasEnumEntriesA)(LPCSTR, LPCSTR, LPRASENTRYNAMEA, LPDWORD, LPDWORD);
typedef DWORD(WINAPI* PFN_RasGetEntryPropertiesA)(LPCSTR, LPCSTR, LPRASENTRYA, LPDWORD, LPBYTE, LPDWORD);
typedef DWORD(WINAPI* PFN_RasGetEntryDialParamsA)(LPCSTR, LPRASDIALPARAMSA, LPBOOL);

// rasapi32.dll, loaded on first use and kept for the life of the process.
class CSystemRasApi : public IRasApi
{
public:
    CSystemRasApi()
    {
        m_hLib = ::LoadLibraryA("rasapi32.dll");
        if (m_hLib) {
            m_pfnDial = (PFN_RasDialA)(void*)::GetProcAddress(m_hLib, "RasDialA");
            m_pfnHangUp = (PFN_RasHangUpA)(void*)::GetProcAddress(m_hLib, "RasHangUpA");
            m_pfnEnumConnections = (PFN_RasEnumConnectionsA)(void*)::GetProcAddress(m_hLib, "RasEnumConnectionsA");
            m_pfnEnumEntries = (PFN_RasEnumEntriesA)(void*)::GetProcAddress(m_hLib, "RasEnumEntriesA");
            m_pfnGetEntryProperties =
                (PFN_RasGetEntryPropertiesA)(void*)::GetProcAddress(m_hLib, "RasGetEntryPropertiesA");
            m_pfnGetEntryDialParams =
                (PFN_RasGetEntryDialParamsA)(void*)::GetProcAddress(m_hLib, "RasGetEntryDialParamsA");
        }
    }

    DWORD Dial(RASDIALPARAMSA* pParams, RASDIALFUNC1 pfnNotify, HRASCONN* phConn) override
    {
        if (!m_pfnDial)
            return ERROR_PROC_NOT_FOUND;
        return m_pfnDial(nullptr, nullptr, pParams, 1, (LPVOID)pfnNotify, phConn);
    }
    DWORD HangUp(HRASCONN hConn) override
    {
        return m_pfnHangUp ? m_pfnHangUp(hConn) : ERROR_PROC_NOT_FOUND;
    }
    DWORD EnumConnections(RASCONNA* pConns, DWORD* pcb, DWORD* pcConnections) override
    {
        return m_pfnEnumConnections ? m_pfnEnumConnections(pConns, pcb, pcConnections) : ERROR_PROC_NOT_FOUND;
    }
    DWORD EnumEntries(RASENTRYNAMEA* pEntries, DWORD* pcb, DWORD* pcEntries) override
    {
        return m_pfnEnumEntries ? m_pfnEnumEntries(nullptr, nullptr, pEntries, pcb, pcEntries)
                                : ERROR_PROC_NOT_FOUND;
    }
    DWORD GetEntryProperties(const char* pszEntry, RASENTRYA* pEntry, DWORD* pcbEntry) override
    {
        return m_pfnGetEntryProperties
                   ? m_pfnGetEntryProperties(nullptr, pszEntry, pEntry, pcbEntry, nullptr, nullptr)
                   : ERROR_PROC_NOT_FOUND;
    }
    DWORD GetEntryDialParams(RASDIALPARAMSA* pParams, BOOL* pbPasswordStored) override
    {
        return m_pfnGetEntryDialParams ? m_pfnGetEntryDialParams(nullptr, pParams, pbPasswordStored)
                                       : ERROR_PROC_NOT_FOUND;
    }

private:
    HMODULE m_hLib = nullptr;
    PFN_RasDialA m_pfnDial = nullptr;
    PFN_RasHangUpA m_pfnHangUp = nullptr;
    PFN_RasEnumConnectionsA m_pfnEnumConnections = nullptr;
    PFN_RasEnumEntriesA m_pfnEnumEntries = nullptr;
    PFN_RasGetEntryPropertiesA m_pfnGetEntryProperties = nullptr;
    PFN_RasGetEntryDialParamsA m_pfnGetEntryDialParams = nullptr;
};

std::atomic<IRasApi*> g_pRasOverride{nullptr};

IRasApi* SystemRasApi()
{
    static CSystemRasApi s_api;   // thread-safe first use
    return &s_api;
}

}  // namespace

IRasApi* GetRasApi()
{
    IRasApi* p = g_pRasOverride.load();
    return p ? p : SystemRasApi();
}

IRasApi* SetRasApi(IRasApi* pApi)
{
    IRasApi* pOld = g_pRasOverride.exchange(pApi);
    return pOld ? pOld : SystemRasApi();
}

BOOL FindRasConnection(IRasApi* pApi, const char* pszEntry, HRASCONN* phConn)
{
    if (phConn)
        *phConn = 0;
    if (!pApi || !pszEntry || !*pszEntry)
        return FALSE;
    const DWORD kRoom = 100;
    std::vector<RASCONNA> conns(kRoom);
    conns[0].dwSize = sizeof(RASCONNA);
    DWORD cb = (DWORD)(kRoom * sizeof(RASCONNA));
    DWORD count = 0;
    if (pApi->EnumConnections(conns.data(), &cb, &count) != 0)
        return FALSE;
    if (count > kRoom)
        count = kRoom;
    for (DWORD i = 0; i < count; ++i) {
        conns[i].szEntryName[RAS_MaxEntryName] = 0;
        if (::lstrcmpiA(conns[i].szEntryName, pszEntry) == 0) {
            if (phConn)
                *phConn = conns[i].hrasconn;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL EnumRasEntryNames(IRasApi* pApi, CStringArray& names)
{
    if (!pApi)
        return FALSE;
    std::vector<RASENTRYNAMEA> entries(16);
    for (int round = 0; round < 2; ++round) {
        entries[0].dwSize = sizeof(RASENTRYNAMEA);
        DWORD cb = (DWORD)(entries.size() * sizeof(RASENTRYNAMEA));
        DWORD count = 0;
        DWORD rc = pApi->EnumEntries(entries.data(), &cb, &count);
        if (rc == ERROR_BUFFER_TOO_SMALL && round == 0) {
            entries.resize(cb / sizeof(RASENTRYNAMEA) + 1);
            continue;
        }
        if (rc != 0)
            return FALSE;
        if (count > entries.size())
            count = (DWORD)entries.size();
        for (DWORD i = 0; i < count; ++i) {
            entries[i].szEntryName[RAS_MaxEntryName] = 0;
            names.Add(CString(entries[i].szEntryName));
        }
        return TRUE;
    }
    return FALSE;
}
