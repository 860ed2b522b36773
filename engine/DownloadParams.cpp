// CDownloadParams: the URL, target and options of one download.
#include "engine/DownloadParams.h"

#include <windows.h>
#include <wininet.h>

#include "classlib/UrlParse.h"
#include "core/PropertyTree.h"
#include "core/UrlText.h"
#include "core/UrlUtils.h"
#include "engine/IDownloadItem.h"

namespace {

bool LoginUsed(const CLoginInfo& login)
{
    return login.IsUsed();
}

} // namespace

CDownloadParams::CDownloadParams()
    : m_iScheme(SchemeNone), m_wPort(0xFFFF), m_iStartMode(StartScheduled), m_iPriority(PriorityNormal),
      m_iClientID(ClientNone), m_bSingleConnection(0), m_iResultID(-1), m_pResultItem(nullptr), m_dwFlags(0)
{
}

// The pointer must be null before the assignment, because SetResultItem releases the previous
// value.
CDownloadParams::CDownloadParams(const CDownloadParams& other) : m_pResultItem(nullptr)
{
    *this = other;
}

// Copies field by field, so a new member must be added here as well. The result item goes through
// SetResultItem to keep its reference count right.
CDownloadParams& CDownloadParams::operator=(const CDownloadParams& other)
{
    if (this == &other)
        return *this;
    m_csURL = other.m_csURL;
    m_csOriginalURL = other.m_csOriginalURL;
    m_csLocalFolder = other.m_csLocalFolder;
    m_csFileName = other.m_csFileName;
    m_csServer = other.m_csServer;
    m_csObject = other.m_csObject;
    m_csPrevServer = other.m_csPrevServer;
    m_iScheme = other.m_iScheme;
    m_wPort = other.m_wPort;
    m_iStartMode = other.m_iStartMode;
    m_login = other.m_login;
    m_iPriority = other.m_iPriority;
    m_iClientID = other.m_iClientID;
    m_bSingleConnection = other.m_bSingleConnection;
    m_iResultID = other.m_iResultID;
    SetResultItem(other.m_pResultItem);
    m_dwFlags = other.m_dwFlags;
    return *this;
}

CDownloadParams::~CDownloadParams()
{
    SetResultItem(nullptr);
}

void CDownloadParams::SetResultItem(IDownloadItem* item)
{
    // The new reference is taken first: if the same item is set again, releasing first could
    // destroy it.
    if (item)
        item->AddRef();
    if (m_pResultItem)
        m_pResultItem->Release();
    m_pResultItem = item;
}

// Works on local copies and changes members only after the last check, which is how a refused URL
// leaves the record untouched.
BOOL CDownloadParams::SetURL(LPCSTR url)
{
    if (!url)
        return FALSE;
    // The login part is taken off before the URL is parsed: a password may hold "@" or ":", which would
    // move the host the parser sees.
    CString withoutLogin = url;
    int loginStart = 0;
    int at = FindUrlLogin(url, &loginStart);
    if (at >= 0)
        withoutLogin.Delete(loginStart, at + 1 - loginStart);
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(withoutLogin, service, server, object, port))
        return FALSE;
    int scheme;
    if (service == AFX_INET_SERVICE_HTTP)
        scheme = SchemeHttp;
    else if (service == AFX_INET_SERVICE_FTP)
        scheme = SchemeFtp;
    else
        return FALSE;
    if (server.IsEmpty())
        return FALSE;
    if (object.IsEmpty() || object[0] != '/')
        object = "/" + object;
    // The URL text keeps the path as the URL gave it; the ftp path sent to the server is decoded once.
    CString encodedObject = object;
    if (scheme == SchemeFtp) {
        // One pass only: "%2520" becomes "%20", not a blank.
        UrlDecode(object);
        // A decoded line end or NUL would end the FTP command early and start another one.
        if (HasLineEndOrNul(object))
            return FALSE;
    }

    // Parsed from the full URL into a copy, so a refused login does not spoil the one already set.
    CLoginInfo login = m_login;
    if (!login.ParseFromURL(url))
        return FALSE;

    CString rebuilt;
    CString hostPort = server;
    WORD defaultPort = scheme == SchemeHttp ? 80 : 21;
    // The default port is left out of the text: http on 80 gives "host", on 8080 "host:8080".
    if (port != 0 && port != defaultPort)
        hostPort.AppendFormat(":%u", (unsigned)port);
    rebuilt.Format("%s://%s%s%s", scheme == SchemeHttp ? "http" : "ftp", (const char*)login.GetURLPrefix(),
                   (const char*)hostPort, (const char*)encodedObject);

    // Must come before m_csServer is overwritten below.
    m_csPrevServer = m_csServer;
    m_csURL = rebuilt;
    m_iScheme = scheme;
    m_csServer = server;
    m_csObject = object;
    m_wPort = port ? port : defaultPort;
    m_login = login;
    // A name that is already set stays, so a redirect does not rename the target. The derived name
    // comes from the still encoded URL.
    if (m_csFileName.IsEmpty())
        m_csFileName = DeriveFileName(rebuilt);
    return TRUE;
}

