// A stand-in for the system's mail library: its MAPISendMail writes what it was given to the file named by
// TW_MAPI_RECORD and sends nothing.
#include <windows.h>
#include <mapi.h>

#include <string>

// Builds the record in memory as key=value lines, then puts it in place with a temporary file and
// a rename. An unset path variable or a file that cannot be created gives MAPI_E_FAILURE; a null
// message is still recorded, with its window and flags lines alone.
extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message,
                                                           FLAGS flags, ULONG reserved)
{
    char path[MAX_PATH] = "";
    if (!::GetEnvironmentVariableA("TW_MAPI_RECORD", path, sizeof path))
        return MAPI_E_FAILURE;
    // Written as 1 or 0, since a handle's value would differ from run to run.
    std::string text = "window=" + std::to_string(uiParam != 0 && ::IsWindow(reinterpret_cast<HWND>(uiParam))) +
                       "\nflags=" + std::to_string(flags) + "\n";
    if (message) {
        text += "subject=" + std::string(message->lpszSubject ? message->lpszSubject : "(null)") + "\n";
        text += "recipients=" + std::to_string(message->nRecipCount) + "\n";
        for (ULONG i = 0; i < message->nRecipCount; i++) {
            const MapiRecipDesc& r = message->lpRecips[i];
            // A null pointer reads "(null)", so it stays distinct from an empty string, which
            // leaves nothing after the equals sign.
            text += "to class=" + std::to_string(r.ulRecipClass) + " name=" + (r.lpszName ? r.lpszName : "(null)") +
                    " address=" + (r.lpszAddress ? r.lpszAddress : "(null)") + "\n";
        }
        text += "attachments=" + std::to_string(message->nFileCount) + "\n";
        // The note comes last and gets no closing newline: it may hold line breaks itself, so it
        // runs to the end of the file.
        text += "note=" + std::string(message->lpszNoteText ? message->lpszNoteText : "(null)");
    }
    // Whoever waits for the file at path finds it only after the rename, never half written.
    std::string temp = std::string(path) + ".tmp";
    HANDLE h = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return MAPI_E_FAILURE;
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(h);
    ::MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING);
    return SUCCESS_SUCCESS;
}
