// Any name a server, a URL or a list file hands over: the file name a download stores stays inside its
// folder (no separator, drive colon, wildcard, control character, CR, LF or NUL; no trailing dot or blank;
// not "." / ".."; no device name), and a stored name reads back from the list file as itself.
#include <string>

#include "engine/DownloadParams.h"
#include "fuzz/FuzzChecks.h"

namespace {

void CheckStored(const CString& name, const char* from) {
  FuzzCheck(IsSafeFileName(name), from, name.Str());
  // The list file's loader makes a stored name safe again without decoding: it must come back unchanged.
  FuzzCheck(CDownloadParams::MakeSafeName(name, false) == name, "a stored name reads back as itself",
            name.Str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  // Names with NUL bytes reach MakeSafeName through decoding only; the C-string callers stop at a NUL.
  CString raw(reinterpret_cast<const char*>(data), static_cast<int>(size));
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));

  CheckStored(CDownloadParams::MakeSafeName(raw, false), "a disk name is safe");
  CheckStored(CDownloadParams::MakeSafeName(raw, true), "a decoded name is safe");
  CheckStored(CDownloadParams::MakeSafeFileName(text.c_str()), "a server's name is safe");
  CheckStored(CDownloadParams::DeriveFileName(text.c_str()), "a URL's name is safe");
  CheckStored(CDownloadParams::DeriveFileName(("http://host/" + text).c_str()), "a URL path's name is safe");

  return 0;
}