// An empty folder also gets the backslash, so the result is then "\" and the name.
CString CDownloadParams::GetLocalPath() const
{
    CString path = m_csLocalFolder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path + m_csFileName;
}

// Splits at the last separator of either kind: "D:\dl\a.bin" gives "D:\dl\" and "a.bin". Without a
// separator the folder becomes empty, unless a drive colon is present.
void CDownloadParams::SetLocalPath(LPCSTR path)
{
    if (!path)
        return;
    CString text = path;
    int slash = -1;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '/' || text[i] == '\\')
            slash = i;
    // "C:a.bin" splits after the colon, into "C:" and "a.bin".
    if (slash < 0 && text.GetLength() >= 2 && text[1] == ':')
        slash = 1;
    m_csLocalFolder = text.Left(slash + 1);
    // A path on the disk names its file as it is: "%41" in it is no escape (a moved "a%41.bin" stays so).
    m_csFileName = MakeSafeName(text.Mid(slash + 1), false);
}

void CDownloadParams::SetFileName(LPCSTR name)
{
    m_csFileName = MakeSafeFileName(name);
}

// The check reads m_iScheme, so SetURL has to run first for its result to mean anything.
BOOL CDownloadParams::SetFlags(DWORD flags)
{
    m_dwFlags = flags;
    return !(flags & DownloadFlagWholeFile) || m_iScheme == SchemeHttp;
}

// Server, object, scheme and port are not written, because Load gets them again by parsing
// URL_remote. The start mode and the single-connection setting are not stored either.
BOOL CDownloadParams::Save(CPropertyTree& tree) const
{
    if (!tree.AddString("URL_original", StripUrlPassword(m_csOriginalURL)) ||
        !tree.AddString("URL_remote", StripUrlPassword(m_csURL)) ||
        !tree.AddString("LocalFolder", m_csLocalFolder) || !tree.AddNumber("Prior", (UINT)m_iPriority) ||
        !tree.AddNumber("ClientID", (UINT)m_iClientID) || !tree.AddString("csPrevServer", m_csPrevServer))
        return FALSE;
    if (!m_csFileName.IsEmpty() && !tree.AddString("FileName", m_csFileName))
        return FALSE;
    if (LoginUsed(m_login) && !m_login.Save(tree))
        return FALSE;
    tree.AddNumber("Flags", m_dwFlags);
    return TRUE;
}

// The order matters. The file name is read before SetURL, which would otherwise derive one, while
// the previous server and the login are set after it because SetURL changes both. A missing URL or
// folder gives FALSE before any member is touched.
BOOL CDownloadParams::Load(CPropertyTree& tree)
{
    CString original, remote, folder, prevServer;
    if (!tree.GetString("URL_original", &original) || !tree.GetString("URL_remote", &remote) ||
        !tree.GetString("LocalFolder", &folder))
        return FALSE;
    tree.GetString("csPrevServer", &prevServer);
    m_csOriginalURL = original;
    m_csLocalFolder = folder;
    CString fileName;
    if (tree.GetString("FileName", &fileName))
        m_csFileName = MakeSafeName(fileName, false);
    if (!SetURL(remote)) {
        // Kept as it is, so that the entry survives the next save; the download fails when it starts.
        m_csURL = remote;
    }
    m_csPrevServer = prevServer;
    int value = -1;
    // An entry without an owner, or with -1, becomes a user download, so that Save keeps it in the
    // list file.
    if (!tree.GetNumber("ClientID", &value) || value == -1)
        value = ClientUser;
    m_iClientID = value;
    value = PriorityNormal;
    // Values outside the range are clamped, so 12 becomes 10 and a negative number 0. Without the
    // entry the priority stays as it was.
    if (tree.GetNumber("Prior", &value))
        m_iPriority = value < PriorityLowest ? PriorityLowest : value > PriorityHighest ? PriorityHighest : value;
    if (tree.GetNumber("Flags", &value))
        m_dwFlags = (DWORD)value;
    return m_login.Load(tree);
}
