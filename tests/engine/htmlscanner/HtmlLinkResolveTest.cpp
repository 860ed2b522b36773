// Links of a page made absolute against the page's URL.
#include <gtest/gtest.h>

#include <string>

#include "engine/HtmlScanner.h"

TEST(HtmlLinkResolve, AgainstThePagesUrl) {
  struct Case {
    const char* href;
    const char* page;
    const char* resolved;
  } cases[] = {
      {"http://other/x.zip", "http://h/a/p.html", "http://other/x.zip"},
      {"FTP://f/x.zip", "http://h/a/p.html", "FTP://f/x.zip"},
      {"x.zip", "http://h/a/p.html", "http://h/a/x.zip"},
      {"sub/x.zip", "http://h/a/", "http://h/a/sub/x.zip"},
      // Two "../" groups: the page URL cut after its third slash from the end.
      {"../../x.zip", "http://h/a/b/c/p.html", "http://h/a/x.zip"},
      {"../x.zip", "http://h/a/b/p.html", "http://h/a/x.zip"},
      // Never above the server.
      {"../../../../x.zip", "http://h/a/p.html", "http://h/x.zip"},
      // The server keeps its port; the query of the page plays no part.
      {"/get/x.zip", "http://127.0.0.1:8080/a/p.html", "http://127.0.0.1:8080/get/x.zip"},
      {"x.zip", "http://h:81/dir/list.php?path=a/b#top", "http://h:81/dir/x.zip"},
      {"x.zip", "http://h", "http://h/x.zip"},
      {"/x.zip", "http://h", "http://h/x.zip"},
      {"//cdn/x.zip", "ftp://h/a/", "ftp://cdn/x.zip"},
      {"x.zip", "h/a/p.html", "http://h/a/x.zip"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CHtmlElement::ResolveLink(c.href, c.page).Str(), c.resolved) << c.href << " on " << c.page;
}

TEST(HtmlLinkResolve, ResolveHrefKeepsTheResolvedForm) {
  CHtmlScanner scanner;
  const char page[] = "<a href=\"../files/x.zip\">x</a>";
  scanner.Parse(page, sizeof page - 1);
  CHtmlElementArray links;
  scanner.CollectLinks(links);
  ASSERT_EQ(links.GetSize(), 1);
  links[0]->ResolveHref("http://host:8000/pub/list/index.html");
  EXPECT_EQ(links[0]->GetHref().Str(), "http://host:8000/pub/files/x.zip");
}
