// Dropped bytes of any kind: the URL taken from either format holds no CR, LF or NUL, is a piece of the
// data, and nothing is read past its end (the input buffer is exactly the data's size).
#include <cstdlib>
#include <string>

#include "core/BasketDropText.h"

namespace {

void Check(const CString& url, const char* data, size_t size)
{
    size_t len = static_cast<size_t>(url.GetLength());
    if (len > size)
        std::abort();
    for (size_t i = 0; i < len; i++)
        if (url.GetString()[i] == '\0' || url.GetString()[i] == '\r' || url.GetString()[i] == '\n')
            std::abort();
    if (len > 0 && std::string(data, size).find(url.Str()) == std::string::npos)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  const char* p = reinterpret_cast<const char*>(data);
  Check(GetDroppedUrlText(p, size), p, size);
  Check(GetInternetShortcutUrl(p, size), p, size);
  return 0;
}
