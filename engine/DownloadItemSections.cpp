// CDownloadItem: sections, connections and the choice of the next gap to fetch.
#include "engine/DownloadItem.h"

#include "core/ProxyInfo.h"
#include "core/TrafficMode.h"
#include "engine/FtpTransfer.h"
#include "engine/HttpTransfer.h"
#include "engine/ISocketEngine.h"
#include "engine/ITransferConnection.h"

namespace {

// A half-open range. The 64-bit bounds keep sums such as start + length from wrapping near the 4
// GB limit.
struct CGap
{
    ULONGLONG start;
    ULONGLONG end;   // one past the last byte
    ULONGLONG Size() const { return end - start; }
};

} // namespace

// Subtracts the covered ranges from the whole file, takes the largest gap left and places a
// section of at most fileSize / sectionsPerDownload bytes in it. With 1000 bytes, 4 sections and
// 0..299 covered, the gap is 300..999 and the length 250, so the section starts in the middle at
// 650 and ends at 899. The outputs are written only on success.
bool CDownloadItem::ChooseSection(DWORD fileSize, int sectionsPerDownload, const CByteRangeArray& coveredIn,
                                  DWORD* startOut, DWORD* lengthOut)
{
    if (sectionsPerDownload <= 0 || fileSize == 0 || fileSize == 0xFFFFFFFF)
        return false;
    CByteRangeArray covered;
    covered.Copy(coveredIn);
    MergeRanges(covered);

    std::vector<CGap> gaps;
    gaps.push_back({0, fileSize});
    for (int c = 0; c < covered.GetSize(); ++c) {
        ULONGLONG cs = covered[c].m_dwStart, ce = covered[c].End();
        // An empty range inside a gap would pass the overlap test below and split the gap in two
        // for nothing.
        if (cs == ce)
            continue;
        for (size_t g = 0; g < gaps.size();) {
            CGap& gap = gaps[g];
            if (!(cs < gap.end && gap.start < ce)) {
                ++g;
                continue;
            }
            if (cs <= gap.start) {
                if (ce >= gap.end) {
                    // The next gap moves into this place, so g must not advance.
                    gaps.erase(gaps.begin() + g);
                    continue;
                }
                gap.start = ce;   // the gap keeps the part after the covered range (and shrinks)
            } else {
                // Covering 100..199 of a gap 0..999 leaves 0..99 here and adds 200..999 at the
                // end. The push may reallocate the vector and leave the reference "gap" dangling,
                // hence the index in the next statement.
                if (ce < gap.end)
                    gaps.push_back({ce, gap.end});
                gaps[g].end = cs;
            }
            ++g;
        }
    }

    int best = -1;
    // The strict comparison keeps the first of several gaps of equal size.
    for (size_t g = 0; g < gaps.size(); ++g)
        if (gaps[g].Size() > 0 && (best < 0 || gaps[g].Size() > gaps[(size_t)best].Size()))
            best = (int)g;
    if (best < 0)
        return false;
    const CGap& gap = gaps[(size_t)best];

    // Rounded down, so a few bytes can be left over: 10 bytes in 3 sections gives a length of 3. A
    // later call takes the small gap that remains as a whole.
    ULONGLONG length = fileSize / (DWORD)sectionsPerDownload;
    ULONGLONG start;
    if (length >= gap.Size()) {
        start = gap.start;
        // A gap at the start of the file, or one among many gaps, is filled from its beginning.
        // Otherwise the section starts in the middle, which leaves the first half to whatever is
        // already fetching up to the gap.
        length = gap.Size();
    } else if ((int)gaps.size() >= sectionsPerDownload || gap.start == 0) {
        start = gap.start;
    } else {
        start = gap.start + gap.Size() / 2;
        // Keeps the section inside the gap: for 700..999 and a length of 250, the middle 850 would
        // run to 1100, so the start moves back to 750.
        if (start + length > gap.end)
            start = gap.end - length;
    }
    if (length == 0 || start >= 0xFFFFFFFF || start + length > fileSize)
        return false;
    *startOut = (DWORD)start;
    *lengthOut = (DWORD)length;
    return true;
}

