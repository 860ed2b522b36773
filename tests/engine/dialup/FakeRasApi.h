// A stand-in for the Remote Access Service (the platform's is a stub under Wine): a phone book of
// entries, a list of active connections, and a script of what each dial does. Results of a dial are
// reported on a thread of the fake, as the service does; every such thread is joined by Join() and by the
// destructor, so no test leaves one running.
#pragma once

#include <windows.h>
#include <ras.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/RasApi.h"

// Plays the service from memory: tests fill the phone book and the script, the code under test
// calls the IRasApi methods, and the tests then read back the recorded dials and hang-ups. Each
// Dial takes one step from the script; a step that reports starts a thread, which sleeps, calls
// the notify function and, on success, lists the connection. HangUp only marks a connection with
// an end time, and the next EnumConnections drops it once that time has come. One non-recursive
// mutex guards the lists, so it is never held during a callback or a join.
class CFakeRasApi : public IRasApi
{
public:
    enum EOutcome
    {
        Connects,           // reports RASCS_Connected after the delay
        FailsLater,         // reports an error (ERROR_NO_CARRIER) after the delay
        RefusedAtOnce,      // Dial returns an error, no handle
        RefusedWithHandle,  // Dial returns an error but hands out a handle (must be hung up)
        NeverReports,       // Dial starts and nothing is reported
    };

    struct Entry
    {
        std::string name, phone, user, password;
        bool passwordStored;
    };

    struct DialCall
    {
        std::string entry, phone, user, password;
        DWORD tick;
        // Stays 0 for RefusedAtOnce, the one outcome that creates no handle.
        HRASCONN handle;
    };

    // The dial threads use this object and its mutex, so they must end before the members are
    // destroyed.
    ~CFakeRasApi() override { Join(); }

    void AddEntry(const std::string& name, const std::string& phone, const std::string& user,
                  const std::string& password, bool passwordStored)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back({name, phone, user, password, passwordStored});
    }
    // Outcomes of the next dials, in order; when the script is empty a dial fails later.
    void Script(EOutcome outcome, DWORD delayMs = 50)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_script.push_back({outcome, delayMs});
    }
    // How long a hung-up connection stays listed.
    void SetHangUpLinger(DWORD ms) { m_hangUpLinger = ms; }

    std::vector<DialCall> Dials()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_dials;
    }
    std::vector<HRASCONN> HangUps()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_hangUps;
    }
    // Counts hung-up connections too, until an EnumConnections call removes those whose time is
    // over.
    size_t ConnectionCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_conns.size();
    }
    // Makes a connection of the entry active, as if dialed elsewhere.
    HRASCONN AddConnection(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        HRASCONN h = NewHandle();
        m_conns.push_back({entry, h, 0});
        return h;
    }

    void Join()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The threads are moved out under the lock and joined without it: a connecting thread
            // needs the mutex to list its connection, and joining while holding it would deadlock.
            // For the same reason of waiting on itself, a notify callback must not call Join().
            threads.swap(m_threads);
        }
        for (auto& t : threads)
            t.join();
    }

    // IRasApi
    DWORD Dial(RASDIALPARAMSA* pParams, RASDIALFUNC1 pfnNotify, HRASCONN* phConn) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Step step = {FailsLater, 50};
        if (!m_script.empty()) {
            step = m_script.front();
            m_script.pop_front();
        }
        // Every dial is recorded, refused ones included, with its tick, so tests can check the
        // count, the order and the pauses between attempts.
        DialCall call = {pParams->szEntryName, pParams->szPhoneNumber, pParams->szUserName, pParams->szPassword,
                         ::GetTickCount(), 0};
        if (step.outcome == RefusedAtOnce) {
            m_dials.push_back(call);
            return ERROR_PORT_NOT_AVAILABLE;
        }
        HRASCONN h = NewHandle();
        call.handle = h;
        m_dials.push_back(call);
        *phConn = h;
        if (step.outcome == RefusedWithHandle)
            return ERROR_PORT_NOT_AVAILABLE;
        if (step.outcome == NeverReports)
            return 0;
        // Copied because the thread runs after Dial has returned, when the caller's parameters may
        // be gone.
        std::string entry = pParams->szEntryName;
        bool connects = step.outcome == Connects;
        DWORD delay = step.delayMs;
        m_threads.emplace_back([this, h, entry, connects, delay, pfnNotify]() {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            // An intermediate state comes first, so the receiver must not take the first report
            // for the result. The callback runs without the lock, which lets it call back into
            // this object, for example HangUp.
            pfnNotify(h, 0, RASCS_OpenPort, 0, 0);
            if (connects) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    // Listed before RASCS_Connected is reported, so a receiver that enumerates on
                    // that report already finds the connection.
                    m_conns.push_back({entry, h, 0});
                }
                pfnNotify(h, 0, RASCS_Connected, 0, 0);
            } else {
                pfnNotify(h, 0, RASCS_ConnectDevice, ERROR_NO_CARRIER, 0);
            }
        });
        return 0;
    }

    DWORD HangUp(HRASCONN hConn) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hangUps.push_back(hConn);
        for (auto& c : m_conns)
            if (c.handle == hConn && !c.goneTick)
                c.goneTick = ::GetTickCount() + m_hangUpLinger;
        return 0;
    }

    DWORD EnumConnections(RASCONNA* pConns, DWORD* pcb, DWORD* pcConnections) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!pConns || pConns[0].dwSize != sizeof(RASCONNA))
            return ERROR_INVALID_SIZE;
        // Expired connections go before the size is computed, so the size asked for matches what
        // will be listed.
        Expire();
        DWORD need = (DWORD)(m_conns.size() * sizeof(RASCONNA));
        *pcConnections = 0;
        // The caller is told the size and tries again: with three connections and room for two,
        // *pcb becomes three times sizeof(RASCONNA) and nothing is written to the array. With no
        // connections the call succeeds with a count of 0.
        if (*pcb < need) {
            *pcb = need;
            return ERROR_BUFFER_TOO_SMALL;
        }
        for (size_t i = 0; i < m_conns.size(); ++i) {
            std::memset(&pConns[i], 0, sizeof(RASCONNA));
            pConns[i].dwSize = sizeof(RASCONNA);
            pConns[i].hrasconn = m_conns[i].handle;
            // The name field is one character longer than RAS_MaxEntryName and was just zeroed, so
            // even a cut name stays terminated.
            std::strncpy(pConns[i].szEntryName, m_conns[i].entry.c_str(), RAS_MaxEntryName);
        }
        *pcConnections = (DWORD)m_conns.size();
        *pcb = need;
        return 0;
    }

    DWORD EnumEntries(RASENTRYNAMEA* pEntries, DWORD* pcb, DWORD* pcEntries) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // As in the service, the caller sets dwSize in the first element to show which structure
        // version it uses.
        if (!pEntries || pEntries[0].dwSize != sizeof(RASENTRYNAMEA))
            return ERROR_INVALID_SIZE;
        DWORD need = (DWORD)(m_entries.size() * sizeof(RASENTRYNAMEA));
        *pcEntries = 0;
        if (*pcb < need) {
            *pcb = need;
            return ERROR_BUFFER_TOO_SMALL;
        }
        for (size_t i = 0; i < m_entries.size(); ++i) {
            std::memset(&pEntries[i], 0, sizeof(RASENTRYNAMEA));
            pEntries[i].dwSize = sizeof(RASENTRYNAMEA);
            std::strncpy(pEntries[i].szEntryName, m_entries[i].name.c_str(), RAS_MaxEntryName);
        }
        *pcEntries = (DWORD)m_entries.size();
        return 0;
    }

    DWORD GetEntryProperties(const char* pszEntry, RASENTRYA* pEntry, DWORD* pcbEntry) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Entry* e = Find(pszEntry);
        if (!e)
            return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
        if (!pEntry || *pcbEntry < sizeof(RASENTRYA) || pEntry->dwSize != sizeof(RASENTRYA))
            return ERROR_BUFFER_TOO_SMALL;
        std::strncpy(pEntry->szLocalPhoneNumber, e->phone.c_str(), RAS_MaxPhoneNumber);
        return 0;
    }

    DWORD GetEntryDialParams(RASDIALPARAMSA* pParams, BOOL* pbPasswordStored) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const Entry* e = Find(pParams->szEntryName);
        if (!e)
            return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
        std::strncpy(pParams->szUserName, e->user.c_str(), UNLEN);
        // An entry without a stored password yields an empty one, even if AddEntry was given a
        // password.
        std::strncpy(pParams->szPassword, e->passwordStored ? e->password.c_str() : "", PWLEN);
        *pbPasswordStored = e->passwordStored ? TRUE : FALSE;
        return 0;
    }

