// CMainDoc: the one untitled document of the program. It holds no data: it exists to carry the main frame
// and its view (the program never opens or saves documents through it).
#pragma once

#include "classlib/Document.h"

class CMainDoc : public CDocument
{
public:
    BOOL OnNewDocument() override;
};
