// The dial-up engine's face: dials and hangs up the dial-up networking entry named by the setting
// csActiveDialUp, with a number of attempts and a delay between them.
//
// Found under SID_DialUpEngine in the service registry; query IID_IDialUpEngine from the IEngine pointer.
// Callers: the main view (Dial-Up/Hang-Up, auto-dial timer), the auto turn-off, the scheduler's steps.
#pragma once

#include <windows.h>

#include "core/IEngine.h"

// {2A3DEE44-EA99-4906-9E81-C5FC5943B293}
inline const GUID IID_IDialUpEngine = { 0x2A3DEE44, 0xEA99, 0x4906, { 0x9E, 0x81, 0xC5, 0xFC, 0x59, 0x43, 0xB2, 0x93 } };

// What a caller asks for: made with new, owned by the engine once handed to Dial.
struct CDialRequest
{
    int m_nMaxAttempts;   // attempts before the request is dropped (at least one is made)
    int m_nDelay;         // seconds between the end of a failed attempt and the next one (negative = 0)

    CDialRequest(int nMaxAttempts = 1, int nDelay = 0) : m_nMaxAttempts(nMaxAttempts), m_nDelay(nDelay) {}
};

enum EDialState
{
    DialStateIdle = 0,
    DialStateDialing = 1,
    DialStateHangingUp = 2,
};

enum EDialUpCommand
{
    CmdDial = 401,        // object CDialRequest* (the engine takes it)
    CmdHangUp = 402,
    CmdDialResult = 403,  // object 1 connected, 0 failed; param the connection handle RAS reported
    CmdCancelDial = 404,
};

struct IDialUpEngine : public IUnknown
{
    // Hands the request to the engine (command 401, no wait). A request arriving while one is held is
    // freed unused. Any thread.
    virtual void STDMETHODCALLTYPE Dial(CDialRequest* pRequest) = 0;
    // Hangs up (command 402), waiting when asked; does nothing while a dial or hang-up is under way and no
    // connection of the entry exists. Waiting takes up to about 5 s. Any thread.
    virtual void STDMETHODCALLTYPE HangUp(BOOL bWait) = 0;
    // Drops the held request (command 404, no wait); an attempt under way runs to its end. Any thread.
    virtual void STDMETHODCALLTYPE CancelDial() = 0;
    // TRUE when a connection of the entry is active (enumerates the connections). Any thread.
    virtual BOOL STDMETHODCALLTYPE IsConnected() = 0;
    // TRUE while a request is held. Any thread.
    virtual BOOL STDMETHODCALLTYPE HasDialRequest() = 0;
    // EDialState. Any thread.
    virtual int STDMETHODCALLTYPE GetDialState() = 0;
};
