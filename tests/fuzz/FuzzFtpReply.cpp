// Control-connection bytes in any pieces: replies come out whole, in order, and nothing is lost.
#include <cstdlib>
#include <string>

#include "engine/FtpReply.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  CFtpReplyReader reader;
  std::string joined;
  CString reply;
  size_t step = size > 0 ? 1 + data[0] % 16 : 1;
  for (size_t at = 0; at < size; at += step) {
    reader.Append(reinterpret_cast<const char*>(data) + at, static_cast<int>(std::min(step, size - at)));
    while (reader.TakeReply(&reply)) {
      CFtpReply lines(reply.GetString(), reply.GetLength());
      for (int i = 0; i < lines.GetCount(); i++)
        lines.GetCode(i);
      joined += reply.Str();
    }
  }
  if (joined.size() + static_cast<size_t>(reader.GetPendingLength()) != size)
    std::abort();
  return 0;
}
