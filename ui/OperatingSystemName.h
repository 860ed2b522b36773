// The operating system's name and version as the system information report shows it, made from the
// system's version records. Any thread.
#pragma once

#include <windows.h>

#include "classlib/String.h"

// The text for a version record. pEx is the extended record when the system gave one (then it decides the
// edition), pPlain the plain record otherwise (then pszProductType, the registry's "ProductType" of the
// product options, decides it; null when it could not be read). Both null: empty text.
CString FormatOperatingSystemName(const OSVERSIONINFOEXA* pEx, const OSVERSIONINFOA* pPlain,
                                  const char* pszProductType);

// The text for the running system; "Not available" when the system gives no version record.
CString GetOperatingSystemName();
