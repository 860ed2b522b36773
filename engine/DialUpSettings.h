// The settings the dial-up engine reads: the phone-book entry and the stored dial-up login.
#pragma once

#include "classlib/String.h"

struct CDialUpLogin
{
    BOOL m_bUseUserName = FALSE;   // dial with the stored user name
    CString m_csUserName;
    BOOL m_bUsePassword = FALSE;   // dial with the stored password
    CString m_csPassword;          // in clear while in memory: wipe it after use

    void Wipe();
};

// The entry to dial (csActiveDialUp); empty = none. Any thread.
CString GetDialUpEntryName();
// The stored dial-up login (DialUpUserPass). Any thread.
void GetDialUpLogin(CDialUpLogin& login);
// The auto-dial record ("AutoDial"): TRUE when auto-dial is on; the number of attempts and the seconds
// between them in nTimes and nSec. Any thread.
BOOL GetAutoDialValues(int& nTimes, int& nSec);
