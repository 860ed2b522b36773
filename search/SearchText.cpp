/*
 * Reduces typed text to a query form in one pass and builds a list of rising numbers.
 */
#include "search/SearchText.h"

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

CString NormalizeSearchText(const char* pszText)
{
    CString out;
    if (!pszText)
        return out;
    // p[1] is at worst the terminator, so a trailing blank is dropped; of several blanks only the
    // last can count.
    for (const char* p = pszText; *p; ++p) {
        if (IsAsciiAlnum(*p))
            out += *p;
        else if (*p == ' ' && IsAsciiAlnum(p[1]))
            out += '+';
    }
    return out;
}

std::vector<int> SteppedSearchValues()
{
    std::vector<int> values;
    for (int v = 1; v <= 10000;)
        values.push_back(v), v += v < 10 ? 1 : v < 100 ? 10 : v < 1000 ? 100 : 1000;
    return values;
}
