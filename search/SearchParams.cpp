/*
 * Holds a search's settings and references, rates links for the crawl and finds a title for a
 * link. ScoreLink takes the host label from the page's scanner and passes it to ScoreLinkForPage,
 * which multiplies bonuses onto a base score. FindLinkTitle searches backwards and upwards through
 * the element tree.
 */
#include "search/SearchParams.h"

#include "classlib/UrlParse.h"
#include "core/UrlText.h"
#include "engine/HtmlScanner.h"
#include "search/PageScanner.h"
#include "search/SearchEngineInfo.h"

BOOL CSearchResult::IsReferrerOpenable() const
{
    return StartsWithNoCase(m_csReferrer, "http://") || StartsWithNoCase(m_csReferrer, "https://");
}

CSearchParams::CSearchParams()
    : m_pSink(nullptr), m_iMaxDepth(50), m_iMaxResults(20), m_iMaxScanners(5), m_iMaxPages(1000), m_iFlag(0),
      m_pSession(nullptr), m_hStarted(nullptr)
{
}

CSearchParams::~CSearchParams()
{
    for (int i = 0; i < m_engines.GetSize(); ++i)
        if (m_engines[i])
            m_engines[i]->Release();
    m_engines.RemoveAll();
    if (m_pSink)
        m_pSink->Release();
}

void CSearchParams::AddEngine(CSearchEngineInfo* engine)
{
    if (!engine)
        return;
    engine->AddRef();
    m_engines.Add(engine);
}

void CSearchParams::SetSink(ISearchResultsSink* sink)
{
    // The new sink is referenced before the old one is released, so passing the current sink again
    // cannot destroy it in between.
    if (sink)
        sink->AddRef();
    if (m_pSink)
        m_pSink->Release();
    m_pSink = sink;
}

void CSearchParams::SetText(LPCSTR text)
{
    m_csText = text ? text : "";
    m_csLowerText = m_csText;
    m_csLowerText.MakeLower();
}

DWORD CSearchParams::ScoreLink(CHtmlElement* link, LPCSTR url, CPageScanner* scanner) const
{
    if (!scanner)
        return 0;
    return ScoreLinkForPage(link, url, scanner->GetPageHostLabel());
}

DWORD CSearchParams::ScoreLinkForPage(CHtmlElement* link, LPCSTR url, LPCSTR pageHostLabel) const
{
    if (!link || !url)
        return 0;
    DWORD service = 0;
    CString host, object;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(url, service, host, object, port) || service == AFX_INET_SERVICE_UNK)
        return 0;
    if (host.Find('.') < 0)
        return 0;
    host.MakeLower();
    object.MakeLower();
    CString label = GetHostLabel(host, 2);
    const CString& text = m_csLowerText;
    // Keeps an empty text from earning any of the three text bonuses.
    bool hasText = !text.IsEmpty();

    // With the text "foo", a host whose label is "foo", the path "/download/foo.zip", the link
    // text "Download" and a page of the same site, the score is 10 x 3 x 3 x 5 x 4 x 5 = 9000, the
    // highest possible; a link with no match keeps 1.
    DWORD points = (hasText && label == text) ? 10 : 1;
    const CString& linkText = link->GetText();
    if (linkText.Find("download") >= 0 || linkText.Find("Download") >= 0 || linkText.Find("unterladen") >= 0)
        points *= 3;
    if (host.Find("download") >= 0 || object.Find("download") >= 0)
        points *= 3;
    if (hasText && host.Find(text) >= 0)
        points *= 5;
    if (hasText && object.Find(text) >= 0)
        points *= 4;
    if (pageHostLabel && *pageHostLabel && label.CompareNoCase(pageHostLabel) == 0)
        points *= 5;
    return points;
}

namespace {

bool IsOtherAnchor(CHtmlElement* element, const CString& href)
{
    if (element->GetTagName() != "a")
        return false;
    return element->GetHref().CompareNoCase(href) != 0;
}

bool TitleOf(CHtmlElement* element, CString& title)
{
    if (element->GetText().GetLength() >= 3) {
        title = element->GetText();
        return true;
    }
    CString alt = element->GetAttribute("alt");
    if (alt.GetLength() >= 3) {
        title = alt;
        return true;
    }
    return false;
}

// The walk from one element: itself, its previous siblings, then its parent and on from there.
bool WalkForTitle(CHtmlElement* start, CHtmlElement* link, const CString& href, CString& title)
{
    for (CHtmlElement* element = start; element;) {
        // Another anchor to the same address does not stop the walk: a picture and its caption may
        // both link to one file.
        if (element != link && IsOtherAnchor(element, href))
            return false;
        if (TitleOf(element, title))
            return true;
        element = element->GetPrevSibling() ? element->GetPrevSibling() : element->GetParent();
    }
    return false;
}

}  // namespace

CString FindLinkTitle(CHtmlElement* link)
{
    CString title;
    if (!link)
        return title;
    CString href = link->GetHref();
    if (WalkForTitle(link, link, href, title))
        return title;
    // This helps when, say, the anchor holds only a picture with an alt text. The first child has
    // no previous sibling, so after it the walk climbs back to the anchor and repeats the failed
    // path.
    if (link->GetChildCount() > 0 && WalkForTitle(link->GetChild(0), link, href, title))
        return title;
    title.Empty();
    return title;
}
