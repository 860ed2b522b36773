// Synchronisation objects: critical section, event and a scoped lock over either.
// Each wrapper owns its kernel object and frees it in its destructor; none may be copied.
#pragma once

#include <windows.h>

class CSyncObject
{
public:
    virtual ~CSyncObject() {}
    // Blocks until the object is acquired or the time-out passes; TRUE when acquired.
    virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;

protected:
    CSyncObject() {}

private:
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;
};

// Re-entrant: the owning thread may lock again and must unlock as often. Lock ignores the time-out.
class CCriticalSection : public CSyncObject
{
public:
    CCriticalSection() { ::InitializeCriticalSection(&m_sect); }
    ~CCriticalSection() override { ::DeleteCriticalSection(&m_sect); }

    BOOL Lock(DWORD dwTimeout = INFINITE) override { ::EnterCriticalSection(&m_sect); return TRUE; }
    BOOL Unlock() override { ::LeaveCriticalSection(&m_sect); return TRUE; }
    operator CRITICAL_SECTION*() { return &m_sect; }

private:
    CRITICAL_SECTION m_sect;
};

// An event object. Lock waits for it; Unlock does nothing (events have no owner).
class CEvent : public CSyncObject
{
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, const char* lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);
    ~CEvent() override;

    BOOL SetEvent();
    BOOL ResetEvent();
    BOOL PulseEvent();
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override { return TRUE; }

    operator HANDLE() const { return m_hObject; }
    HANDLE m_hObject;
};

// Scoped lock: locks in the constructor when asked to and unlocks in the destructor when still locked.
class CSingleLock
{
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock() { Unlock(); }

    BOOL Lock(DWORD dwTimeout = INFINITE);
    BOOL Unlock();
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    CSyncObject* m_pObject;
    BOOL m_bAcquired;
};