// Opens at most one connection per call. Phase 0 opens a first connection and goes to phase 1, and
// sections are added only in phase 2. TRUE means that a section was attached; opening the first
// connection alone still gives FALSE.
BOOL CDownloadItem::AddSection()
{
    if (IsFinished())
        return FALSE;
    if (m_bWholeFile && GetConnectionCount() > 0)
        return FALSE;
    if (GetOpenSocketCount() >= MaxOpenSocketsForNewConnection)
        return FALSE;

    if (m_iAddressState != 2) {
        // State 1 already counts as active in IsActive, so no second lookup is started. The state
        // is tested again below because ResolveAddress may have changed it.
        if (m_iAddressState != 1 && m_dwStatus != StatusSiteNotFound)
            ResolveAddress();
        if (m_iAddressState != 2)
            return FALSE;
    }
    DWORD status = m_dwStatus;
    // An error stops new connections unless it is marked transient; a blocked status stops them in
    // either case.
    if ((IsErrorStatus(status) && !(status & StatusFlagTransient)) || (status & StatusFlagBlocked))
        return FALSE;

    {
        CDownloadItemLock l(&m_lock);
        int n = m_connections.GetSize();
        // Connections are started one after another: the newest must be receiving before the next
        // is opened.
        if (n > 0 && m_connections[n - 1]->GetState() != TransferReceiving)
            return FALSE;
    }

    if (m_iPhase == 0) {
        // Set before the connection is created, and put back to 0 if that fails so that a later
        // call tries again.
        m_iPhase = 1;
        ITransferConnection* connection = CreateConnection(0, 0);
        if (connection) {
            AttachConnection(connection);
            connection->Release();
        } else {
            m_iPhase = 0;
        }
    }
    if (m_iPhase != 2)
        return FALSE;

    SetStatus(StatusDownloading);
    // Without a known size the file cannot be divided.
    if (m_dwFileSize == 0xFFFFFFFF)
        return FALSE;

    int limit = GetConnectionLimit();
    CByteRangeArray covered;
    int active = 0;
    {
        CDownloadItemLock l(&m_lock);
        // The written ranges and the ranges assigned to connections are gathered under one lock.
        // Both count as covered, so ChooseSection does not hand out bytes that another connection
        // is to fetch.
        covered.Copy(m_ranges);
        for (int i = 0; i < m_connections.GetSize(); ++i) {
            ITransferConnection* c = m_connections[i];
            if (!c->IsClosed())
                ++active;
            if (c->HasRange()) {
                // GetRangeEnd is the last byte itself, so 0..99 has the length 100. The cast comes
                // before the + 1, since a DWORD of 0xFFFFFFFF would wrap to 0.
                ULONGLONG start = c->GetRangeStart(), end = (ULONGLONG)c->GetRangeEnd() + 1;
                if (end > start)
                    covered.Add(CByteRange(c->GetRangeStart(), (DWORD)(end - start)));
            }
        }
    }
    if (active >= limit || (m_params.m_bSingleConnection && active > 0))
        return FALSE;

    DWORD start = 0, length = 0;
    if (!ChooseSection(m_dwFileSize, (int)GetMaxSectPerDownload(), covered, &start, &length))
        return FALSE;
    // CreateConnection takes an inclusive end: start 650 and length 250 give 650..899.
    ITransferConnection* connection = CreateConnection(start, start + length - 1);
    if (!connection)
        return FALSE;
    AttachConnection(connection);
    // The list took its own reference in AttachConnection, so the one from CreateConnection is
    // given back.
    connection->Release();
    return TRUE;
}

// Gives the caller a reference to release, or null. An ftp URL goes through the HTTP transfer when
// the FTP proxy mode asks for it and the HTTP proxy is valid.
ITransferConnection* CDownloadItem::CreateConnection(DWORD start, DWORD end)
{
    CHTTPProxyInfo http = GetHTTP_ProxyInfo();
    CFTPProxyInfo ftp = GetFTP_ProxyInfo();
    int scheme = m_params.m_iScheme;
    bool useHttp = scheme == SchemeHttp || (scheme == SchemeFtp && http.IsValid() && ftp.m_eMode == FTPProxyViaHTTP);
    ITransferConnection* connection = nullptr;
    if (useHttp)
        connection = CreateHttpTransfer(this, start, end);
    else if (scheme == SchemeFtp)
        connection = CreateFtpTransfer(this, start, end);
    else
        SetStatus(StatusFailed);
    if (!connection)
        return nullptr;
    // A transfer still in its initial state did not get started, so it is dropped here and
    // reported as a failure.
    if (connection->GetState() == TransferNew) {
        connection->Close();
        connection->Release();
        return nullptr;
    }
    return connection;
}

void CDownloadItem::AttachConnection(ITransferConnection* connection)
{
    if (!connection)
        return;
    bool first;
    {
        CDownloadItemLock l(&m_lock);
        // Read before the Add and under the same lock, so only the connection that ends an empty
        // list sets StatusConnecting.
        first = m_connections.GetSize() == 0;
        connection->AddRef();
        m_connections.Add(connection);
    }
    if (first)
        SetStatus(StatusConnecting);
}

int CDownloadItem::GetConnectionCount()
{
    CDownloadItemLock l(&m_lock);
    return m_connections.GetSize();
}

