/*
 * Fills in one Simple MAPI message and sends it through a function looked up at run time, giving
 * FALSE if the library or the function is missing. The support address is read from the settings
 * key, where an empty value counts as not set.
 */
#include "ui/MapiMail.h"

#include <mapi.h>

#include "core/RegistryKey.h"
#include "core/RegistryRoot.h"

namespace {
const char kDefaultSupportAddress[] = "support@example.com";
}

CString GetSupportAddress()
{
    CRegistryKey key;
    CString address;
    if (OpenRegistryRoot(key, TRUE) && key.ReadString("SupportAddress", &address) && !address.IsEmpty())
        return address;
    return kDefaultSupportAddress;
}

BOOL SendMailThroughMapi(HWND hOwner, const char* pszSubject, const char* pszNote, const char* pszAddress)
{
    HMODULE hMapi = ::LoadLibraryA("MAPI32.DLL");
    if (!hMapi)
        return FALSE;
    LPMAPISENDMAIL pfnSend = reinterpret_cast<LPMAPISENDMAIL>(::GetProcAddress(hMapi, "MAPISendMail"));
    if (!pfnSend) {
        ::FreeLibrary(hMapi);
        return FALSE;
    }
    // The message holds bare pointers into these strings, so they must live until the send call
    // returns. Null arguments become empty strings.
    CString subject = pszSubject ? pszSubject : "";
    CString note = pszNote ? pszNote : "";
    CString address = pszAddress ? pszAddress : "";

    MapiRecipDesc recipient = {};
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = const_cast<char*>(address.GetString());
    recipient.lpszAddress = const_cast<char*>(address.GetString());
    // Zeroing matters: the fields not set below, such as the file count, then mean that there is
    // nothing to send for them.
    MapiMessage message = {};
    message.lpszSubject = const_cast<char*>(subject.GetString());
    message.lpszNoteText = const_cast<char*>(note.GetString());
    message.nRecipCount = 1;
    message.lpRecips = &recipient;
    // The library may be freed only after this call, as its code runs until then.
    pfnSend(0, reinterpret_cast<ULONG_PTR>(hOwner), &message, MAPI_LOGON_UI | MAPI_DIALOG, 0);
    ::FreeLibrary(hMapi);
    return TRUE;
}
