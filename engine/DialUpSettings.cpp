/*
 * Hands the stored dial-up values to the engine afresh on each call, keeping no copy of its own,
 * and overwrites the password's characters in memory before its string is emptied.
 */
#include "engine/DialUpSettings.h"

#include <windows.h>

#include "core/Settings.h"

namespace {

void WipeString(CString& cs)
{
    int n = cs.GetLength();
    if (n > 0) {
        ::SecureZeroMemory(cs.GetBuffer(n), n);
        cs.ReleaseBuffer(0);
    }
    cs.Empty();
}

}  // namespace

void CDialUpLogin::Wipe()
{
    WipeString(m_csPassword);
}

CString GetDialUpEntryName()
{
    return GetActiveDialUp();
}

void GetDialUpLogin(CDialUpLogin& login)
{
    CDialUpUserPass stored = GetDialUpUserPass();
    login.m_bUseUserName = stored.m_bUsername ? TRUE : FALSE;
    login.m_csUserName = stored.m_csUsername;
    login.m_bUsePassword = stored.m_bPassword ? TRUE : FALSE;
    login.m_csPassword = stored.m_csPassword;
    WipeString(stored.m_csPassword);
}

BOOL GetAutoDialValues(int& nTimes, int& nSec)
{
    CAutoDialSettings autoDial = GetAutoDial();
    // Clamped because a stored 0xFFFFFFFF would turn into -1 as an int; here it becomes
    // 2147483647.
    nTimes = autoDial.Times > 0x7FFFFFFF ? 0x7FFFFFFF : (int)autoDial.Times;
    nSec = autoDial.Sec > 0x7FFFFFFF ? 0x7FFFFFFF : (int)autoDial.Sec;
    return autoDial.On ? TRUE : FALSE;
}
