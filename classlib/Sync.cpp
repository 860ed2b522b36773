/*
 * Wraps a Win32 event, and adds a scoped lock that drives any synchronisation object through its
 * Lock and Unlock. The event's methods return FALSE when creation failed and left a null handle.
 */
#include "classlib/Sync.h"

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, const char* lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : m_hObject(::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName))
{
}

CEvent::~CEvent()
{
    if (m_hObject != nullptr)
        ::CloseHandle(m_hObject);
}

BOOL CEvent::SetEvent() { return m_hObject != nullptr && ::SetEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return m_hObject != nullptr && ::ResetEvent(m_hObject); }
BOOL CEvent::PulseEvent() { return m_hObject != nullptr && ::PulseEvent(m_hObject); }

BOOL CEvent::Lock(DWORD dwTimeout)
{
    return m_hObject != nullptr && ::WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0;
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject), m_bAcquired(FALSE)
{
    if (bInitialLock)
        Lock();
}

BOOL CSingleLock::Lock(DWORD dwTimeout)
{
    // A second Lock while held returns TRUE without locking again, so one Unlock releases it; a
    // null object gives FALSE.
    if (m_pObject == nullptr || m_bAcquired)
        return m_bAcquired;
    m_bAcquired = m_pObject->Lock(dwTimeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock()
{
    // A refused unlock leaves the lock marked as held, so the destructor tries once more.
    if (m_pObject != nullptr && m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}
