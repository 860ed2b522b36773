/*
 * Ties the browser window to its page: the hosting base gets a new CFTPBrowserDlg from here and
 * has it created with the page as parent.
 */
#include <winsock2.h>
#include <windows.h>

#include "ftpbrowser/FTPBrowserPP.h"

#include "ftpbrowser/FTPBrowserDlg.h"
#include "resources/resource.h"

CFTPBrowserPP::CFTPBrowserPP() : CHostingPage(IDD_PAGE_FTP, IDM_PAGE_FTP) {}

CFTPBrowserDlg* CFTPBrowserPP::GetBrowser() const { return static_cast<CFTPBrowserDlg*>(GetChild()); }

CDialog* CFTPBrowserPP::NewChild() { return new CFTPBrowserDlg; }

BOOL CFTPBrowserPP::CreateChild(CDialog* pChild) { return static_cast<CFTPBrowserDlg*>(pChild)->Create(this); }
