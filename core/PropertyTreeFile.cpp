// File load and save of a property tree. Standard C file I/O on every platform; the flush to disk and the
// final replace differ (Windows: FlushFileBuffers and MoveFileExA, since rename there refuses an existing
// target).
#include "core/PropertyTree.h"

#include <cstdio>
#include <new>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Pushes the written bytes to the disk, so that the replace below never puts a file in place whose
// contents are still only in memory.
bool SyncFile(FILE* file) {
#ifdef _WIN32
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

bool ReplaceFile(const char* pszFrom, const char* pszTo) {
#ifdef _WIN32
  return MoveFileExA(pszFrom, pszTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(pszFrom, pszTo) == 0;
#endif
}

}  // namespace

bool CPropertyTree::SaveToFile(const char* pszPath) const {
  if (!pszPath || !*pszPath)
    return false;
  CString text;
  try {
    text = FormatText();
  } catch (const std::bad_alloc&) {
    return false;
  }
  CString tempPath = CString(pszPath) + ".tmp";
  FILE* file = std::fopen(tempPath, "wb");
  if (!file)
    return false;
  size_t length = static_cast<size_t>(text.GetLength());
  bool ok = std::fwrite(text.GetString(), 1, length, file) == length;
  ok = std::fflush(file) == 0 && ok;
  ok = std::ferror(file) == 0 && ok;
  ok = ok && SyncFile(file);
  ok = std::fclose(file) == 0 && ok;
  if (ok)
    ok = ReplaceFile(tempPath, pszPath);
  if (!ok)
    std::remove(tempPath);
  return ok;
}

bool CPropertyTree::LoadFromFile(const char* pszPath, IPropertyTreeProgress* pProgress) {
  if (!pszPath || !*pszPath)
    return false;
  FILE* file = std::fopen(pszPath, "rb");
  if (!file)
    return false;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0)
    length = std::ftell(file);
  if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  std::string buffer;
  try {
    buffer.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    std::fclose(file);
    return false;
  }
  bool started = false;
  if (pProgress && static_cast<unsigned long>(length) > kProgressThreshold) {
    pProgress->Start(kLoadingFileCaption, static_cast<DWORD>(length));
    started = true;
  }
  size_t got = length > 0 ? std::fread(&buffer[0], 1, buffer.size(), file) : 0;
  std::fclose(file);
  bool ok = got == buffer.size();
  if (ok) {
    try {
      ok = LoadText(buffer.c_str(), started ? pProgress : nullptr);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (started)
    pProgress->Close();
  return ok;
}
