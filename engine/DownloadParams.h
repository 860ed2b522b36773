// What one download fetches and where it goes, the status codes every download carries, the eleven
// priority levels and the texts the user interface shows for them.
//
// CDownloadParams is a plain record: it is built by whoever asks for a download, handed to the downloader
// (IDownloader::AddDownload), copied into the download object and written into the list file. It has no
// lock of its own; the download object guards its copy with the item lock.
#pragma once

#include "classlib/Types.h"
#include "classlib/String.h"
#include "engine/DownloadStatus.h"
#include "engine/LoginInfo.h"

class CPropertyTree;
struct IDownloadItem;


// Status table access. Rows outside 0..27 give StatusNone, 0xFFFF and -1.
DWORD GetStatusCode(int row);
UINT GetStatusStringIdAt(int row);
UINT GetStatusStringId(DWORD code);
int GetStatusBitmap(DWORD code);
// The text of a status (the string of its row); empty for an unknown row. Safe from any thread.
CString GetStatusText(DWORD code);

// String-table ids of the texts used here (the texts are built in, so they work before resources load).
enum EDownloadTextId : UINT
{
    IDS_ATTEMPT_FORMAT = 61373,     // "Attempt %d"
    IDS_SECTIONS_FORMAT = 61239,    // " (%d sections)"
    IDS_BYTES_FORMAT = 61218,       // " (%s bytes)"
    IDS_PRIORITY_LOWEST = 61358,    // "Lowest"
    IDS_PRIORITY_NORMAL = 61356,    // "Normal"
    IDS_PRIORITY_HIGHEST = 61357,   // "Highest"
};
// The built-in text of one of the ids above or of a status row's string id; empty when unknown.
CString GetDownloadText(UINT id);

// ---------------------------------------------------------------------------------------------------------
// Priorities 0 (lowest) .. 10 (highest); 5 is the default; 10 always runs.
const int PriorityLowest = 0;
const int PriorityNormal = 5;
const int PriorityHighest = 10;
int GetPriorityCount();                  // 11
CString FormatPriority(int priority);    // "5 (Normal)", "7"

// The status column of a download ("Attempt 3 / Connecting", "Downloading (3 sections)"); empty for null.
CString FormatDownloadStatus(IDownloadItem* item);
// "1.50 MB (1572864 bytes)".
CString FormatSizeWithBytes(ULONGLONG size);

// ---------------------------------------------------------------------------------------------------------
// URL schemes of CDownloadParams::m_iScheme.
const int SchemeNone = -1;
const int SchemeFtp = 1;
const int SchemeHttp = 3;

// Start modes.
const int StartNormal = 0;
const int StartScheduled = 1;
const int StartPaused = 2;

// Owners of a download (ClientID).
const int ClientNone = -1;   // a record the downloader refuses
const int ClientUser = 1;    // listed and saved
const int ClientSearch = 3;  // a page fetched by the Internet search: hidden, never saved, never renamed

// Flags bit 0: fetch the whole file in one request, without sections and without resuming (http only).
const DWORD DownloadFlagWholeFile = 1;

class CDownloadParams
{
public:
    CDownloadParams();
    CDownloadParams(const CDownloadParams& other);           // takes its own reference on the result item
    CDownloadParams& operator=(const CDownloadParams& other);
    ~CDownloadParams();                                      // releases the result item

    // Parses and normalises the URL (scheme, server, object path, port, login) and derives a file name when
    // none is set. The rebuilt URL keeps the path as given (an ftp object path is decoded once, the URL text
    // not at all) and carries the user name but never the password. FALSE for null, an unparsable URL, a
    // scheme other than http and ftp, an ftp path that decodes to CR, LF or NUL, or a login refused by
    // CLoginInfo::ParseFromURL; on FALSE nothing at all is changed.
    BOOL SetURL(LPCSTR url);

    // Folder + backslash + file name.
    CString GetLocalPath() const;
    // Splits a full path into folder (with its trailing backslash) and file name, made safe as SetFileName
    // does but not decoded: a path on the disk holds no %XX escapes.
    void SetLocalPath(LPCSTR path);
    // Decodes %XX once and makes the name safe: only the part after the last "\" or "/", the characters
    // : * ? " < > | and control characters replaced by "_", trailing dots and blanks removed, "." / ".." and
    // device names (CON, NUL, COM1, ...) refused (the name becomes empty). Never a path outside the folder.
    void SetFileName(LPCSTR name);
    // Stores the flags; FALSE (flags stored all the same) when bit 0 is asked for a non-http URL.
    BOOL SetFlags(DWORD flags);

    // The record's part of a download's "DNL" node of the list file. URL values are written without the
    // password of a "user:password@" prefix (StripUrlPassword); the password lives only in the protected
    // LOGIN group.
    BOOL Save(CPropertyTree& tree) const;
    BOOL Load(CPropertyTree& tree);

    // Sets the result item, taking a reference and releasing the previous one.
    void SetResultItem(IDownloadItem* item);

    // The file name a URL gives (empty when none can be derived); already made safe as SetFileName does.
    static CString DeriveFileName(LPCSTR url);
    // The name SetFileName would store for the given text.
    static CString MakeSafeFileName(LPCSTR name);
    // The same, %XX decoded first only when decode is set (a name from a URL; not one from a disk path).
    static CString MakeSafeName(const CString& name, bool decode);

public:
    CString m_csURL;             // current URL, normalised, without a password; changes on redirects
    CString m_csOriginalURL;     // the URL as first given; a restart goes back to it
    CString m_csLocalFolder;
    CString m_csFileName;        // %XX-decoded and safe
    CString m_csServer;
    CString m_csObject;          // path and query, beginning with "/"
    CString m_csPrevServer;      // the server before the last SetURL
    int m_iScheme;               // SchemeFtp, SchemeHttp, SchemeNone
    WORD m_wPort;                // 0xFFFF: not set
    int m_iStartMode;            // StartNormal, StartScheduled, StartPaused
    CLoginInfo m_login;
    int m_iPriority;             // 0..10
    int m_iClientID;             // ClientUser, ClientSearch, ClientNone
    BYTE m_bSingleConnection;    // never more than one connection
    int m_iResultID;             // filled in by IDownloader::AddDownload
    IDownloadItem* m_pResultItem;// filled in by IDownloader::AddDownload (counted reference)
    DWORD m_dwFlags;             // DownloadFlagWholeFile
};
