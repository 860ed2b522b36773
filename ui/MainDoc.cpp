/*
 * Creates the document through the base class, adding nothing.
 */
#include <windows.h>

#include "ui/MainDoc.h"

BOOL CMainDoc::OnNewDocument() { return CDocument::OnNewDocument(); }
