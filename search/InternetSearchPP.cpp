/*
 * Gives the hosting page its child: NewChild makes the search window object and CreateChild its
 * actual window. The casts hold because NewChild makes no other class.
 */
#include <winsock2.h>
#include <windows.h>

#include "search/InternetSearchPP.h"

#include "resources/resource.h"
#include "search/InternetSearchDlg.h"

CInternetSearchPP::CInternetSearchPP() : CHostingPage(IDD_PAGE_SEARCH, IDM_PAGE_SEARCH) {}

CInternetSearchDlg* CInternetSearchPP::GetSearchWindow() const { return static_cast<CInternetSearchDlg*>(GetChild()); }

CDialog* CInternetSearchPP::NewChild() { return new CInternetSearchDlg; }

BOOL CInternetSearchPP::CreateChild(CDialog* pChild) { return static_cast<CInternetSearchDlg*>(pChild)->Create(this); }