private:
    struct Step
    {
        EOutcome outcome;
        DWORD delayMs;
    };
    struct Conn
    {
        std::string entry;
        HRASCONN handle;
        DWORD goneTick;   // 0 while up; else the tick from which it is no longer listed
    };

    // Handles are never 0 and never repeat within a test's few dials: the first is 0x1004, the
    // next 0x1008. Call with the mutex held.
    HRASCONN NewHandle() { return (HRASCONN)(DWORD_PTR)(0x1000 + 4 * (++m_nextHandle)); }
    // Ignores case as the service does; the first of several equal names wins and a null name
    // finds nothing. The pointer is valid only while the mutex is held, since AddEntry may move
    // the entries.
    const Entry* Find(const char* name) const
    {
        for (const auto& e : m_entries)
            if (name && ::lstrcmpiA(e.name.c_str(), name) == 0)
                return &e;
        return nullptr;
    }
    void Expire()
    {
        DWORD now = ::GetTickCount();
        for (size_t i = 0; i < m_conns.size();) {
            // The signed difference survives the wrap of the tick counter: with goneTick 0x10 and
            // now 0xFFFFFFF0 it is -32, so the connection stays listed until now reaches 0x10.
            if (m_conns[i].goneTick && (LONG)(now - m_conns[i].goneTick) >= 0)
                m_conns.erase(m_conns.begin() + i);
            else
                ++i;
        }
    }

    std::mutex m_mutex;
    std::vector<Entry> m_entries;
    std::deque<Step> m_script;
    std::vector<DialCall> m_dials;
    std::vector<HRASCONN> m_hangUps;
    std::vector<Conn> m_conns;
    std::vector<std::thread> m_threads;
    DWORD m_hangUpLinger = 0;
    int m_nextHandle = 0;
};
