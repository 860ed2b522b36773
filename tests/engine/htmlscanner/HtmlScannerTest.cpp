// Reading pages with the HTML scanner: tree shape, text, attributes, links, meta refresh and bounds.
#include <gtest/gtest.h>

#include <string>

#include "engine/HtmlScanner.h"

namespace {

// tag"text"{children}; comments and the root show as an empty tag.
std::string Dump(const CHtmlElement& e) {
  std::string out = e.GetTagName().Str();
  if (!e.GetText().IsEmpty())
    out += "\"" + e.GetText().Str() + "\"";
  if (e.GetChildCount()) {
    out += "{";
    for (int i = 0; i < e.GetChildCount(); i++) {
      if (i) out += " ";
      out += Dump(*e.GetChild(i));
    }
    out += "}";
  }
  return out;
}

std::string ScanDump(const char* page) {
  CHtmlScanner scanner;
  scanner.Parse(page, static_cast<int>(strlen(page)));
  return Dump(*scanner.GetRoot());
}

std::string Refresh(const char* page) {
  CHtmlScanner scanner;
  scanner.Parse(page, static_cast<int>(strlen(page)));
  scanner.FindMetaRefresh();
  return scanner.GetRefreshURL().Str();
}

}  // namespace

TEST(HtmlScanner, TreeShapes) {
  struct Case {
    const char* page;
    const char* dump;
  } cases[] = {
      {"<html><body><p>Hello</p></body></html>", "{html{body{p\"Hello\"}}}"},
      // A line break inside text joins the words.
      {"<p>split\r\nword</p>", "{p\"splitword\"}"},
      // Runs of white space collapse; a leading blank is dropped.
      {"<p>   a  \t b </p>", "{p\"a b \"}"},
      // An element without end tag stays open until an enclosing end tag closes it.
      {"<p>one<br>two</p><p>three</p>", "{p\"one\"{br\"two\"} p\"three\"}"},
      // An end tag that matches nothing closes everything.
      {"<div><span>x</nomatch><p>y</p>", "{div{span\"x\"} p\"y\"}"},
      {"<DIV><Span>x</SPAN >z</div>", "{div\"z\"{span\"x\"}}"},
      // The doctype and meta elements close at once.
      {"<!DOCTYPE html><html><head><meta charset=utf-8><title>T</title></head></html>",
       "{doctype html{head{meta title\"T\"}}}"},
      // A comment is an element without a name; "-->" ends it only after white space.
      {"<!-- note-->still inside --><p>after</p>", "{ p\"after\"}"},
      {"<!---->x", "{}"},
      // Text outside any element is dropped; a lone "<" is not markup.
      {"loose text <b>a < b</b>", "{b\"a b\"}"},
      {"<p>a \"quoted\" word</p>", "{p\"a \"quoted\" word\"}"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScanDump(c.page), c.dump) << c.page;
}

TEST(HtmlScanner, ParentsAndSiblings) {
  CHtmlScanner scanner;
  const char page[] = "<ul><li>a</li><li>b</li></ul>";
  scanner.Parse(page, sizeof page - 1);
  CHtmlElement* ul = scanner.GetRoot()->GetChild(0);
  ASSERT_EQ(ul->GetChildCount(), 2);
  CHtmlElement* first = ul->GetChild(0);
  CHtmlElement* second = ul->GetChild(1);
  EXPECT_EQ(first->GetParent(), ul);
  EXPECT_EQ(ul->GetParent(), scanner.GetRoot());
  EXPECT_EQ(first->GetPrevSibling(), nullptr);
  EXPECT_EQ(second->GetPrevSibling(), first);
}

TEST(HtmlScanner, Attributes) {
  CHtmlScanner scanner;
  const char page[] =
      "<a hreflang=\"en\" TITLE=\"two   blanks  kept\"\tHREF=\"files/a b.zip\" empty=\"\" bare "
      "class=x>Get it</a>";
  scanner.Parse(page, sizeof page - 1);
  CHtmlElement* a = scanner.GetRoot()->GetChild(0);
  EXPECT_EQ(a->GetTagName().Str(), "a");
  EXPECT_EQ(a->GetAttributes().GetSize(), 6);
  EXPECT_EQ(a->GetAttribute("title").Str(), "two blanks kept");
  EXPECT_EQ(a->GetAttribute("href").Str(), "files/a b.zip");
  EXPECT_EQ(a->GetHref().Str(), "files/a b.zip");
  EXPECT_EQ(a->GetAttribute("hreflang").Str(), "en");
  EXPECT_EQ(a->GetAttribute("empty").Str(), "");
  EXPECT_EQ(a->GetAttribute("class").Str(), "x");
  EXPECT_EQ(a->GetAttribute("bare").Str(), "");
  EXPECT_EQ(a->GetAttribute("missing").Str(), "");
  EXPECT_EQ(a->GetText().Str(), "Get it");
}

TEST(HtmlScanner, LinksAreCollectedFromTheFlatList) {
  CHtmlScanner scanner;
  const char page[] =
      "<html><!-- c --><body><p>a 5\" screen <a href=\"one.zip\">first</a></p>"
      "<A HREF=two.zip><b>bold</b> text</A><img src=x></body></html>";
  scanner.Parse(page, sizeof page - 1);
  CHtmlElementArray links;
  scanner.CollectLinks(links);
  ASSERT_EQ(links.GetSize(), 2);
  EXPECT_EQ(links[0]->GetHref().Str(), "one.zip");
  EXPECT_EQ(links[0]->GetText().Str(), "first");
  EXPECT_EQ(links[1]->GetHref().Str(), "two.zip");
  EXPECT_EQ(links[1]->GetParent()->GetTagName().Str(), "body");
  // Only the comment (no name) stays in the flat list.
  ASSERT_EQ(scanner.GetElements().size(), 1u);
  EXPECT_TRUE(scanner.GetElements()[0]->GetTagName().IsEmpty());
  CHtmlElementArray again;
  scanner.CollectLinks(again);
  EXPECT_EQ(again.GetSize(), 0);
}

TEST(HtmlScanner, MetaRefresh) {
  struct Case {
    const char* page;
    const char* url;
  } cases[] = {
      {"<meta HTTP-EQUIV=\"ReFresh\" content=\"5; URL=Files/Setup.EXE\">", "Files/Setup.EXE"},
      {"<meta http-equiv=refresh content=\"0;url=/get/file.zip\">", "/get/file.zip"},
      {"<meta http-equiv=\"refresh\" content=\"0; url = 'http://h/x.zip'\">", "http://h/x.zip"},
      {"<meta http-equiv=\"refresh\" content=\"0; URL=../up/x.zip\">", "../up/x.zip"},
      // Without "url=" there is no target ("curl" is no "url=").
      {"<meta http-equiv=\"refresh\" content=\"30\">", ""},
      {"<meta http-equiv=\"refresh\" content=\"5; http://h/curl\">", ""},
      {"<meta http-equiv=\"refresh\" content=\"\">", ""},
      {"<meta http-equiv=\"content-type\" content=\"text/html; url=x\">", ""},
      {"<head><meta http-equiv=refresh content=\"1;url=a\"><meta http-equiv=refresh content=\"1;url=b\">"
       "</head><body><meta http-equiv=refresh content=\"2\"></body>",
       "b"},
      {"<!-- <meta http-equiv=refresh content=\"0;url=commented\"> -->", "commented"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Refresh(c.page), c.url) << c.page;
}

TEST(HtmlScanner, PiecesGiveTheSameTree) {
  const char page[] =
      "<!DOCTYPE html>\r\n<html><head><title>List</title></head>\r\n<body><!-- x -->"
      "<a href=\"a b.zip\" title=\"t  t\">A</a><br><p>p<b>b</b></p></body></html>";
  std::string whole = ScanDump(page);
  for (int piece : {1, 2, 3, 7}) {
    CHtmlScanner scanner;
    for (size_t at = 0; at < strlen(page); at += piece)
      scanner.Parse(page + at, static_cast<int>(std::min<size_t>(piece, strlen(page) - at)));
    EXPECT_EQ(Dump(*scanner.GetRoot()), whole) << piece;
  }
  CHtmlScanner scanner;
  scanner.Parse(nullptr, 10);
  scanner.Parse("<p>x</p>\0<b>hidden</b>", 22);
  EXPECT_EQ(Dump(*scanner.GetRoot()), "{p\"x\"}");
}

TEST(HtmlScanner, BoundsOnSizeElementsAndDepth) {
  {
    std::string page = "<p>";
    page.append(CHtmlScanner::kMaxPageLength, 'x');
    page += "</p><a href=late.zip>late</a>";
    CHtmlScanner scanner;
    scanner.Parse(page.c_str(), static_cast<int>(page.size()));
    EXPECT_TRUE(scanner.IsTruncated());
    CHtmlElementArray links;
    scanner.CollectLinks(links);
    EXPECT_EQ(links.GetSize(), 0);
  }
  {
    std::string page;
    for (int i = 0; i < CHtmlScanner::kMaxElements + 10; i++)
      page += "<a>";
    CHtmlScanner scanner;
    scanner.Parse(page.c_str(), static_cast<int>(page.size()));
    EXPECT_TRUE(scanner.IsTruncated());
    EXPECT_EQ(static_cast<int>(scanner.GetElements().size()), CHtmlScanner::kMaxElements);
    // Every element nests in the one before; the tree goes away without deep recursion.
    scanner.FindMetaRefresh();
  }
  CHtmlScanner small;
  small.Parse("<p>x</p>", 8);
  EXPECT_FALSE(small.IsTruncated());
}
