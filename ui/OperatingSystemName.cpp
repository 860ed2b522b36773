/*
 * Turns the Windows version data into one line of text for display. GetOperatingSystemName asks
 * the system, first for the extended version record and then for the plain one with the product
 * type from the registry. FormatOperatingSystemName works only on what it is given and joins
 * family, edition, service pack and build. A platform it does not know gives an empty text, while
 * a failed query gives the "not available" string from the resources.
 */
#include "ui/OperatingSystemName.h"

#include "core/RegistryKey.h"
#include "resources/resource.h"

namespace {

const WORD kSuitePersonal = 0x200;
const WORD kSuiteDataCenter = 0x80;
const WORD kSuiteEnterprise = 0x2;

CString NinetyFiveFamilyName(const OSVERSIONINFOA& v)
{
    if (v.dwMajorVersion != 4)
        return CString();
    // These systems report their release letter after a leading blank: " B" on version 4.0 gives
    // OSR2. The second character is read only when the first is not the terminator.
    const char second = v.szCSDVersion[0] ? v.szCSDVersion[1] : '\0';
    switch (v.dwMinorVersion) {
    case 0:
        return (second == 'B' || second == 'C') ? " Microsoft Windows 95 OSR2" : " Microsoft Windows 95";
    case 10:
        return second == 'A' ? " Microsoft Windows 98 SE" : " Microsoft Windows 98";
    case 90:
        return " Microsoft Windows Me";
    default:
        return CString();
    }
}

// Used when there is no extended record to tell the edition; null or an unknown type adds no
// edition.
CString NtEditionFromProductType(const char* pszProductType)
{
    if (!pszProductType)
        return CString();
    if (_stricmp(pszProductType, "WINNT") == 0)
        return " Professional";
    if (_stricmp(pszProductType, "LANMANNT") == 0)
        return " Server";
    if (_stricmp(pszProductType, "SERVERNT") == 0)
        return " Advanced Server";
    return CString();
}

CString NtEditionFromRecord(const OSVERSIONINFOEXA& v)
{
    if (v.wProductType == VER_NT_WORKSTATION)
        return (v.wSuiteMask & kSuitePersonal) ? " Personal" : " Professional";
    if (v.wProductType == VER_NT_SERVER) {
        // Both suite bits can be set, so the higher edition is tested first: a mask of 0x82 gives
        // DataCenter Server.
        if (v.wSuiteMask & kSuiteDataCenter)
            return " DataCenter Server";
        if (v.wSuiteMask & kSuiteEnterprise)
            return " Advanced Server";
        return " Server";
    }
    return CString();
}

}  // namespace

CString FormatOperatingSystemName(const OSVERSIONINFOEXA* pEx, const OSVERSIONINFOA* pPlain,
                                  const char* pszProductType)
{
    // Either record is brought into this common form; the extended one wins if both are given.
    OSVERSIONINFOA v = {};
    if (pEx) {
        v.dwMajorVersion = pEx->dwMajorVersion;
        v.dwMinorVersion = pEx->dwMinorVersion;
        v.dwBuildNumber = pEx->dwBuildNumber;
        v.dwPlatformId = pEx->dwPlatformId;
        memcpy(v.szCSDVersion, pEx->szCSDVersion, sizeof v.szCSDVersion);
    } else if (pPlain) {
        v = *pPlain;
    } else {
        return CString();
    }
    // The text is indexed and formatted with %s below, so it must end inside the array whatever
    // the caller passed.
    v.szCSDVersion[sizeof v.szCSDVersion - 1] = '\0';

    switch (v.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
        return " Microsoft Win32s";
    case VER_PLATFORM_WIN32_WINDOWS:
        return NinetyFiveFamilyName(v);
    case VER_PLATFORM_WIN32_NT:
        break;
    default:
        return CString();
    }

    CString text;
    if (v.dwMajorVersion <= 4)
        text = "Microsoft Windows NT";
    else if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0)
        text = "Microsoft Windows 2000";
    else if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1)
        text = "Microsoft Windows XP";
    text += pEx ? NtEditionFromRecord(*pEx) : NtEditionFromProductType(pszProductType);

    CString version;
    // Above version 4 the family name stands for the version number: 5.1 with build 2600 and
    // "Service Pack 2" ends in " Service Pack 2 (Build 2600)". Version 4.0 with build 1381 and
    // "Service Pack 6" ends in " version 4.0 Service Pack 6 (Build 1381)".
    if (v.dwMajorVersion > 4)
        version.Format(" %s (Build %d)", v.szCSDVersion, static_cast<int>(v.dwBuildNumber & 0xFFFF));
    else
        version.Format(" version %d.%d %s (Build %d)", static_cast<int>(v.dwMajorVersion),
                       static_cast<int>(v.dwMinorVersion), v.szCSDVersion, static_cast<int>(v.dwBuildNumber));
    return text + version;
}

CString GetOperatingSystemName()
{
    OSVERSIONINFOEXA ex = {};
    // The size tells GetVersionExA which record it is to fill. A system without the extended
    // record refuses this size, and the plain one is tried next.
    ex.dwOSVersionInfoSize = sizeof ex;
    if (::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex)))
        return FormatOperatingSystemName(&ex, nullptr, nullptr);

    OSVERSIONINFOA plain = {};
    plain.dwOSVersionInfoSize = sizeof plain;
    if (!::GetVersionExA(&plain)) {
        CString na;
        na.LoadString(IDS_NOT_AVAILABLE);
        return na;
    }
    CString productType;
    CRegistryKey key;
    // The registry is read only on the NT platform; if any part fails, the name is built without
    // an edition.
    bool haveType = plain.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                    key.Open(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\ProductOptions") &&
                    key.ReadString("ProductType", &productType);
    return FormatOperatingSystemName(nullptr, &plain, haveType ? productType.GetString() : nullptr);
}
