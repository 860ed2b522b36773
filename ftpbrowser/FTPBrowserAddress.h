// The address typed into the FTP browser: what it browses, and the form it is browsed under.
#pragma once

#include "classlib/String.h"

enum EBrowserAddressKind
{
    BrowserAddressFTP,
    BrowserAddressLocal,
    BrowserAddressUnsupported,
};

// Brings the address into the form it is browsed under and tells what it names: a drive given as a
// letter and a colon alone gets its backslash; an address the URL parser refuses is tried again with
// "ftp://" in front (the address keeps that prefix even when it is refused again). FTP URLs browse a site,
// file URLs and local paths a disk; anything else is unsupported.
EBrowserAddressKind NormalizeBrowserAddress(CString& address);
// The local path a local address names ("file:" URLs turned into paths).
CString BrowserAddressToPath(const CString& address);
