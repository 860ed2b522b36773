/*
 * Computes file bodies by formula, so a test can recompute what a download must contain, and
 * stores them behind the pages that link them.
 */
#include "ZapSites.h"

#include "SearchCrawlSupport.h"

const char kZapFinderFormat[] = "http://www.finder.example/find?q=_TEXT_TO_SEARCH_";

std::string ZapFileBody(const std::string& name)
{
    std::string body;
    // Only the length of the name counts, slash included: "/zap.zip" starts with byte 8 * 7 = 56,
    // "/tool.zip" with 63. The i / 97 term keeps the bytes from repeating every 251.
    for (size_t i = 0; i < 40000; ++i)
        body += static_cast<char>((i * 31 + name.size() * 7 + i / 97) % 251);
    return body;
}

void WriteZapSites()
{
    WriteSitePage("www.finder.example", "/find?q=zap",
                  "<html><body>\n"
                  "<a href=\"http://www.zap.example/index.html\">Zap home</a>\n"
                  "<a href=\"http://www.finder.example/direct.zip\">Get it</a>\n"
                  "</body></html>\n");
    // These links are relative, so their files have to be written under this same host.
    WriteSitePage("www.zap.example", "/index.html",
                  "<html><body><a href=\"zap.zip\">Zap download</a><a href=\"zap-1.0.zip\">Zap 1.0</a></body></html>\n");
    WriteSitePage("www.finder.example", "/find?q=zap+tool", "<a href=\"http://www.finder.example/tool.zip\">Tool</a>");
    for (const char* file : {"/direct.zip", "/tool.zip"})
        WriteSitePage("www.finder.example", file, ZapFileBody(file));
    for (const char* file : {"/zap.zip", "/zap-1.0.zip"})
        WriteSitePage("www.zap.example", file, ZapFileBody(file));
}
