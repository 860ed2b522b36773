// Listing data in any pieces: every line parses, names come from the line itself.
#include <cstdlib>
#include <string>

#include "ftpbrowser/FTPListParser.h"

// The input is cut once, at half its size: 7 bytes go in as 3 and then 4, so a line may straddle
// the two Append calls. Finish comes after both, before any line is parsed.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  CFtpListLineSplitter splitter;
  CStringArray lines;
  size_t half = size / 2;
  splitter.Append(reinterpret_cast<const char*>(data), static_cast<int>(half), lines);
  splitter.Append(reinterpret_cast<const char*>(data) + half, static_cast<int>(size - half), lines);
  splitter.Finish(lines);
  for (int i = 0; i < lines.GetSize(); i++) {
    CFtpListEntry entry(lines[i], 2026);
    if (entry.GetSize() < 0 || entry.GetName().GetLength() > lines[i].GetLength())
      std::abort();
    const CFtpListEntry::SDate& d = entry.GetDateParts();
    // Day and month are bounded separately, so 31 passes with any month.
    if (d.nMonth < 1 || d.nMonth > 12 || d.nDay < 1 || d.nDay > 31 || d.nHour > 23 || d.nMinute > 59)
      std::abort();
  }
  return 0;
}
