// A server's reply bytes in any pieces: the collector stops at the same blank line however the bytes are
// split, the parsed header covers exactly what was collected, and what the transfer takes from the header
// holds together: a range inside its total, sizes that are the digits sent, header values without line
// ends, and a file name from Content-Disposition that stays inside the download folder.
#include <string>

#include "engine/DownloadParams.h"
#include "engine/HttpReply.h"
#include "fuzz/FuzzChecks.h"

namespace {

struct Collected {
  // Empty input never enters Collect's loop, so this value is then the answer.
  CHttpReplyCollector::EResult result = CHttpReplyCollector::NeedMore;
  size_t consumed = 0;  // input bytes that belong to the header (all of them until Complete)
};

// Feeds the input in blocks of step bytes until the collector answers something other than
// NeedMore. A step of 0 would never advance, so callers pass at least 1.
Collected Collect(CHttpReplyCollector& collector, const char* data, size_t size, size_t step) {
  Collected out;
  for (size_t at = 0; at < size; at += step) {
    int length = static_cast<int>(std::min(step, size - at));
    int bodyOffset = -1;
    out.result = collector.Add(data + at, length, bodyOffset);
    if (out.result == CHttpReplyCollector::Complete) {
      FuzzCheck(bodyOffset > 0 && bodyOffset <= length, "body offset inside the block");
      // The offset counts from the start of this block, not of the input: a block at 18 with
      // offset 4 gives 22 consumed bytes.
      out.consumed = at + static_cast<size_t>(bodyOffset);
      return out;
    }
    // The block that drew the refusal is not counted in consumed.
    if (out.result != CHttpReplyCollector::NeedMore) return out;
    out.consumed = at + static_cast<size_t>(length);
  }
  return out;
}

// Runs on collected headers and on raw input alike, so a header that is absent or that a getter
// refuses is passed over, not failed.
void CheckHeader(const CHttpResponse& reply) {
  FuzzCheck(reply.m_iStatus >= 0 && reply.m_iStatus < 1000, "status of three digits at most");
  for (int i = 0; i < reply.m_arrLines.GetSize(); ++i)
    FuzzCheck(reply.m_arrLines[i].Find('\n') < 0 && reply.m_arrLines[i].Find('\r') < 0 &&
                  !reply.m_arrLines[i].IsEmpty(),
              "header lines are whole, non-empty lines");

  static const char* const kNames[] = {"Content-Length", "Content-Range", "Content-Disposition", "Location",
                                       "Content-Type", "Set-Cookie"};
  for (const char* name : kNames) {
    CString value;
    if (!reply.GetHeader(name, value)) continue;
    FuzzCheck(!value.IsEmpty() && value.Find('\n') < 0 && value.Find('\r') < 0, "value without line ends",
              name);
    // Reading the first character relies on the non-empty check just before.
    FuzzCheck(value[0] != ' ' && value[0] != '\t', "value starts after the blanks", name);
  }

  ULONGLONG size = 0;
  if (reply.GetHeaderSize("Content-Length", size)) {
    CString text;
    FuzzCheck(reply.GetHeader("Content-Length", text), "a size comes from a header");
    std::string digits = text.Str();
    // Leading zeros go, but the last digit stays: "007" becomes "7", and "000", where no other
    // digit is found, becomes "0", as std::to_string writes it.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    FuzzCheck(std::to_string(size) == digits, "size is the digits sent", text.Str());
  }
  int number = -1;
  if (reply.GetHeaderNumber("Content-Length", number)) {
    FuzzCheck(number >= 0, "a header number is not negative");
    // Whatever fits the int getter must also be read by the wider one, with the same value.
    FuzzCheck(reply.GetHeaderSize("Content-Length", size) && size == static_cast<ULONGLONG>(number),
              "number and size agree");
  }

  // These start values break the checks below (1 > 0, total -2), so a getter that returns true
  // without filling them is caught.
  ULONGLONG first = 1, last = 0;
  LONGLONG total = -2;
  if (reply.GetContentRange(first, last, total)) {
    FuzzCheck(first <= last, "range first <= last");
    // A total of -1 passes as no known total. The last byte is inclusive, so 0-99 fits a total of
    // 100 but not 99.
    FuzzCheck(total == -1 || (total > 0 && last < static_cast<ULONGLONG>(total)), "range inside its total");
  }

  CString disposition;
  if (reply.GetHeader("Content-Disposition", disposition)) {
    CString name = CHttpResponse::FileNameFromDisposition(disposition);
    FuzzCheck(name.Find('"') < 0 && name.Find(';') < 0, "disposition name without quotes or ';'");
    CString stored = CDownloadParams::MakeSafeFileName(name);
    FuzzCheck(IsSafeFileName(stored), "disposition name stays in the folder", stored.Str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* bytes, size_t size) {
  const char* data = reinterpret_cast<const char*>(bytes);
  // The first byte is both data and piece size: 'H' is 72, so 1 + 72 % 16 gives pieces of 9 bytes.
  size_t step = FuzzStep(bytes, size);

  CHttpReplyCollector pieces, whole;
  Collected a = Collect(pieces, data, size, step);
  // The whole input goes in as one block; empty input still needs a step above 0.
  Collected b = Collect(whole, data, size, size > 0 ? size : 1);
  FuzzCheck(a.result == b.result && a.consumed == b.consumed && pieces.GetText() == whole.GetText(),
            "pieces collect as the whole reply does");
  const std::string& collected = pieces.GetText().Str();
  // The size test comes first, so the comparison cannot read past the input.
  FuzzCheck(collected.size() <= size && collected.compare(0, collected.size(), data, collected.size()) == 0,
            "collected text is the input's start");
  if (a.result == CHttpReplyCollector::NeedMore || a.result == CHttpReplyCollector::Complete)
    FuzzCheck(collected.size() == a.consumed, "collected text is all the header's bytes");

  // A finished collector keeps its answer.
  int offset = -1;
  if (a.result != CHttpReplyCollector::NeedMore)
    FuzzCheck(pieces.Add("HTTP\n\n", 6, offset) == a.result, "answer kept until Reset");
  if (a.result == CHttpReplyCollector::NotHttp) {
    std::string start(data, std::min<size_t>(size, 4));
    for (char& c : start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Input shorter than four bytes is compared with as many letters of "HTTP", in any case: "ht"
    // is still a possible start, so NotHttp would be wrong for it.
    FuzzCheck(std::string("HTTP").compare(0, start.size(), start) != 0, "NotHttp only for a non-HTTP start");
  }

  if (a.result == CHttpReplyCollector::Complete) {
    const CString& text = pieces.GetText();
    CHttpResponse reply;
    reply.Parse(text, text.GetLength());
    FuzzCheck(reply.m_iHeaderLength == text.GetLength(), "parse covers the collected header");
    FuzzCheck(reply.m_csText == text, "parsed text is the collected text");
    FuzzCheck(reply.m_arrLines.GetSize() > 0, "a complete header has a status line");
    CheckHeader(reply);
  }

  // The parser alone, on any bytes (what a reply without a blank line gives at the end of the connection).
  CHttpResponse raw;
  raw.Parse(data, static_cast<int>(size));
  FuzzCheck(raw.m_iHeaderLength >= 0 && static_cast<size_t>(raw.m_iHeaderLength) <= size,
            "header length inside the data");
  // The parser was given the body too, so it must find the same header end by itself.
  if (a.result == CHttpReplyCollector::Complete)
    FuzzCheck(static_cast<size_t>(raw.m_iHeaderLength) == a.consumed, "parser and collector end together");
  CheckHeader(raw);
  return 0;
}
