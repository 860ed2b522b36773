// The status table, priorities and the texts of the status column.
#include "engine/DownloadParams.h"

#include <windows.h>

#include "engine/IDownloadItem.h"
#include "core/FormatUtils.h"

namespace {

// Turns status codes, priorities and sizes into display text, string ids and bitmap numbers. The
// low 16 bits of a code index one table, so a lookup by code masks out the row and checks its
// range before reading. Texts come from the module's string resources first and from built-in
// English ones when the resource has none. The formatters for an item's status, a priority and a
// size all draw their words through that same text lookup.
struct CStatusRow
{
    DWORD code;
    UINT stringId;
    int bitmap;
    const char* text;
};

// The order must follow the low 16 bits of the codes: StatusTimeout is 0x151000B, so its row is
// 0xB, index 11 here. A new status goes at the end with StatusRowCount raised; a row put in
// between would shift the text and bitmap of all rows after it.
const CStatusRow g_statusTable[StatusRowCount] = {
    {StatusNone, 61281, 206, " "},
    {StatusWaiting, 61300, 203, "Waiting"},
    {StatusRedirecting, 61301, 205, "Redirecting"},
    {StatusLookingForSite, 61259, 204, "Looking for site"},
    {StatusSiteNotFound, 61285, 201, "Site is not found"},
    {StatusFinished, 61303, 141, "Finished"},
    {StatusPaused, 61304, 202, "Paused"},
    {StatusDownloading, 61305, 209, "Downloading"},
    {StatusConnecting, 61260, 210, "Connecting"},
    {StatusFileNotFound, 61306, 201, "File not found"},
    {StatusUnauthorized, 61307, 207, "Unauthorized"},
    {StatusTimeout, 61296, 201, "Timeout"},
    {StatusCouldNotCreateFile, 61308, 201, "Could not create file"},
    {StatusWaitForUser, 61309, 208, "Wait for user"},
    {StatusForbidden, 61311, 201, "Forbidden"},
    {StatusServerError, 61312, 201, "Server error"},
    {StatusCantConnect, 61313, 211, "Can't connect"},
    {StatusAborted, 61320, 212, "Aborted"},
    {StatusNotAvailable, 63349, 213, "Not available"},
    {StatusFileTooBig, 61344, 214, "File is too big"},
    {StatusDeleted, 61353, 224, "Deleted"},
    {StatusMoving, 61354, 225, "Moving"},
    {StatusTargetExists, 61360, 226, "Target file exists"},
    {StatusRelocationFailed, 61367, 227, "Relocation failed"},
    {StatusTemporarilyUnavailable, 61376, 228, "Temporarily unavailable"},
    {StatusDuplicate, 61382, 240, "Duplicate"},
    {StatusFailed, 61310, 201, "Failed"},
    {StatusScheduled, 61390, 202, "Scheduled"},
};

struct CTextEntry
{
    UINT id;
    const char* text;
};

const CTextEntry g_texts[] = {
    {IDS_ATTEMPT_FORMAT, "Attempt %d"},
    {IDS_SECTIONS_FORMAT, " (%d sections)"},
    {IDS_BYTES_FORMAT, " (%s bytes)"},
    {IDS_PRIORITY_LOWEST, "Lowest"},
    {IDS_PRIORITY_NORMAL, "Normal"},
    {IDS_PRIORITY_HIGHEST, "Highest"},
};

bool IsRow(int row) { return row >= 0 && row < StatusRowCount; }

} // namespace

DWORD GetStatusCode(int row)
{
    return IsRow(row) ? g_statusTable[row].code : (DWORD)StatusNone;
}

UINT GetStatusStringIdAt(int row)
{
    // 0xFFFF marks a row outside the table, as for code 0xFFFFFFFF, whose low 16 bits give row
    // 65535.
    return IsRow(row) ? g_statusTable[row].stringId : 0xFFFF;
}

UINT GetStatusStringId(DWORD code)
{
    return GetStatusStringIdAt(GetStatusRow(code));
}

int GetStatusBitmap(DWORD code)
{
    int row = GetStatusRow(code);
    return IsRow(row) ? g_statusTable[row].bitmap : -1;
}

CString GetDownloadText(UINT id)
{
    char buffer[512];
    int n = ::LoadStringA(::GetModuleHandleA(nullptr), id, buffer, (int)sizeof buffer);
    if (n > 0)
        return CString(buffer, n);
    // The resource has no such string, so the built-in texts are searched, the formats before the
    // status rows. An id found in neither gives an empty string.
    for (const CTextEntry& e : g_texts)
        if (e.id == id)
            return e.text;
    for (const CStatusRow& r : g_statusTable)
        if (r.stringId == id)
            return r.text;
    return CString();
}

CString GetStatusText(DWORD code)
{
    int row = GetStatusRow(code);
    return IsRow(row) ? GetDownloadText(g_statusTable[row].stringId) : CString();
}

int GetPriorityCount()
{
    return PriorityHighest + 1;
}

CString FormatPriority(int priority)
{
    // Stays 0 for a priority without a name, which is then shown as a bare number.
    UINT id = 0;
    if (priority == PriorityLowest)
        id = IDS_PRIORITY_LOWEST;
    else if (priority == PriorityNormal)
        id = IDS_PRIORITY_NORMAL;
    else if (priority == PriorityHighest)
        id = IDS_PRIORITY_HIGHEST;
    CString text;
    if (id)
        text.Format("%d (%s)", priority, (const char*)GetDownloadText(id));
    else
        text.Format("%d", priority);
    return text;
}

// With the built-in texts, a third attempt downloading over four connections gives "Attempt 3 /
// Downloading (4 sections)". A super status other than StatusNone takes the place of the attempt
// part, and a first attempt shows no prefix.
CString FormatDownloadStatus(IDownloadItem* item)
{
    CString text;
    if (!item)
        return text;
    DWORD super = item->GetSuperStatus();
    if (super == StatusNone) {
        int attempt = item->GetAttempt();
        if (attempt > 1)
            text.Format(GetDownloadText(IDS_ATTEMPT_FORMAT), attempt);
    } else {
        text = GetStatusText(super);
    }
    if (!text.IsEmpty())
        text += " / ";
    DWORD status = item->GetStatus();
    text += GetStatusText(status);
    int connections = item->GetConnectionCount();
    if (status == StatusDownloading && connections > 1)
        text.AppendFormat(GetDownloadText(IDS_SECTIONS_FORMAT), connections);
    return text;
}

CString FormatSizeWithBytes(ULONGLONG size)
{
    // The count is made into text first because IDS_BYTES_FORMAT takes a %s; a translated string
    // must keep that placeholder.
    CString digits;
    digits.Format("%llu", (unsigned long long)size);
    CString text = FormatFileSize(size, 0);
    text.AppendFormat(GetDownloadText(IDS_BYTES_FORMAT), (const char*)digits);
    return text;
}
