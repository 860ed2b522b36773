// A URL list file in any pieces: the lines taken do not depend on how the file was split, each is a
// trimmed, non-empty line of at most MaxLineLength characters without CR or LF, and a list exported in the
// downloader's form (one URL per line, CR LF ended, passwords left out) imports back as those URLs.
#include <string>
#include <vector>

#include "core/UrlText.h"
#include "engine/UrlListReader.h"
#include "fuzz/FuzzChecks.h"

namespace {

std::vector<std::string> Read(const char* data, size_t size, size_t step) {
  CUrlListReader reader;
  std::vector<std::string> lines;
  CString line;
  for (size_t at = 0; at < size; at += step) {
    reader.Add(data + at, static_cast<int>(std::min(step, size - at)));
    while (reader.TakeLine(line)) lines.push_back(line.Str());
  }
  reader.Finish();
  while (reader.TakeLine(line)) lines.push_back(line.Str());
  FuzzCheck(!reader.TakeLine(line), "nothing is taken twice");
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* bytes, size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  std::vector<std::string> lines = Read(data, size, FuzzStep(bytes, size));
  FuzzCheck(lines == Read(data, size, size > 0 ? size : 1), "pieces read as the whole file does");

  for (const std::string& l : lines) {
    FuzzCheck(!l.empty() && l.size() <= CUrlListReader::MaxLineLength, "a line is not empty and not overlong");
    FuzzCheck(l.find_first_of("\r\n") == std::string::npos, "a line holds no line end");
    CString trimmed(l.c_str(), static_cast<int>(l.size()));
    trimmed.Trim();
    FuzzCheck(trimmed.Str() == l, "a line is trimmed");
  }

  // The exported form of what was read (the downloader strips passwords) imports back as itself.
  std::string exported;
  std::vector<std::string> expected;
  for (const std::string& l : lines) {
    if (l.find('\0') != std::string::npos) continue;  // the export writes C strings
    CString url = StripUrlPassword(l.c_str());
    expected.push_back(url.Str());
    exported += url.Str() + "\r\n";
  }
  FuzzCheck(Read(exported.data(), exported.size(), FuzzStep(bytes, size)) == expected,
            "an exported list imports back the same");
  return 0;
}
