/*
 * Sorts a typed address into FTP, local disk or unsupported, and turns local addresses into paths.
 * Bare drives and plain paths are settled by their first characters, before the URL parser is
 * asked. Whatever is left is judged by the service the parser reports, if need be after a second
 * try with an FTP scheme.
 */
#include <windows.h>
#include <shlwapi.h>

#include <cctype>

#include "classlib/UrlParse.h"
#include "core/UrlText.h"
#include "ftpbrowser/FTPBrowserAddress.h"

namespace {

bool IsDriveAlone(const CString& address)
{
    return address.GetLength() == 2 && std::isalpha(static_cast<unsigned char>(address[0])) && address[1] == ':';
}

// "C:\..." or "\\server\share...": a path, not a URL.
bool IsLocalPath(const CString& address)
{
    if (address.GetLength() >= 3 && std::isalpha(static_cast<unsigned char>(address[0])) && address[1] == ':' &&
        (address[2] == '\\' || address[2] == '/'))
        return true;
    return address.GetLength() >= 2 && address[0] == '\\' && address[1] == '\\';
}

bool Parse(const CString& address, DWORD& dwService)
{
    CString server, object;
    INTERNET_PORT nPort = 0;
    dwService = AFX_INET_SERVICE_UNK;
    return AfxParseURL(address, dwService, server, object, nPort) != FALSE;
}

}  // namespace

EBrowserAddressKind NormalizeBrowserAddress(CString& address)
{
    // The backslash must come first: "C:" is too short for the local path test, while "C:\" passes
    // it.
    if (IsDriveAlone(address))
        address += "\\";
    if (IsLocalPath(address))
        return BrowserAddressLocal;
    DWORD dwService = AFX_INET_SERVICE_UNK;
    if (!Parse(address, dwService)) {
        address = "ftp://" + address;
        if (!Parse(address, dwService))
            return BrowserAddressUnsupported;
    }
    if (dwService == AFX_INET_SERVICE_FTP)
        return BrowserAddressFTP;
    if (dwService == AFX_INET_SERVICE_FILE)
        return BrowserAddressLocal;
    return BrowserAddressUnsupported;
}

CString BrowserAddressToPath(const CString& address)
{
    if (!StartsWithNoCase(address, "file:"))
        return address;
    char path[MAX_PATH] = "";
    DWORD length = MAX_PATH;
    // A URL that cannot be converted, or whose path exceeds MAX_PATH, comes back unchanged.
    if (FAILED(::PathCreateFromUrlA(address, path, &length, 0)))
        return address;
    return CString(path);
}
