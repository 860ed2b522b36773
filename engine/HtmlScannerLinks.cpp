// Making the links of a page absolute.
#include "core/UrlText.h"
#include "engine/HtmlScanner.h"

CString CHtmlElement::ResolveLink(const char* pszHref, const char* pszPageUrl) {
  CString href(pszHref);
  if (StartsWithNoCase(href, "http") || StartsWithNoCase(href, "ftp"))
    return href;

  CString page(pszPageUrl);
  // Query and fragment go first, because a '/' in them would count as a folder below.
  int cut = page.FindOneOf("?#");
  if (cut >= 0)
    page = page.Left(cut);
  int schemeEnd = page.Find("://");
  if (schemeEnd < 0) {
    page = "http://" + page;
    schemeEnd = 4;
  }
  int pathStart = page.Find('/', schemeEnd + 3);
  if (pathStart < 0) {
    pathStart = page.GetLength();
    page += '/';
  }
  CString origin = page.Left(pathStart);  // scheme, server and port

  if (href.Left(2) == "//")
    return page.Left(schemeEnd + 1) + href;
  if (href.Left(1) == "/")
    return origin + href;
  int up = 0;
  while (href.Left(3) == "../") {
    href = href.Mid(3);
    up++;
  }
  // Each "../" goes one folder up, but never above the server.
  int folders = 0;
  for (int i = pathStart; i < page.GetLength(); i++)
    folders += page[i] == '/';
  if (1 + up > folders)
    up = folders - 1;
  return StripUrlComponents(page, 1 + up) + href;
}

void CHtmlElement::ResolveHref(const char* pszPageUrl) {
  m_csHref = ResolveLink(GetHref(), pszPageUrl);
  m_bHrefCached = true;
}
