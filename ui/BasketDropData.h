// The URL carried by data dragged onto the Basket: a "UniformResourceLocator" text, or else an Internet
// shortcut file given as "FileContents". User-interface thread (the drag callbacks).
#pragma once

#include <windows.h>
#include <ole2.h>

#include "classlib/String.h"

// Empty when the data holds neither format or no URL could be read from it.
CString GetBasketDropUrl(IDataObject* pData);
