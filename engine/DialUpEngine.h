// The dial-up engine: dials the phone-book entry of the setting csActiveDialUp through the Remote Access
// Service (engine/RasApi.h), repeats failed attempts after the request's delay, hangs up, and tells the
// downloader when the line is up (EventConnected) so that downloads that failed for want of a network
// start again.
//
// The main frame starts it with StartDialUpEngine (suspended) and registers it under SID_DialUpEngine.
// Commands, the 500 ms timer and the login prompt (engine/DialUpLoginPrompt.h) run on the engine thread;
// the prompt holds the thread while it is open. RAS reports on a thread of its own, which only posts the
// result (command 403). IsConnected, HasDialRequest and GetDialState may be called from any thread.
//
// Log entries go to the downloader (EventLog): 14 with the entry name when a dial starts, 15 "Dial-Up
// connection established", 16 "Dial-Up connection disconnected", 17 "Dial-Up connection failed".
// Passwords are never logged.
#pragma once

#include <windows.h>
#include <ras.h>

#include <atomic>

#include "classlib/String.h"
#include "classlib/Sync.h"
#include "core/Engine.h"
#include "core/LogTypes.h"
#include "engine/IDialUpEngine.h"

struct IDownloader;

class CDialUpEngine : public CEngine, public IDialUpEngine
{
    DECLARE_DYNCREATE(CDialUpEngine)

public:
    CDialUpEngine();
    ~CDialUpEngine() override;   // frees a request still held

    // IUnknown (one count with the engine): IUnknown, IEngine, IDialUpEngine.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDialUpEngine (engine/IDialUpEngine.h)
    void STDMETHODCALLTYPE Dial(CDialRequest* pRequest) override;
    void STDMETHODCALLTYPE HangUp(BOOL bWait) override;
    void STDMETHODCALLTYPE CancelDial() override;
    BOOL STDMETHODCALLTYPE IsConnected() override;
    BOOL STDMETHODCALLTYPE HasDialRequest() override;
    int STDMETHODCALLTYPE GetDialState() override;

    // Attempts made for the request held now (or the last one). Any thread; for views and tests.
    int GetAttempts() const { return m_nAttempts.load(); }

    // How long a hang-up waits at most for the connection to go, in milliseconds.
    static const DWORD HangUpWait = 5000;
    // Period of the engine's timer.
    static const DWORD TimerInterval = 500;

protected:
    void OnStart() override;
    void OnStop() override;
    void OnCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnDiscardCommand(int nType, void* pObject, DWORD dwParam) override;
    void OnTimer(CEngineTimer* pTimer) override;

private:
    void TakeRequest(CDialRequest* pRequest);
    void DropRequest();
    enum EPrepareResult
    {
        PrepareReady,
        PrepareFailed,     // a phone-book call failed: a failed attempt
        PrepareDeclined,   // the user cancelled the login
    };

    void StartAttempt();
    EPrepareResult PrepareDialParams(const CString& csEntry, RASDIALPARAMSA& params);
    BOOL ReadPhoneNumber(const CString& csEntry, CString& csPhone);
    void EndFailedAttempt();
    void OnDialResult(BOOL bConnected, HRASCONN hConn);
    void DoHangUp();
    void Log(const char* pszText, int nType);
    void SetConnection(HRASCONN hConn);
    HRASCONN GetConnection();
    BOOL RefreshConnection();   // looks the entry's connection up; updates the connection handle

    static void WINAPI RasNotify(HRASCONN hConn, UINT uMsg, RASCONNSTATE state, DWORD dwError,
                                 DWORD dwExtendedError);

    CDialRequest* m_pRequest;           // owned; engine thread only
    std::atomic<bool> m_bHasRequest;    // mirror of m_pRequest for other threads
    std::atomic<int> m_nDialState;      // EDialState
    IDownloader* m_pDownloader;         // counted
    CCriticalSection m_connLock;        // guards m_hConn (IsConnected writes it from any thread)
    HRASCONN m_hConn;                   // the entry's connection, 0 when none known
    HRASCONN m_hDialConn;               // the dial under way; engine thread only
    bool m_bDialForRequest;             // the dial under way belongs to the request held now
    std::atomic<int> m_nAttempts;
    DWORD m_dwLastAttemptEnd;           // GetTickCount at the end of the last attempt
    CEngineTimer* m_pTimer;
};

// Creates the dial-up engine's thread suspended and returns its IEngine face with the creation reference
// (null on failure). The caller registers it under SID_DialUpEngine (which starts it), then releases that
// reference.
IEngine* StartDialUpEngine();
