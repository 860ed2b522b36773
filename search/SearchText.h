// The typed search text as the search takes it, and the stepped numbers of the search window's drop-down
// lists. Platform-free; any thread.
#pragma once

#include <vector>

#include "classlib/String.h"

// ASCII letters and digits are kept, a blank directly before one becomes "+", everything else is dropped:
// "win zip 8.0" gives "win+zip+80". Empty when nothing is left (punctuation only, for instance), so such a
// text starts no search.
CString NormalizeSearchText(const char* pszText);

// 1 to 9, then 10 to 90 in tens, 100 to 900 in hundreds, 1000 to 10000 in thousands.
std::vector<int> SteppedSearchValues();