BOOL CDownloadItem::GetConnection(int i, ITransferConnection** out)
{
    if (!out)
        return FALSE;
    // The reference is taken while the lock is held; otherwise Stop on another thread could
    // release the connection in between.
    CDownloadItemLock l(&m_lock);
    if (i < 0 || i >= m_connections.GetSize())
        return FALSE;
    *out = m_connections[i];
    (*out)->AddRef();
    return TRUE;
}

BOOL CDownloadItem::IsActive()
{
    return GetConnectionCount() > 0 || m_iAddressState == 1;
}

// Takes the connections out of the list under the lock, then closes them without it, so Close does
// not run with the item locked and other methods no longer find them.
void CDownloadItem::Stop()
{
    CArray<ITransferConnection*> connections;
    {
        CDownloadItemLock l(&m_lock);
        connections.Copy(m_connections);
        m_connections.RemoveAll();
    }
    for (int i = 0; i < connections.GetSize(); ++i) {
        connections[i]->Close();
        connections[i]->Release();
    }
    // The first connection had not led to phase 2, so the next AddSection must open it again.
    // Phase 2 is kept, and sections can go on directly.
    if (m_iPhase == 1)
        m_iPhase = 0;
    // Marks that no transfer is running: GetSpeed then gives 0 for an unfinished download.
    m_dwTransferStart = 0xFFFFFFFF;
    // A download that waits for the user, for a move or for an error to be retried keeps its status.
    DWORD status = m_dwStatus;
    if (!IsPaused() && !IsFinished() && !(status & StatusFlagBlocked) && !IsErrorStatus(status))
        SetStatus(StatusWaiting);
}

void CDownloadItem::RemoveConnection(int i)
{
    ITransferConnection* connection = nullptr;
    bool none;
    {
        CDownloadItemLock l(&m_lock);
        if (i < 0 || i >= m_connections.GetSize())
            return;
        connection = m_connections[i];
        m_connections.RemoveAt(i);
        none = m_connections.GetSize() == 0;
    }
    connection->Close();
    connection->Release();
    if (none && m_iPhase == 1) {
        m_iPhase = 0;
        m_dwTransferStart = 0xFFFFFFFF;
    }
}

// Asking for more connections than there are removes none.
void CDownloadItem::RemoveConnections(int n)
{
    if (n <= 0 || GetConnectionCount() < n)
        return;
    // The later connections move down after each removal, so index 0 is the next one each time.
    for (int k = 0; k < n; ++k)
        RemoveConnection(0);
    DWORD status = m_dwStatus;
    if (GetConnectionCount() == 0 && !IsPaused() && !IsFinished() && !(status & StatusFlagBlocked) &&
        !IsErrorStatus(status))
        SetStatus(StatusWaiting);
}

void CDownloadItem::DropFinishedConnections()
{
    CArray<ITransferConnection*> closed;
    bool none;
    {
        CDownloadItemLock l(&m_lock);
        for (int i = 0; i < m_connections.GetSize();) {
            if (m_connections[i]->IsClosed()) {
                // The reference passes from m_connections to this array and is released after the
                // lock is left.
                closed.Add(m_connections[i]);
                m_connections.RemoveAt(i);
            } else {
                ++i;
            }
        }
        none = m_connections.GetSize() == 0;
    }
    for (int i = 0; i < closed.GetSize(); ++i) {
        closed[i]->Close();
        closed[i]->Release();
    }
    if (none && m_iPhase == 1)
        m_iPhase = 0;
}

void CDownloadItem::GetSections(CByteRangeArray& written, CByteRangeArray& connections)
{
    written.RemoveAll();
    connections.RemoveAll();
    // One lock covers both arrays, so they show the same moment.
    CDownloadItemLock l(&m_lock);
    written.Copy(m_ranges);
    for (int i = 0; i < m_connections.GetSize(); ++i)
        connections.Add(CByteRange(m_connections[i]->GetRangeStart(), m_connections[i]->GetRangeLength()));
}

DWORD CDownloadItem::GetSpeed()
{
    DWORD startTick = m_dwTransferStart;
    if (!IsFinished()) {
        if (startTick == 0xFFFFFFFF)
            return 0;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x300 is
        // 1024 ms, so 1 second. A finished download skips this and keeps its last elapsed time.
        m_dwElapsed = (::GetTickCount() - startTick) / 1000;
    }
    DWORD elapsed = m_dwElapsed;
    // An average over whole seconds: 400000 bytes in 4500 ms count as 4 seconds and give 100000.
    // The first second gives 0.
    return elapsed ? m_dwReceived / elapsed : 0;
}

// A result of 0 can mean that nothing is left or that no speed is known yet.
DWORD CDownloadItem::GetTimeLeft()
{
    DWORD speed = GetSpeed();
    if (!speed)
        return 0;
    DWORD size = GetSize(), done = GetBytesDone();
    return size > done ? (size - done) / speed : 0;
}
