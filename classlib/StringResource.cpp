// String resources of the running program (Windows only).
#include <windows.h>

#include "classlib/String.h"

BOOL CString::LoadString(UINT id) {
  // A string table entry holds at most 4097 characters with its NUL; ask for the whole entry.
  char buf[4100];
  int n = ::LoadStringA(::GetModuleHandleA(nullptr), id, buf, static_cast<int>(sizeof buf));
  if (n <= 0) {
    Empty();
    return FALSE;
  }
  *this = CString(buf, n);
  return TRUE;
}
