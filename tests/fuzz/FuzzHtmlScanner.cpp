// Any page: the scanner builds its tree, finds links and the refresh target, and tears down cleanly.
#include <string>

#include "engine/HtmlScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  CHtmlScanner scanner;
  scanner.Parse(reinterpret_cast<const char*>(data), static_cast<int>(size));
  scanner.FindMetaRefresh();
  CHtmlElementArray links;
  scanner.CollectLinks(links);
  for (int i = 0; i < links.GetSize(); i++)
    links[i]->ResolveHref("http://h:81/a/b/page.html?q=x/y");
  return 0;
}
