/*
 * Makes browser views through a replaceable maker; while that is null, as at the start,
 * CWebBrowser2 is made.
 */
#include "search/WebBrowserView.h"

#include "search/WebBrowser2.h"

namespace {
PFN_NEWWEBBROWSERVIEW g_pfnMaker = nullptr;
}

PFN_NEWWEBBROWSERVIEW SetWebBrowserViewMaker(PFN_NEWWEBBROWSERVIEW pfn)
{
    PFN_NEWWEBBROWSERVIEW old = g_pfnMaker;
    g_pfnMaker = pfn;
    return old;
}

IWebBrowserView* NewWebBrowserView()
{
    if (g_pfnMaker)
        return g_pfnMaker();
    return new CWebBrowser2;
}
